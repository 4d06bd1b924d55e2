/*
 * Indexes file names as pairs of hash and record number, sorted so that a lookup bisects to the
 * first pair of a hash and walks on from there. Hash and SameName fold characters through the same
 * function, so names that compare equal have equal hashes; a change to one must be made to both.
 * The column is held by reference and must outlive the lookup.
 */
#include "collection/RecordLookup.h"

#include <algorithm>

#include "platform/AsciiText.h"

namespace vorlat {
namespace {

char Folded(char c) {
    return c == '\\' ? '/' : ascii::Lower(c);
}

}  // namespace

RecordLookup::RecordLookup(const TextColumn& fileNames) : fileNames_(fileNames) {
    entries_.reserve(fileNames.Size());
    for (std::size_t r = 0; r < fileNames.Size(); ++r) {
        const std::string_view name = fileNames[r];
        // A record without a file name gets no entry and is never found.
        if (!name.empty()) entries_.push_back({Hash(name), static_cast<std::uint32_t>(r)});
    }
    // Equal hashes are ordered by record, so ForEach reports matches in rising record order.
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        return a.hash != b.hash ? a.hash < b.hash : a.record < b.record;
    });
}

std::uint32_t RecordLookup::Hash(std::string_view name) {
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a, its high half kept
    for (char c : name) {
        // Folding first gives "A\B.pdf" and "a/b.PDF" the same hash.
        hash ^= static_cast<unsigned char>(Folded(c));
        hash *= 1099511628211ull;
    }
    return static_cast<std::uint32_t>(hash >> 32);
}

bool RecordLookup::SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Folded(a[i]) != Folded(b[i])) return false;
    return true;
}

std::vector<RecordLookup::Entry>::const_iterator RecordLookup::LowerBound(
    std::uint32_t hash) const {
    return std::lower_bound(entries_.begin(), entries_.end(), hash,
                            [](const Entry& entry, std::uint32_t h) { return entry.hash < h; });
}

}  // namespace vorlat
