#pragma once

#include <QColor>
#include <QFont>

#include "settings/FontText.h"

class QWidget;

namespace vorlat {

// Colour numbers as the settings keep them, mapped to the widgets' palette. System colours
// take the application palette's colour of the matching role.
QColor ColorFromNumber(ColorNumber number);
ColorNumber NumberFromColor(const QColor& color);

QFont QFontFromSpec(const FontSpec& stored);
// The chosen font in settings form; keeps the colour and the resolution of base.
FontSpec SpecFromQFont(const QFont& font, const FontSpec& base);
// The same with the colour of its text: a colour other than base's shown colour replaces
// base's number; the same colour keeps the number, a system colour's included.
FontSpec SpecFromFontAndColor(const QFont& font, const QColor& color, const FontSpec& base);

// Font, text colour (the font's colour) and background of a list or memo.
void ApplyAppearance(QWidget& widget, const FontSpec& font, ColorNumber background);

}  // namespace vorlat
