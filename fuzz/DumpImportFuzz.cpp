// The whole dump import of the input, as a plain .sql file and packed in a zip: it succeeds or
// throws PlatformError, an error leaves the catalogue folder as it was, and nothing is left
// beside the folder either way.
#include <archive.h>
#include <archive_entry.h>

#include <cstdlib>
#include <map>
#include <string>

#include "FuzzSupport.h"
#include "dump/ImportDump.h"
#include "platform/Files.h"

using namespace vorlat;
namespace fs = std::filesystem;

namespace {

class NoLog final : public LogSink {
public:
    void Clear() override {}
    void Add(std::string_view) override {}
};

std::string ZipOf(const std::string& name, std::string_view content) {
    archive* a = archive_write_new();
    archive_write_set_format_zip(a);
    std::string bytes;
    auto write = [](archive*, void* out, const void* buffer, size_t length) -> la_ssize_t {
        static_cast<std::string*>(out)->append(static_cast<const char*>(buffer), length);
        return static_cast<la_ssize_t>(length);
    };
    if (archive_write_open(a, &bytes, nullptr, write, nullptr) != ARCHIVE_OK) std::abort();
    archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, name.c_str());
    archive_entry_set_size(entry, static_cast<la_int64_t>(content.size()));
    archive_entry_set_filetype(entry, AE_IFREG);
    archive_entry_set_perm(entry, 0644);
    archive_write_header(a, entry);
    archive_write_data(a, content.data(), content.size());
    archive_entry_free(entry);
    archive_write_close(a);
    archive_write_free(a);
    return bytes;
}

// Every file under the folder with its bytes.
std::map<std::string, std::string> Contents(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        files[entry.path().lexically_relative(folder).string()] =
            entry.is_regular_file() ? ReadFileBytes(FilePath::FromNative(entry.path())) : "<dir>";
    return files;
}

std::map<std::string, std::string> Listing(const fs::path& folder) {
    std::map<std::string, std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names[entry.path().filename().string()] = "";
    return names;
}

void Import(const std::string& dumpName, std::string_view bytes) {
    const fs::path parent = fuzz::WorkFolder() / "import";
    fs::remove_all(parent);
    const fs::path csv = parent / "csv";
    fs::create_directories(csv);
    // An earlier import of the same dump, and a file of another one.
    fuzz::WriteInput(csv / "libgen_000.csv", reinterpret_cast<const std::uint8_t*>("old\r\n"), 5);
    fuzz::WriteInput(csv / "other_000.csv", reinterpret_cast<const std::uint8_t*>("keep\r\n"), 6);
    fuzz::WriteInput(parent / dumpName, reinterpret_cast<const std::uint8_t*>(bytes.data()),
                     bytes.size());
    const auto before = Contents(csv);
    const auto beside = Listing(parent);
    NoLog log;
    bool stop = false;
    try {
        const DumpImportOptions options{FilePath::FromNative(parent / dumpName),
                                        FilePath::FromNative(csv)};
        if (!ImportDump(options, {log, stop})) std::abort();
        if (Contents(csv).at("other_000.csv") != "keep\r\n") std::abort();
    } catch (const PlatformError&) {
        if (Contents(csv) != before) std::abort();
    }
    if (Listing(parent) != beside) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Import("libgen.sql", bytes);
    // Under a fiction name the non-fiction tables take other file names.
    Import("fiction.zip", ZipOf("fiction.sql", bytes));
    return 0;
}
