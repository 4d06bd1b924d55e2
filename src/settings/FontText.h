#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vorlat {

// A colour number as the settings store it: an explicit colour is blue*65536 + green*256 + red;
// a system colour has 0xFF in the top byte and the system colour index in the low byte.
using ColorNumber = std::int32_t;
inline constexpr ColorNumber kSystemColorWindow = -16777211;      // 0xFF000005
inline constexpr ColorNumber kSystemColorWindowText = -16777208;  // 0xFF000008
inline constexpr ColorNumber kSystemColorButtonFace = -16777201;  // 0xFF00000F

// The fields of a font as its settings text holds them, so that text round-trips byte for byte.
struct FontSpec {
    ColorNumber color = kSystemColorWindowText;
    int height = -11;  // negative: character height in pixels
    std::string name = "Tahoma";
    int pitch = 0;  // 0 default, 1 variable, 2 fixed
    int pixelsPerInch = 96;
    int size = 8;  // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;

    bool operator==(const FontSpec&) const = default;
};

// "color|height|name|pitch|ppi|size|" followed by four y/n flags (bold, italic, underline,
// strike-out).
std::string FontToText(const FontSpec& font);

// Applies a font text; an empty text changes nothing. The size is applied last and sets the
// height from it and the text's pixels per inch. Fields the text lacks leave their property
// unchanged; style flags it lacks are off. A numeric field that is not an integer throws
// PlatformError with the integer-conversion message and leaves the font unchanged as a whole.
void TextToFont(std::string_view text, FontSpec& font);

// Takes the next field off the front of text: leading separators are skipped, the field runs up
// to the next separator, which stays at the front of text.
std::string NextToken(std::string_view separators, std::string& text);

// Decimal integer as the settings hold it; throws PlatformError("'x' is not a valid integer
// value") when the text is not one.
int StrToInt(std::string_view text);

}  // namespace vorlat
