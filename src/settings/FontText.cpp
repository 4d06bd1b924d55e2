#include "settings/FontText.h"

#include <cstdint>
#include <limits>

#include "platform/PlatformError.h"

namespace vorlat {
namespace {

constexpr char kFieldSeparator[] = "|";

// height = -size * ppi / 72, rounded half away from zero as the toolkit's MulDiv does.
// Absurd sizes saturate instead of overflowing.
int HeightForSize(int size, int pixelsPerInch) {
    const std::int64_t product = static_cast<std::int64_t>(size) * pixelsPerInch;
    const std::int64_t rounded = ((product < 0 ? -product : product) + 36) / 72;
    std::int64_t height = product < 0 ? rounded : -rounded;
    if (height > std::numeric_limits<int>::max()) height = std::numeric_limits<int>::max();
    if (height < std::numeric_limits<int>::min()) height = std::numeric_limits<int>::min();
    return static_cast<int>(height);
}

char Flag(bool on) {
    return on ? 'y' : 'n';
}

}  // namespace

std::string FontToText(const FontSpec& font) {
    std::string text;
    for (const std::string& field :
         {std::to_string(font.color), std::to_string(font.height), font.name,
          std::to_string(font.pitch), std::to_string(font.pixelsPerInch),
          std::to_string(font.size)}) {
        text += field;
        text += kFieldSeparator;
    }
    text += Flag(font.bold);
    text += Flag(font.italic);
    text += Flag(font.underline);
    text += Flag(font.strikeOut);
    return text;
}

// Fields are applied in order to a copy, so a malformed number leaves the font untouched as a
// whole. A field that is missing (the text has fewer than six) leaves its property unchanged;
// missing flag characters are off, since all flags are cleared first.
void TextToFont(std::string_view text, FontSpec& font) {
    if (text.empty()) return;
    FontSpec result = font;
    std::string rest(text);

    if (const auto field = NextToken(kFieldSeparator, rest); !field.empty())
        result.color = StrToInt(field);
    if (const auto field = NextToken(kFieldSeparator, rest); !field.empty())
        result.height = StrToInt(field);
    if (auto field = NextToken(kFieldSeparator, rest); !field.empty())
        result.name = std::move(field);
    if (const auto field = NextToken(kFieldSeparator, rest); !field.empty())
        result.pitch = StrToInt(field);
    // Stored as it is: the size below refers to it, nothing is rescaled.
    if (const auto field = NextToken(kFieldSeparator, rest); !field.empty())
        result.pixelsPerInch = StrToInt(field);
    if (const auto field = NextToken(kFieldSeparator, rest); !field.empty()) {
        result.size = StrToInt(field);
        result.height = HeightForSize(result.size, result.pixelsPerInch);
    }

    // rest starts with the separator that ended the sixth field; the flags follow it.
    const auto flagAt = [&rest](std::size_t index) {
        return index < rest.size() && rest[index] == 'y';
    };
    result.bold = flagAt(1);
    result.italic = flagAt(2);
    result.underline = flagAt(3);
    result.strikeOut = flagAt(4);

    font = std::move(result);
}

std::string NextToken(std::string_view separators, std::string& text) {
    const std::size_t begin = text.find_first_not_of(separators);
    if (begin == std::string::npos) {
        text.clear();
        return {};
    }
    std::size_t end = text.find_first_of(separators, begin);
    if (end == std::string::npos) end = text.size();
    std::string token = text.substr(begin, end - begin);
    text.erase(0, end);
    return token;
}

int StrToInt(std::string_view text) {
    const auto fail = [text]() -> int {
        throw PlatformError("'" + std::string(text) + "' is not a valid integer value");
    };
    std::size_t pos = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) ++pos;
    if (pos == text.size()) return fail();

    // Accumulate the magnitude; the negative range is one larger than the positive.
    const std::int64_t limit = negative
                                   ? -static_cast<std::int64_t>(std::numeric_limits<int>::min())
                                   : std::numeric_limits<int>::max();
    std::int64_t magnitude = 0;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c < '0' || c > '9') return fail();
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > limit) return fail();
    }
    return static_cast<int>(negative ? -magnitude : magnitude);
}

}  // namespace vorlat
