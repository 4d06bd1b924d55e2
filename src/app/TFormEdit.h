#pragma once

#include <QDialog>
#include <QString>

#include "settings/FontText.h"

class QFrame;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;

namespace vorlat {

// A plain modal text editor: the caller fills the caption and the text, shows it, and reads
// the text back when the user accepts.
class TFormEdit final : public QDialog {
    Q_OBJECT
public:
    explicit TFormEdit(QWidget* parent = nullptr);

    // The text being edited, and its font and background, which the caller takes from the
    // details memo.
    QString Text() const;
    void SetText(const QString& text);
    void SetTextAppearance(const FontSpec& font, ColorNumber background);

private:
    QGroupBox* GroupBoxControl = nullptr;
    QPushButton* ButtonOk = nullptr;
    QPushButton* ButtonCancel = nullptr;
    QFrame* PanelText = nullptr;
    QPlainTextEdit* MemoTxt = nullptr;
};

}  // namespace vorlat
