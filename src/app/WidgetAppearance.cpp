/*
 * Converts stored font descriptions and colour numbers to Qt objects and back, and applies them to
 * widgets. A colour number is either a plain RGB value or a reference to a system colour, which is
 * looked up in the application palette at the time of conversion. The way back yields plain RGB,
 * so SpecFromFontAndColor keeps the old number when the colour has not changed.
 */
#include "app/WidgetAppearance.h"

#include <QGuiApplication>
#include <QPalette>
#include <QWidget>
#include <cmath>
#include <cstdint>

#include "app/QtText.h"

namespace vorlat {
namespace {

// Several system colours have no Qt role of their own; any index not listed gets the window
// colour.
QPalette::ColorRole RoleOfSystemColor(int index) {
    switch (index) {
        case 5:
            return QPalette::Base;  // window background
        case 8:
            return QPalette::Text;  // window text
        case 15:
            return QPalette::Button;  // button face
        case 18:
            return QPalette::ButtonText;  // button text
        case 13:
            return QPalette::Highlight;  // selection
        case 14:
            return QPalette::HighlightedText;
        case 16:
            return QPalette::Dark;  // button shadow
        case 20:
            return QPalette::Light;  // button highlight
        case 23:
            return QPalette::ToolTipText;  // info text
        case 24:
            return QPalette::ToolTipBase;  // info background
        case 7:
            return QPalette::WindowText;  // menu text
        case 17:
            return QPalette::PlaceholderText;  // grey text
        default:
            return QPalette::Window;
    }
}

}  // namespace

// The top byte selects the kind. 0xFF000005 is system colour 5 and gives the palette's Base;
// 0x00FF8000 is plain, with red in the lowest byte: red 0, green 128, blue 255.
QColor ColorFromNumber(ColorNumber number) {
    const auto bits = static_cast<std::uint32_t>(number);
    const std::uint32_t top = bits >> 24;
    if (top == 0xFF) return QGuiApplication::palette().color(RoleOfSystemColor(bits & 0xFF));
    if (top != 0) return QGuiApplication::palette().color(QPalette::Base);  // "none", "default"
    return QColor(static_cast<int>(bits & 0xFF), static_cast<int>((bits >> 8) & 0xFF),
                  static_cast<int>((bits >> 16) & 0xFF));
}

// Pure red gives 0x0000FF. Alpha is dropped, and the top byte stays 0, which marks a plain colour.
ColorNumber NumberFromColor(const QColor& color) {
    const std::uint32_t bits = static_cast<std::uint32_t>(color.blue()) << 16 |
                               static_cast<std::uint32_t>(color.green()) << 8 |
                               static_cast<std::uint32_t>(color.red());
    return static_cast<ColorNumber>(bits);
}

QFont QFontFromSpec(const FontSpec& stored) {
    QFont font(ToQt(stored.name));
    // Height wins over size, and its sign is dropped: -16 gives 16 pixels. With neither set, Qt's
    // default size remains.
    if (stored.height != 0) {
        font.setPixelSize(std::abs(stored.height));
    } else if (stored.size > 0) {
        font.setPointSize(stored.size);
    }
    font.setFixedPitch(stored.pitch == 2);
    font.setBold(stored.bold);
    font.setItalic(stored.italic);
    font.setUnderline(stored.underline);
    font.setStrikeOut(stored.strikeOut);
    return font;
}

FontSpec SpecFromQFont(const QFont& font, const FontSpec& base) {
    FontSpec stored = base;
    stored.name = FromQt(font.family());
    // Size and height are kept in step through the resolution, 96 if none is stored: 12 points
    // give a height of -16, and 16 pixels give a size of 12.
    const int ppi = stored.pixelsPerInch > 0 ? stored.pixelsPerInch : 96;
    if (font.pixelSize() > 0) {
        stored.height = -font.pixelSize();
        stored.size = static_cast<int>(std::lround(font.pixelSize() * 72.0 / ppi));
    } else {
        const double points = font.pointSizeF();
        stored.size = static_cast<int>(std::lround(points));
        stored.height = -static_cast<int>(std::lround(points * ppi / 72.0));
    }
    stored.pitch = font.fixedPitch() ? 2 : 0;
    stored.bold = font.bold();
    stored.italic = font.italic();
    stored.underline = font.underline();
    stored.strikeOut = font.strikeOut();
    return stored;
}

FontSpec SpecFromFontAndColor(const QFont& font, const QColor& color, const FontSpec& base) {
    FontSpec stored = SpecFromQFont(font, base);
    // Without this test an untouched system colour would be frozen to its present RGB value.
    if (color != ColorFromNumber(base.color)) stored.color = NumberFromColor(color);
    return stored;
}

void ApplyAppearance(QWidget& widget, const FontSpec& font, ColorNumber background) {
    widget.setFont(QFontFromSpec(font));
    // Starts from the widget's own palette, so the other roles keep their colours.
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Text, ColorFromNumber(font.color));
    palette.setColor(QPalette::Base, ColorFromNumber(background));
    widget.setPalette(palette);
}

}  // namespace vorlat
