#include "app/QtDialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include "app/FontColorDialog.h"

namespace vorlat {
namespace {

// The patterns of a name filter such as "files (a.xml *.bz2)".
QStringList FilterPatterns(const QString& nameFilter) {
    const qsizetype open = nameFilter.lastIndexOf('(');
    const qsizetype close = nameFilter.lastIndexOf(')');
    if (open < 0 || close < open) return {nameFilter};
    return nameFilter.mid(open + 1, close - open - 1).split(' ', Qt::SkipEmptyParts);
}

std::optional<QString> RunFileDialog(QWidget* owner, QFileDialog::AcceptMode mode,
                                     const QString& title, const QString& filter,
                                     const QString& defaultExt, const QString& startFile) {
    QFileDialog dialog(owner, title);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    // The save pickers name files that are meant to exist (the queue, the proxy list, the task
    // file) and are only written later, so asking about overwriting would be a false alarm.
    if (mode == QFileDialog::AcceptSave) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilter(filter);
    dialog.setDefaultSuffix(defaultExt);
    if (QFileInfo(startFile).isDir()) {
        dialog.setDirectory(startFile);
    } else if (!startFile.isEmpty()) {
        // The first filter that shows the offered file, so that it is seen selected.
        const QString name = QFileInfo(startFile).fileName();
        for (const QString& nameFilter : dialog.nameFilters()) {
            if (QDir::match(FilterPatterns(nameFilter), name)) {
                dialog.selectNameFilter(nameFilter);
                break;
            }
        }
        dialog.selectFile(startFile);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}

}  // namespace

void QtDialogs::ShowError(const QString& message) {
    QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationName(), message);
}

std::optional<QString> QtDialogs::ChooseFolder(QWidget* owner, const QString& prompt,
                                               const QString& start) {
    // The window passes a start folder only when it exists. The chooser picks folders that are
    // there and makes none, so it is Qt's own dialog, read-only, without its new-folder button.
    QFileDialog dialog(owner, prompt, start);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog |
                      QFileDialog::ReadOnly);
    if (auto* newFolder = dialog.findChild<QWidget*>(QStringLiteral("newFolderButton"))) {
        newFolder->hide();
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}

std::optional<QString> QtDialogs::OpenFile(QWidget* owner, const QString& title,
                                           const QString& filter, const QString& defaultExt,
                                           const QString& startFile) {
    return RunFileDialog(owner, QFileDialog::AcceptOpen, title, filter, defaultExt, startFile);
}

std::optional<QString> QtDialogs::SaveFile(QWidget* owner, const QString& title,
                                           const QString& filter, const QString& defaultExt,
                                           const QString& startFile) {
    return RunFileDialog(owner, QFileDialog::AcceptSave, title, filter, defaultExt, startFile);
}

std::optional<FontChoice> QtDialogs::ChooseFont(QWidget* owner, const FontChoice& start) {
    FontColorDialog dialog(start.font, start.color, owner);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return FontChoice{dialog.SelectedFont(), dialog.SelectedColor()};
}

std::optional<QColor> QtDialogs::ChooseColor(QWidget* owner, QColor start) {
    const QColor chosen = QColorDialog::getColor(start, owner);
    if (!chosen.isValid()) return std::nullopt;
    return chosen;
}

int QtDialogs::ExecModal(QDialog& dialog) {
    return dialog.exec();
}

}  // namespace vorlat
