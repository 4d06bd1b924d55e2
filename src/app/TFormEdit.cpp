/*
 * Lays out a dialog with a text memo above a fixed-height strip of two buttons, and passes text
 * and appearance straight to the memo. The buttons only set the dialog's result: the edited text
 * stays in the memo after accept and reject alike, so the caller must check the result before
 * using Text().
 */
#include "app/TFormEdit.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/WidgetAppearance.h"
#include "app/WidgetFactory.h"

namespace vorlat {

TFormEdit::TFormEdit(QWidget* parent) : QDialog(parent) {
    setObjectName("FormEdit");
    setWindowTitle("FormEdit");
    setFont(ui::Tahoma(11));

    PanelText = ui::Panel(this, "PanelText");
    MemoTxt = ui::Memo(PanelText, "MemoTxt");
    // Long lines stay on one row and scroll sideways, so each line seen is a real line of the
    // text.
    MemoTxt->setLineWrapMode(QPlainTextEdit::NoWrap);
    MemoTxt->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoTxt->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* panel = new QVBoxLayout(PanelText);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->addWidget(MemoTxt);

    GroupBoxControl = ui::Group(this, "GroupBoxControl", "Управление");
    GroupBoxControl->setFixedHeight(53);
    // The ampersand marks the next letter as the button's Alt key.
    ButtonOk = ui::Button(GroupBoxControl, "ButtonOk", "Пр&инять изменения");
    ButtonOk->setFixedSize(147, 25);
    ButtonCancel = ui::Button(GroupBoxControl, "ButtonCancel", "Отка&заться");
    ButtonCancel->setFixedSize(75, 25);
    // Buttons keep their distance from the right edge as the dialog is resized.
    auto* buttons = new QHBoxLayout(GroupBoxControl);
    buttons->addStretch(1);
    buttons->addWidget(ButtonOk);
    buttons->addSpacing(13);
    buttons->addWidget(ButtonCancel);
    buttons->addSpacing(47);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // Stretch 1 gives the memo all the height gained in resizing; the button strip stays at 53
    // pixels.
    column->addWidget(PanelText, 1);
    column->addWidget(GroupBoxControl);

    // Esc and the window's close button reject the dialog as ButtonCancel does.
    connect(ButtonOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(529, 350);
}

QString TFormEdit::Text() const {
    // Lines come back joined by "\n", whatever line ends SetText was given.
    return MemoTxt->toPlainText();
}

void TFormEdit::SetText(const QString& text) {
    // Also clears the undo history, so undo cannot bring back a text from before this call.
    MemoTxt->setPlainText(text);
}

void TFormEdit::SetTextAppearance(const FontSpec& font, ColorNumber background) {
    ApplyAppearance(*MemoTxt, font, background);
}

}  // namespace vorlat
