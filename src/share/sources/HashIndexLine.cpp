#include "share/sources/HashIndexLine.h"

#include <charconv>
#include <cstdint>

#include "platform/FindBytes.h"
#include "platform/Utf8Decoding.h"

namespace vorlat {
namespace {

constexpr std::string_view kNameMarker = "<File Name=\"";
constexpr std::string_view kTthMarker = " Root=\"";
// The characters from a reference's "&" up to its ";" at most ("#x10FFFF" and a few more).
constexpr std::size_t kLongestReference = 10;

std::string_view ValueAfter(std::string_view line, std::size_t marker, std::size_t length) {
    const std::string_view rest = line.substr(marker + length);
    const std::size_t quote = rest.find('"');
    return quote == std::string_view::npos ? std::string_view() : rest.substr(0, quote);
}

// The character of a reference's body ("amp", "#39", "#x27"), or 0 when it names none.
char32_t ReferencedCharacter(std::string_view body) {
    if (body == "amp") return '&';
    if (body == "lt") return '<';
    if (body == "gt") return '>';
    if (body == "quot") return '"';
    if (body == "apos") return '\'';
    if (body.size() < 2 || body[0] != '#') return 0;
    const bool hex = body[1] == 'x' || body[1] == 'X';
    const std::string_view digits = body.substr(hex ? 2 : 1);
    std::uint32_t value = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, hex ? 16 : 10);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return 0;
    if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    return value;
}

}  // namespace

bool ParseShareEntryLine(std::string_view line, std::string_view& name, std::string_view& tth) {
    const std::size_t nameAt = line.find(kNameMarker);
    if (nameAt == std::string_view::npos) return false;
    // Blanks are frequent: a search by the marker's first byte would stop at each of them.
    const std::size_t tthAt = FindText(line, kTthMarker);
    if (tthAt == std::string_view::npos) return false;
    name = ValueAfter(line, nameAt, kNameMarker.size());
    tth = ValueAfter(line, tthAt, kTthMarker.size());
    return true;
}

void DecodeXmlReferences(std::string_view text, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t amp = text.find('&', i);
        if (amp == std::string_view::npos) {
            out.append(text.substr(i));
            break;
        }
        out.append(text.substr(i, amp - i));
        i = amp;
        // A reference is short: its ";" is looked for only that far, so a name of many "&"
        // without one costs a few bytes per "&", not the rest of the name.
        const std::string_view candidate = text.substr(i + 1, kLongestReference);
        const std::size_t semicolon = candidate.find(';');
        if (semicolon != std::string_view::npos) {
            const char32_t cp = ReferencedCharacter(candidate.substr(0, semicolon));
            if (cp != 0) {
                utf8::Append(cp, out);
                i += semicolon + 2;
                continue;
            }
        }
        out += text[i++];
    }
}

}  // namespace vorlat
