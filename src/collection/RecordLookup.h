#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/TextColumn.h"

namespace vorlat {

// Finds the records whose Filename names a file, letter case ignored (ASCII, as Windows
// compares names) and "\" taken for "/": eight bytes a record, a 32-bit hash bisected, the
// Filename compared to confirm.
class RecordLookup {
public:
    explicit RecordLookup(const TextColumn& fileNames);

    // Calls found(record) for every record named relativePath ("/" between its parts).
    template <class Found>
    void ForEach(std::string_view relativePath, Found found) const {
        const std::uint32_t hash = Hash(relativePath);
        for (auto it = LowerBound(hash); it != entries_.end() && it->hash == hash; ++it)
            if (SameName(fileNames_[it->record], relativePath)) found(it->record);
    }

    static std::uint32_t Hash(std::string_view name);
    static bool SameName(std::string_view a, std::string_view b);

private:
    struct Entry {
        std::uint32_t hash;
        std::uint32_t record;
    };
    std::vector<Entry>::const_iterator LowerBound(std::uint32_t hash) const;

    const TextColumn& fileNames_;
    std::vector<Entry> entries_;
};

}  // namespace vorlat
