/*
 * Embeds Qt's font chooser in a dialog that adds a colour button and its own OK and Cancel. The
 * font stays in the chooser and is read from there on request, while the colour lives in color_
 * and is shown as the button's icon. Neither is reset on Cancel, so a caller reads them only after
 * the dialog was accepted.
 */
#include "app/FontColorDialog.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace vorlat {

FontColorDialog::FontColorDialog(const QFont& font, const QColor& color, QWidget* parent)
    : QDialog(parent), fonts_(new QFontDialog(font, this)) {
    setObjectName("FontDialog");
    setWindowTitle(fonts_->windowTitle());
    // The chooser sits inside this dialog, which has the buttons.
    fonts_->setWindowFlags(Qt::Widget);
    fonts_->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    fonts_->setCurrentFont(font);

    colorButton_ = new QPushButton(QStringLiteral("Цвет..."), this);
    colorButton_->setObjectName("FontColorButton");
    // Buttons in a dialog are auto-default, so Enter could otherwise open the colour picker
    // instead of confirming.
    colorButton_->setAutoDefault(false);
    connect(colorButton_, &QPushButton::clicked, this, &FontColorDialog::ChooseColor);
    // Needs colorButton_ to exist, since it sets the icon.
    SetColor(color);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* row = new QHBoxLayout;
    row->addWidget(colorButton_);
    row->addStretch(1);
    row->addWidget(buttons);
    auto* column = new QVBoxLayout(this);
    column->addWidget(fonts_);
    column->addLayout(row);
}

QFont FontColorDialog::SelectedFont() const {
    return fonts_->currentFont();
}

void FontColorDialog::SetColor(const QColor& color) {
    color_ = color;
    QPixmap swatch(16, 16);
    swatch.fill(color);
    colorButton_->setIcon(swatch);
}

void FontColorDialog::ChooseColor() {
    const QColor chosen = QColorDialog::getColor(color_, this);
    // A cancelled picker returns an invalid colour; the current one then stays.
    if (chosen.isValid()) SetColor(chosen);
}

}  // namespace vorlat
