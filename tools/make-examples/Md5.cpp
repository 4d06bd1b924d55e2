// MD5 as RFC 1321 describes it.
#include "Md5.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace vorlat {
namespace {

// Four shifts for each round of 16 steps, repeated within the round: step 18 uses index 1 * 4 + 2,
// a shift of 14.
constexpr std::array<int, 16> kShifts = {7, 12, 17, 22, 5, 9, 14, 20, 4, 11, 16, 23, 6, 10, 15, 21};

// n must be from 1 to 31, as a shift by 32 is undefined; kShifts stays within 4 to 23.
std::uint32_t RotateLeft(std::uint32_t x, int n) {
    return (x << n) | (x >> (32 - n));
}

// The sine table: T[i] = floor(2^32 * |sin(i + 1)|).
std::array<std::uint32_t, 64> SineTable() {
    std::array<std::uint32_t, 64> table{};
    for (int i = 0; i < 64; ++i)
        table[i] =
            static_cast<std::uint32_t>(std::floor(std::fabs(std::sin(i + 1.0)) * 4294967296.0));
    return table;
}

// Mixes one 64-byte block into state, so blocks must come in message order. The sine table is
// built on the first call and kept.
void Transform(std::array<std::uint32_t, 4>& state, const unsigned char* block) {
    static const std::array<std::uint32_t, 64> sines = SineTable();
    std::array<std::uint32_t, 16> words{};
    // Words are little-endian: bytes 01 02 03 04 give 0x04030201. The top byte is cast first
    // because it would otherwise be shifted as a signed int.
    for (int i = 0; i < 16; ++i)
        words[i] = block[i * 4] | block[i * 4 + 1] << 8 | block[i * 4 + 2] << 16 |
                   static_cast<std::uint32_t>(block[i * 4 + 3]) << 24;
    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (int i = 0; i < 64; ++i) {
        std::uint32_t f = 0;
        int word = 0;
        switch (i / 16) {
            case 0:
                f = (b & c) | (~b & d);
                word = i;
                break;
            case 1:
                f = (d & b) | (~d & c);
                word = (5 * i + 1) % 16;
                break;
            case 2:
                f = b ^ c ^ d;
                word = (3 * i + 5) % 16;
                break;
            default:
                f = c ^ (b | ~d);
                word = 7 * i % 16;
                break;
        }
        // Computed before the registers move along, since it needs the old a and b.
        const std::uint32_t next =
            b + RotateLeft(a + f + sines[i] + words[word], kShifts[i / 16 * 4 + i % 4]);
        a = d;
        d = c;
        c = b;
        b = next;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

}  // namespace

std::string Md5Hex(std::string_view bytes) {
    std::array<std::uint32_t, 4> state = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    // The message, a 0x80 byte, zeros up to 56 mod 64, then the length in bits, little-endian.
    std::string padded(bytes);
    // The 0x80 byte is added even when the length already fits: 55 bytes fill one block, while 56
    // bytes need two.
    padded += static_cast<char>(0x80);
    while (padded.size() % 64 != 56) padded += '\0';
    // Counts the message without its padding.
    const std::uint64_t bits = static_cast<std::uint64_t>(bytes.size()) * 8;
    for (int i = 0; i < 8; ++i) padded += static_cast<char>(bits >> (8 * i));
    for (std::size_t at = 0; at < padded.size(); at += 64)
        Transform(state, reinterpret_cast<const unsigned char*>(padded.data() + at));

    constexpr char kHex[] = "0123456789ABCDEF";
    std::string hex;
    for (const std::uint32_t word : state) {
        // Low byte first, so a word 0x67452301 prints as 01234567.
        for (int i = 0; i < 4; ++i) {
            const auto byte = static_cast<unsigned char>(word >> (8 * i));
            hex += kHex[byte >> 4];
            hex += kHex[byte & 15];
        }
    }
    return hex;
}

}  // namespace vorlat
