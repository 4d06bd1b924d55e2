#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/LargeAllocator.h"

// The hashes of a dump's files kept for the join with its records: by MD5, each row in 61 bytes
// (MD5, CRC32 and eDonkey as bytes, the TTH as its 24-byte root) and a bucket start for every
// four rows. The rare row whose texts do not pack back to the same letters is kept as text
// beside them.
namespace vorlat {

struct FileHashTexts {
    std::string crc32;
    std::string edonkey;
    std::string tth;
};

class HashStore {
public:
    // The MD5 is the table's key, so it occurs once; of two rows of one MD5 either may be found.
    void Add(std::string_view md5, std::string_view crc32, std::string_view edonkey,
             std::string_view tth);
    // The hashes of the file with this MD5, letter case ignored; false when there are none.
    bool Find(std::string_view md5, FileHashTexts& out);
    // A hint that Find will soon be asked for this MD5, since a look-up in a large table waits
    // mostly for memory: first its bucket start is fetched into the cache, some rows later (rows)
    // the rows it points to.
    void Prefetch(std::string_view md5, bool rows) const;
    std::size_t Size() const { return packed_.size() + spare_.size(); }

private:
    struct Packed {
        std::array<std::uint8_t, 16> md5;
        std::array<std::uint8_t, 4> crc32;
        std::array<std::uint8_t, 16> edonkey;
        std::array<std::uint8_t, 24> tth;
        std::uint8_t flags;
    };
    static_assert(sizeof(Packed) == 61);
    static bool Less(const Packed& a, const Packed& b);
    void Sort();
    std::size_t BucketOf(const Packed& row) const;

    // The tables are on huge pages where the system allows: look-ups are spread over them all.
    std::vector<Packed, LargeAllocator<Packed>> packed_;
    std::unordered_map<std::string, FileHashTexts> spare_;  // by the MD5 in upper case
    std::size_t sorted_ = 0;  // packed_ is sorted while this is its size
    // Where each bucket's rows begin, and the end.
    std::vector<std::uint32_t, LargeAllocator<std::uint32_t>> bucketStarts_;
    int bucketBits_ = 0;
};

}  // namespace vorlat
