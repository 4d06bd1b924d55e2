/*
 * Gives a test a uniquely named folder that lasts as long as its object. Write and Read both pass
 * names through File, so the same name reaches the same file.
 */
#include "TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include "platform/Files.h"
#include "platform/Paths.h"

namespace vorlat::test {

TempFolder::TempFolder() {
    // create_directory is false when the name is taken, so each folder is new.
    std::random_device random;
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto folder = base / ("vorlat-test-" + std::to_string(random()));
        if (std::filesystem::create_directory(folder)) {
            path_ = FromNativePath(folder);
            return;
        }
    }
    throw std::runtime_error("no temporary folder");
}

TempFolder::~TempFolder() {
    // With an error_code a failed removal is ignored instead of throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(NativePath(path_), ec);
}

// Names use "/" between folders, which becomes the native separator.
std::string TempFolder::File(std::string_view name) const {
    return JoinPath(path_, ToNativeSeparators(name));
}

std::string TempFolder::Write(std::string_view name, std::string_view bytes) const {
    const std::string path = File(name);
    const auto native = NativePath(path);
    std::filesystem::create_directories(native.parent_path());
    // The stream is a temporary, so the file is flushed and closed before its path is returned.
    std::ofstream(native, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

std::string TempFolder::Read(std::string_view name) const {
    std::ifstream in(NativePath(File(name)), std::ios::binary);
    // A file that cannot be opened gives an empty string, just as an empty one does.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace vorlat::test
