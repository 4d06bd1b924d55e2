/*
 * Implements the Dialogs interface with modal Qt dialogs; the choosers return no value when the
 * user cancels, so callers must test the result before using it.
 */
#pragma once

#include "app/Dialogs.h"

namespace vorlat {

// The real dialogs of the toolkit.
class QtDialogs final : public Dialogs {
public:
    void ShowError(const QString& message) override;
    std::optional<QString> ChooseFolder(QWidget* owner, const QString& prompt,
                                        const QString& start) override;
    std::optional<QString> OpenFile(QWidget* owner, const QString& title, const QString& filter,
                                    const QString& defaultExt, const QString& startFile) override;
    // Unlike OpenFile, accepts a name that does not exist yet, and does not ask before an existing
    // one is chosen.
    std::optional<QString> SaveFile(QWidget* owner, const QString& title, const QString& filter,
                                    const QString& defaultExt, const QString& startFile) override;
    // Font and colour come back together from one dialog.
    std::optional<FontChoice> ChooseFont(QWidget* owner, const FontChoice& start) override;
    std::optional<QColor> ChooseColor(QWidget* owner, QColor start) override;
    int ExecModal(QDialog& dialog) override;
};

}  // namespace vorlat
