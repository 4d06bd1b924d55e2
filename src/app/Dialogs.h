#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <optional>

class QDialog;
class QWidget;

namespace vorlat {

// A font with the colour of its text, chosen together.
struct FontChoice {
    QFont font;
    QColor color;
};

// Every dialog the window shows goes through here, so tests can answer without blocking.
// An empty optional means the user cancelled.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    virtual void ShowError(const QString& message) = 0;
    virtual std::optional<QString> ChooseFolder(QWidget* owner, const QString& prompt,
                                                const QString& start) = 0;
    // filter in Qt's form ("*.txt (*.txt);;*.* (*)"); defaultExt without the dot.
    virtual std::optional<QString> OpenFile(QWidget* owner, const QString& title,
                                            const QString& filter, const QString& defaultExt,
                                            const QString& startFile = QString()) = 0;
    virtual std::optional<QString> SaveFile(QWidget* owner, const QString& title,
                                            const QString& filter, const QString& defaultExt,
                                            const QString& startFile = QString()) = 0;
    virtual std::optional<FontChoice> ChooseFont(QWidget* owner, const FontChoice& start) = 0;
    virtual std::optional<QColor> ChooseColor(QWidget* owner, QColor start) = 0;
    // The dialog's result code (QDialog::Accepted or QDialog::Rejected).
    virtual int ExecModal(QDialog& dialog) = 0;
};

}  // namespace vorlat
