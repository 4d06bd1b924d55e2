#include "dump/HashStore.h"

#include <algorithm>
#include <cstring>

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

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Hex digits into bytes; upper tells the letters' case. False when the text is not all hex
// digits of one letter case, so that it would not come back the same.
template <std::size_t N>
bool PackHex(std::string_view text, std::array<std::uint8_t, N>& out, bool& upper) {
    if (text.size() != 2 * N) return false;
    bool hasUpper = false, hasLower = false;
    for (std::size_t i = 0; i < N; ++i) {
        const int hi = HexValue(text[2 * i]), lo = HexValue(text[2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        out[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    for (char c : text) {
        hasUpper |= c >= 'A' && c <= 'F';
        hasLower |= c >= 'a' && c <= 'f';
    }
    upper = hasUpper;
    return !(hasUpper && hasLower);
}

template <std::size_t N>
std::string UnpackHex(const std::array<std::uint8_t, N>& bytes, bool upper) {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string text(2 * N, '0');
    for (std::size_t i = 0; i < N; ++i) {
        text[2 * i] = digits[bytes[i] >> 4];
        text[2 * i + 1] = digits[bytes[i] & 15];
    }
    return text;
}

// An MD5 as a key: 32 hex digits in either letter case.
bool PackMd5(std::string_view text, std::array<std::uint8_t, 16>& out) {
    if (text.size() != 32) return false;
    for (std::size_t i = 0; i < 16; ++i) {
        const int hi = HexValue(text[2 * i]), lo = HexValue(text[2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        out[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return true;
}

std::string UnpackTth(const std::array<std::uint8_t, 24>& root) {
    std::string text;
    text.reserve(39);
    unsigned buffer = 0;
    int bits = 0;
    for (std::uint8_t byte : root) {
        buffer = (buffer << 8) | byte;
        bits += 8;
        while (bits >= 5) {
            text += kBase32[(buffer >> (bits - 5)) & 31];
            bits -= 5;
        }
    }
    if (bits > 0) text += kBase32[(buffer << (5 - bits)) & 31];
    return text;
}

// The 39 base32 letters of a Tiger tree root; false unless they encode it exactly.
bool PackTth(std::string_view text, std::array<std::uint8_t, 24>& root) {
    if (text.size() != 39) return false;
    unsigned buffer = 0;
    int bits = 0;
    std::size_t at = 0;
    for (char c : text) {
        const char* found = std::strchr(kBase32, c);
        if (!found || c == '\0') return false;
        buffer = (buffer << 5) | static_cast<unsigned>(found - kBase32);
        bits += 5;
        if (bits >= 8 && at < root.size()) {
            root[at++] = static_cast<std::uint8_t>(buffer >> (bits - 8));
            bits -= 8;
        }
        buffer &= (1u << bits) - 1;
    }
    return at == root.size() && UnpackTth(root) == text;
}

std::string UpperAscii(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

bool Md5Less(const auto& a, const auto& b) {
    return std::memcmp(a.md5.data(), b.md5.data(), 16) < 0;
}

}  // namespace

void HashStore::Add(std::string_view md5, std::string_view crc32, std::string_view edonkey,
                    std::string_view tth) {
    Packed row{};
    bool upper = false;
    bool packs = PackMd5(md5, row.md5);
    if (!crc32.empty()) {
        packs = packs && PackHex(crc32, row.crc32, upper);
        row.flags |= kHasCrc | (upper ? kCrcUpper : 0);
    }
    if (!edonkey.empty()) {
        packs = packs && PackHex(edonkey, row.edonkey, upper);
        row.flags |= kHasEdonkey | (upper ? kEdonkeyUpper : 0);
    }
    if (!tth.empty()) {
        packs = packs && PackTth(tth, row.tth);
        row.flags |= kHasTth;
    }
    if (packs)
        packed_.push_back(row);
    else
        spare_.try_emplace(UpperAscii(md5), FileHashTexts{std::string(crc32), std::string(edonkey),
                                                          std::string(tth)});
}

bool HashStore::Find(std::string_view md5, FileHashTexts& out) {
    if (sorted_ != packed_.size()) {
        // Stable, so that of two rows of one MD5 the first added is found.
        std::stable_sort(packed_.begin(), packed_.end(),
                         [](const Packed& a, const Packed& b) { return Md5Less(a, b); });
        sorted_ = packed_.size();
    }
    Packed key{};
    if (PackMd5(md5, key.md5)) {
        const auto it =
            std::lower_bound(packed_.begin(), packed_.end(), key,
                             [](const Packed& a, const Packed& b) { return Md5Less(a, b); });
        if (it != packed_.end() && it->md5 == key.md5) {
            out.crc32 = it->flags & kHasCrc ? UnpackHex(it->crc32, it->flags & kCrcUpper) : "";
            out.edonkey =
                it->flags & kHasEdonkey ? UnpackHex(it->edonkey, it->flags & kEdonkeyUpper) : "";
            out.tth = it->flags & kHasTth ? UnpackTth(it->tth) : "";
            return true;
        }
    }
    if (spare_.empty()) return false;
    const auto it = spare_.find(UpperAscii(md5));
    if (it == spare_.end()) return false;
    out = it->second;
    return true;
}

}  // namespace vorlat
