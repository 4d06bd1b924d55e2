/*
 * Pairs up the command line once, then lets each Read overwrite a caller's default only when its
 * flag was given. Index generation is skipped when a stamp file matches the wanted shape, and the
 * stamp is written after generating, so an interrupted run is generated again.
 */
#include "BenchSetup.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace vorlat::bench {

// Pairs go by position, so a last flag without a value is dropped.
BenchArgs::BenchArgs(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; i += 2) pairs_.emplace_back(argv[i], argv[i + 1]);
}

// The first of repeated flags wins.
const std::string* BenchArgs::Find(std::string_view flag) const {
    for (const auto& [name, value] : pairs_)
        if (name == flag) return &value;
    return nullptr;
}

void BenchArgs::Read(std::string_view flag, std::string& value) const {
    if (const std::string* given = Find(flag)) value = *given;
}

void BenchArgs::Read(std::string_view flag, int& value) const {
    // std::stoi throws on text that does not start with a number.
    if (const std::string* given = Find(flag)) value = std::stoi(*given);
}

void BenchArgs::Read(std::string_view flag, std::uint64_t& value) const {
    if (const std::string* given = Find(flag)) value = std::stoull(*given);
}

void EnsureIndex(const std::string& data, const IndexShape& shape) {
    const std::string stamp = data + "/shape.txt";
    // Every field listed here forces a new index when it changes.
    const std::string shapeText =
        std::to_string(shape.records) + " " + std::to_string(shape.csvFiles) + " " +
        std::to_string(shape.hashFiles) + " " + std::to_string(shape.heldShare) + " " +
        std::to_string(shape.otherHashEntries) + " " + std::to_string(shape.lowerCaseShare) + " " +
        std::to_string(shape.seed) + " v2";
    std::string existing;
    std::getline(std::ifstream(stamp), existing);
    if (existing == shapeText) return;
    std::printf("generating %llu records in %s ...\n",
                static_cast<unsigned long long>(shape.records), data.c_str());
    std::filesystem::remove_all(data);
    GenerateIndex(data + "/csv", data + "/tth", shape);
    std::ofstream(stamp) << shapeText << "\n";
}

}  // namespace vorlat::bench
