#include "dump/HashStore.h"

#include <algorithm>
#include <array>

#include "platform/AsciiText.h"
#include "platform/Prefetch.h"

namespace vorlat {
namespace {

enum Flag : std::uint8_t {
    kHasCrc = 1,
    kCrcUpper = 2,
    kHasEdonkey = 4,
    kEdonkeyUpper = 8,
    kHasTth = 16,
};

constexpr char kBase32[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";

// The value of each byte as a hex digit or a base32 letter; 0xFF for none.
struct DigitTables {
    std::array<std::uint8_t, 256> hex{};
    std::array<std::uint8_t, 256> base32{};
    constexpr DigitTables() {
        for (auto& v : hex) v = 0xFF;
        for (auto& v : base32) v = 0xFF;
        for (int c = 0; c < 256; ++c)
            if (const int v = ascii::HexValue(static_cast<char>(c)); v >= 0)
                hex[c] = static_cast<std::uint8_t>(v);
        for (int i = 0; i < 32; ++i) base32[static_cast<unsigned char>(kBase32[i])] = i;
    }
};
constexpr DigitTables kDigits;

std::uint8_t HexValue(char c) {
    return kDigits.hex[static_cast<unsigned char>(c)];
}

// Hex digits into bytes; false unless every character is one, all letters in one case (upper
// tells which), so that the text comes back the same.
template <std::size_t N>
bool PackHex(std::string_view text, std::array<std::uint8_t, N>& out, bool& upper) {
    if (text.size() != 2 * N) return false;
    bool hasUpper = false, hasLower = false;
    for (std::size_t i = 0; i < 2 * N; ++i) {
        const std::uint8_t v = HexValue(text[i]);
        if (v == 0xFF) return false;
        hasUpper |= text[i] >= 'A' && text[i] <= 'F';
        hasLower |= text[i] >= 'a' && text[i] <= 'f';
        if (i % 2 == 0)
            out[i / 2] = static_cast<std::uint8_t>(v << 4);
        else
            out[i / 2] |= v;
    }
    upper = hasUpper;
    return !(hasUpper && hasLower);
}

template <std::size_t N>
void UnpackHex(const std::array<std::uint8_t, N>& bytes, bool upper, std::string& text) {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    text.resize(2 * N);
    for (std::size_t i = 0; i < N; ++i) {
        text[2 * i] = digits[bytes[i] >> 4];
        text[2 * i + 1] = digits[bytes[i] & 15];
    }
}

// An MD5 as a key: 32 hex digits in either letter case.
bool PackMd5(std::string_view text, std::array<std::uint8_t, 16>& out) {
    if (text.size() != 32) return false;
    for (std::size_t i = 0; i < 16; ++i) {
        const std::uint8_t hi = HexValue(text[2 * i]), lo = HexValue(text[2 * i + 1]);
        if ((hi | lo) == 0xFF) return false;
        out[i] = static_cast<std::uint8_t>(hi << 4 | lo);
    }
    return true;
}

void UnpackTth(const std::array<std::uint8_t, 24>& root, std::string& text) {
    text.clear();
    unsigned buffer = 0;
    int bits = 0;
    for (std::uint8_t byte : root) {
        buffer = (buffer << 8) | byte;
        for (bits += 8; bits >= 5; bits -= 5) text += kBase32[(buffer >> (bits - 5)) & 31];
    }
    if (bits > 0) text += kBase32[(buffer << (5 - bits)) & 31];
}

// The 39 base32 letters of a Tiger tree root; false unless they encode it exactly (the three
// bits left over in the last letter are zero).
bool PackTth(std::string_view text, std::array<std::uint8_t, 24>& root) {
    if (text.size() != 39) return false;
    std::uint64_t buffer = 0;
    int bits = 0;
    std::size_t at = 0;
    for (char c : text) {
        const std::uint8_t v = kDigits.base32[static_cast<unsigned char>(c)];
        if (v == 0xFF) return false;
        buffer = (buffer << 5) | v;
        bits += 5;
        if (bits >= 8) {
            bits -= 8;
            if (at == root.size()) return false;
            root[at++] = static_cast<std::uint8_t>(buffer >> bits);
        }
    }
    return at == root.size() && (buffer & ((1u << bits) - 1)) == 0;
}

// The first eight bytes of an MD5 as a number in their order, for comparing and for guessing
// where a key stands among evenly spread MD5s.
std::uint64_t Prefix(const std::array<std::uint8_t, 16>& md5) {
    std::uint64_t value = 0;
    for (int i = 0; i < 8; ++i) value = value << 8 | md5[i];
    return value;
}
std::uint64_t Suffix(const std::array<std::uint8_t, 16>& md5) {
    std::uint64_t value = 0;
    for (int i = 8; i < 16; ++i) value = value << 8 | md5[i];
    return value;
}

}  // namespace

bool HashStore::Less(const Packed& a, const Packed& b) {
    const std::uint64_t pa = Prefix(a.md5), pb = Prefix(b.md5);
    return pa != pb ? pa < pb : Suffix(a.md5) < Suffix(b.md5);
}

void HashStore::Add(std::string_view md5, std::string_view crc32, std::string_view edonkey,
                    std::string_view tth) {
    Packed row{};
    bool upper = false;
    bool packs = PackMd5(md5, row.md5);
    if (packs && !crc32.empty()) {
        packs = PackHex(crc32, row.crc32, upper);
        row.flags |= kHasCrc | (upper ? kCrcUpper : 0);
    }
    if (packs && !edonkey.empty()) {
        packs = PackHex(edonkey, row.edonkey, upper);
        row.flags |= kHasEdonkey | (upper ? kEdonkeyUpper : 0);
    }
    if (packs && !tth.empty()) {
        packs = PackTth(tth, row.tth);
        row.flags |= kHasTth;
    }
    if (packs)
        packed_.push_back(row);
    else
        spare_.try_emplace(
            ascii::ToUpper(md5),
            FileHashTexts{std::string(crc32), std::string(edonkey), std::string(tth)});
}

void HashStore::Sort() {
    std::sort(packed_.begin(), packed_.end(), Less);
    // About four rows a bucket, by the MD5's first bits: a look-up reads one bucket start and a
    // few neighbouring rows, where a binary search over the whole table would miss the cache at
    // every step.
    bucketBits_ = 0;
    while ((std::size_t{1} << bucketBits_) < packed_.size() / 4 && bucketBits_ < 32) ++bucketBits_;
    bucketStarts_.assign((std::size_t{1} << bucketBits_) + 1, 0);
    std::size_t row = 0;
    for (std::size_t bucket = 0; bucket < bucketStarts_.size(); ++bucket) {
        while (row < packed_.size() && BucketOf(packed_[row]) < bucket) ++row;
        bucketStarts_[bucket] = static_cast<std::uint32_t>(row);
    }
    sorted_ = packed_.size();
}

std::size_t HashStore::BucketOf(const Packed& row) const {
    return bucketBits_ == 0 ? 0 : static_cast<std::size_t>(Prefix(row.md5) >> (64 - bucketBits_));
}

void HashStore::Prefetch(std::string_view md5, bool rows) const {
    Packed key{};
    if (sorted_ != packed_.size() || packed_.empty() || !PackMd5(md5, key.md5)) return;
    const std::size_t bucket = BucketOf(key);
    if (!rows) {
        VORLAT_PREFETCH(&bucketStarts_[bucket]);
        return;
    }
    const char* first = reinterpret_cast<const char*>(packed_.data() + bucketStarts_[bucket]);
    const char* last = reinterpret_cast<const char*>(packed_.data() + bucketStarts_[bucket + 1]);
    for (const char* line = first; line < last; line += 64) VORLAT_PREFETCH(line);
}

bool HashStore::Find(std::string_view md5, FileHashTexts& out) {
    if (sorted_ != packed_.size()) Sort();
    Packed key{};
    if (PackMd5(md5, key.md5) && !packed_.empty()) {
        const std::size_t bucket = BucketOf(key);
        const auto first = packed_.begin() + bucketStarts_[bucket];
        const auto last = packed_.begin() + bucketStarts_[bucket + 1];
        const auto it = std::lower_bound(first, last, key, Less);
        if (it != last && it->md5 == key.md5) {
            out.crc32.clear();
            out.edonkey.clear();
            out.tth.clear();
            if (it->flags & kHasCrc) UnpackHex(it->crc32, it->flags & kCrcUpper, out.crc32);
            if (it->flags & kHasEdonkey)
                UnpackHex(it->edonkey, it->flags & kEdonkeyUpper, out.edonkey);
            if (it->flags & kHasTth) UnpackTth(it->tth, out.tth);
            return true;
        }
    }
    if (spare_.empty()) return false;
    const auto it = spare_.find(ascii::ToUpper(md5));
    if (it == spare_.end()) return false;
    out = it->second;
    return true;
}

}  // namespace vorlat
