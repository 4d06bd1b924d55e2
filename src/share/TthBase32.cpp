/*
 * Encodes bytes as unpadded base32 text, taking five bits a character from the high end, so a
 * 24-byte root gives 39 characters.
 */
#include "share/TthBase32.h"

namespace vorlat {

void TthBase32Into(std::string_view raw, std::string& out) {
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
    // A 24-byte root leaves 2 bits over, shifted left by 3 to fill a last character.
    if (bits > 0) out += kAlphabet[(buffer << (5 - bits)) & 31];
}

std::string TthBase32(std::string_view raw) {
    std::string text;
    text.reserve((raw.size() * 8 + 4) / 5);
    TthBase32Into(raw, text);
    return text;
}

}  // namespace vorlat
