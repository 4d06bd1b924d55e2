#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/PlatformError.h"
#include "share/sources/ShareSource.h"

namespace vorlat::fuzz {

// One folder for the whole run, under the system's temporary folder; each input overwrites its
// files there.
inline const std::filesystem::path& WorkFolder() {
    static const std::filesystem::path folder = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vorlat-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        return std::filesystem::path(pattern);
    }();
    return folder;
}

inline std::string WriteInput(const std::filesystem::path& path, const std::uint8_t* data,
                              std::size_t size) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path.string();
}

// Keeps the reads of every byte from being left out by the optimiser.
inline std::size_t touched = 0;

// Reads every entry, touching each byte; the readers' own refusals are expected.
template <class Open>
void Drain(Open open) {
    try {
        const auto source = open();
        std::size_t bytes = source->CountSteps();
        source->ForEachEntry(
            [&](std::string_view path, std::string_view tth) {
                for (const char c : path) bytes += static_cast<unsigned char>(c);
                bytes += tth.size();
            },
            [] {});
        touched += bytes;
    } catch (const PlatformError&) {
    }
}

}  // namespace vorlat::fuzz
