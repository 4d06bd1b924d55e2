/*
 * Regroups a byte string into 5-bit base32 digits, highest bits first.
 */
#include "share/sources/TthBase32.h"

namespace vorlat {

void TthBase32(std::string_view raw, std::string& out) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";
    out.clear();
    unsigned buffer = 0;
    int bits = 0;
    for (const char c : raw) {
        buffer = (buffer << 8) | static_cast<unsigned char>(c);
        bits += 8;
        while (bits >= 5) {
            bits -= 5;
            out += kAlphabet[(buffer >> bits) & 31];
        }
    }
    // 24 bytes are 192 bits: 38 digits take 190, and the last 2 bits, shifted left by 3, make the
    // 39th.
    if (bits > 0) out += kAlphabet[(buffer << (5 - bits)) & 31];
}

}  // namespace vorlat
