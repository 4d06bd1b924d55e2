// Path pickers, root folders, fonts, colours and the mirror list.
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

#include "app/Dialogs.h"
#include "app/QtText.h"
#include "app/ResultsPanel.h"
#include "app/TFormEdit.h"
#include "app/TFormVorlat.h"
#include "app/WidgetAppearance.h"
#include "platform/Files.h"
#include "platform/TextLines.h"
#include "settings/Settings.h"

namespace vorlat {
namespace {

const QString kChooseFolder = QStringLiteral(" Выбор папки ");
const QString kChooseRootFolder = QStringLiteral(" Выбор каталога ");

// The chooser starts at a folder only when it exists.
QString ExistingFolderOrEmpty(const QString& folder) {
    // QDir takes an empty path for the current folder, so an empty edit is told apart before the
    // folder is looked up.
    return !folder.isEmpty() && QDir(folder).exists() ? folder : QString();
}

}  // namespace

// A cancelled dialog gives no value, and the edit keeps its text.
void TFormVorlat::ChooseFolderInto(QLineEdit& edit) {
    const QString start = ExistingFolderOrEmpty(edit.text());
    if (auto chosen = dialogs_.ChooseFolder(this, kChooseFolder, start)) edit.setText(*chosen);
}

// The dialog description remembers the last file chosen through it and offers that name the next
// time; text typed into the edit by hand is not taken as the start. On cancel neither the
// description nor the edit changes.
void TFormVorlat::ChooseFileInto(FileDialogSpec& dialog, bool save, QLineEdit& edit) {
    const auto chosen = save ? dialogs_.SaveFile(this, dialog.title, dialog.filter,
                                                 dialog.defaultExt, dialog.fileName)
                             : dialogs_.OpenFile(this, dialog.title, dialog.filter,
                                                 dialog.defaultExt, dialog.fileName);
    if (!chosen) return;
    dialog.fileName = *chosen;
    edit.setText(*chosen);
}

void TFormVorlat::ButtonGetDirTTHClick() {
    ChooseFolderInto(*EditDirTTH);
}

void TFormVorlat::ButtonGetDirCSVClick() {
    ChooseFolderInto(*EditDirCSV);
}

void TFormVorlat::ButtonGetNameFileZadanClick() {
    ChooseFileInto(SaveDialogUrl, true, *EditNameFileZadan);
}

void TFormVorlat::ButtonGetFileNameWjrClick() {
    ChooseFileInto(SaveDialogWrj, true, *EditFileNameWjr);
}

void TFormVorlat::ButtonGetFileNameProxyClick() {
    // Uses the same dialog description as ButtonGetNameFileZadanClick, so a name chosen for one of
    // the two edits is offered when the other is picked next.
    ChooseFileInto(SaveDialogUrl, true, *EditFileNameProxy);
}

void TFormVorlat::ButtonGetHashIndexClick() {
    ChooseFileInto(OpenDialogHashIndex, false, *EditHashIndex);
}

void TFormVorlat::ButtonGetPathDCClick() {
    ChooseFileInto(OpenDialogPathDC, false, *EditPathDC);
}

void TFormVorlat::ButtonClearRootLGClick() {
    ListBoxRootLG->clear();
}

void TFormVorlat::ButtonDelRootLGClick() {
    const int row = ListBoxRootLG->currentRow();
    // takeItem removes the item from the list and hands its ownership to the caller, hence the
    // delete. With no current row the index is -1 and nothing happens.
    if (row >= 0 && row < ListBoxRootLG->count()) delete ListBoxRootLG->takeItem(row);
}

void TFormVorlat::ButtonAddRootLGClick() {
    const int rows = ListBoxRootLG->count();
    // The chooser opens at the last root in the list, which suits adding several folders from the
    // same place. With an empty list, or when that folder is gone, no start folder is given.
    const QString last = rows > 0 ? ListBoxRootLG->item(rows - 1)->text() : QString();
    const QString start = ExistingFolderOrEmpty(last);
    if (auto chosen = dialogs_.ChooseFolder(this, kChooseRootFolder, start)) {
        ListBoxRootLG->addItem(*chosen);
    }
}

void TFormVorlat::ListBoxFSFontClick() {
    // The dialog starts from the font in use, not from the one last chosen, because FontDialog is
    // shared with ButtonFontMemoFulNClick.
    FontDialog = QFontFromSpec(Results->ListBoxFindFont());
    const auto chosen = dialogs_.ChooseFont(this, FontDialog);
    if (!chosen) return;
    FontDialog = *chosen;
    // The current description is passed as the base because a QFont carries no colour; the text
    // colour therefore survives a change of font. The background is passed back unchanged.
    Results->SetResultListsAppearance(SpecFromQFont(*chosen, Results->ListBoxFindFont()),
                                      Results->ListBoxFindColor());
}

void TFormVorlat::ListBoxFSBackgroundClick() {
    // Starts from the colour last chosen, either here or in ButtonColorMemoFulNClick, since both
    // use ColorDialog; it need not be the present background of the lists.
    const auto chosen = dialogs_.ChooseColor(this, ColorDialog.color);
    if (!chosen) return;
    ColorDialog.color = *chosen;
    Results->SetResultListsAppearance(Results->ListBoxFindFont(), NumberFromColor(*chosen));
}

void TFormVorlat::ButtonFontMemoFulNClick() {
    FontDialog = QFontFromSpec(Results->MemoFulNFont());
    if (const auto chosen = dialogs_.ChooseFont(this, FontDialog)) {
        FontDialog = *chosen;
        Results->SetMemoFulNAppearance(SpecFromQFont(*chosen, Results->MemoFulNFont()),
                                       Results->MemoFulNColor());
    }
    // Runs after a cancelled dialog too.
    Results->MemoFulN->repaint();
}

void TFormVorlat::ButtonColorMemoFulNClick() {
    if (const auto chosen = dialogs_.ChooseColor(this, ColorDialog.color)) {
        ColorDialog.color = *chosen;
        Results->SetMemoFulNAppearance(Results->MemoFulNFont(), NumberFromColor(*chosen));
    }
    Results->MemoFulN->repaint();
}

// Edits the mirror list as plain text, one mirror to a line: entries a and b are shown as two
// lines, and the accepted text is split into entries again. Cancelling leaves both the box and the
// file alone.
void TFormVorlat::ButtonGetMirrorLGClick() {
    const std::filesystem::path file = exeFolder_ / kMirrorListFileName;
    FormEdit->setWindowTitle(QDir::toNativeSeparators(PathToQt(file)));
    QString text;
    for (int i = 0; i < CBoxMirrorLG->count(); ++i) text += CBoxMirrorLG->itemText(i) + '\n';
    FormEdit->MemoTxt->setPlainText(text);
    // The editor borrows the font and colours of MemoFulN, as they are at this moment.
    ApplyAppearance(*FormEdit->MemoTxt, Results->MemoFulNFont(), Results->MemoFulNColor());
    if (dialogs_.ExecModal(*FormEdit) != QDialog::Accepted) return;

    const std::vector<std::string> mirrors = SplitLines(FromQt(FormEdit->MemoTxt->toPlainText()));
    CBoxMirrorLG->clear();
    for (const std::string& mirror : mirrors) CBoxMirrorLG->addItem(ToQt(mirror));
    // Filling the box selects its first entry; that waits until the file is written.
    CBoxMirrorLG->setCurrentIndex(-1);
    // If writing fails, the new entries stay in the box with none selected, so SelectedMirror
    // finds no mirror until the user picks one.
    WriteLinesAt(file, mirrors);
    // An empty list has nothing to select and keeps index -1.
    if (!mirrors.empty()) CBoxMirrorLG->setCurrentIndex(0);
}

}  // namespace vorlat
