#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vorlat {

// A list of texts kept in one byte arena with an offset per entry: millions of entries cost
// two allocations instead of millions. Entry i's attached number is i.
class StringColumn {
public:
    void Add(std::string_view text) {
        bytes_.append(text);
        ends_.push_back(bytes_.size());
    }
    std::size_t Size() const { return ends_.size(); }
    bool Empty() const { return ends_.empty(); }
    std::string_view operator[](std::size_t i) const {
        const std::uint64_t begin = i == 0 ? 0 : ends_[i - 1];
        return std::string_view(bytes_).substr(begin, ends_[i] - begin);
    }
    void Clear() {
        bytes_.clear();
        ends_.clear();
    }
    void Reserve(std::size_t entries, std::size_t bytes) {
        ends_.reserve(entries);
        bytes_.reserve(bytes);
    }

private:
    std::string bytes_;
    std::vector<std::uint64_t> ends_;
};

}  // namespace vorlat
