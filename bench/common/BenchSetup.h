#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "IndexGenerator.h"

namespace vorlat::bench {

// The "--flag value" pairs a benchmark was started with; a flag not given leaves its value.
class BenchArgs {
public:
    BenchArgs(int argc, char** argv);
    void Read(std::string_view flag, std::string& value) const;
    void Read(std::string_view flag, int& value) const;
    void Read(std::string_view flag, std::uint64_t& value) const;

private:
    const std::string* Find(std::string_view flag) const;

    std::vector<std::pair<std::string, std::string>> pairs_;
};

// Generates an index of shape into data/csv and data/tth, unless data/shape.txt says the folder
// holds that shape already: generating takes longer than most measurements.
void EnsureIndex(const std::string& data, const IndexShape& shape);

}  // namespace vorlat::bench
