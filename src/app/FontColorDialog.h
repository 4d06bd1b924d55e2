#pragma once

#include <QColor>
#include <QDialog>
#include <QFont>

class QFontDialog;
class QPushButton;

namespace vorlat {

// The font dialog of the window: Qt's font chooser with a button for the colour of the text
// beside OK and Cancel, since the settings keep the colour as part of the font.
class FontColorDialog final : public QDialog {
    Q_OBJECT
public:
    FontColorDialog(const QFont& font, const QColor& color, QWidget* parent = nullptr);

    QFont SelectedFont() const;
    QColor SelectedColor() const { return color_; }
    void SetColor(const QColor& color);

    QPushButton* ColorButton() const { return colorButton_; }

private:
    void ChooseColor();

    QFontDialog* fonts_;
    QPushButton* colorButton_;
    QColor color_;
};

}  // namespace vorlat
