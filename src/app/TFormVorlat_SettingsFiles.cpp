// Reading the settings files when the window is created and writing them when it goes away.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

#include "app/CollectionTab.h"
#include "app/QtText.h"
#include "app/RadioGroup.h"
#include "app/ResultsPanel.h"
#include "app/TFormVorlat.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/PlatformError.h"
#include "settings/Settings.h"

namespace vorlat {

// Pairs each line edit with its member of SettingsValues. Reading and writing both walk this
// table, so a setting added here is handled in both directions. The array size must grow with the
// table: a size too large would leave rows of null pointers, which the loops dereference.
auto TFormVorlat::SettingsEdits() const -> std::array<SettingsEdit, 10> {
    return {{
        {EditDirTTH, &SettingsValues::EditDirTTH},
        {EditDirCSV, &SettingsValues::EditDirCSV},
        {EditNameFileZadan, &SettingsValues::EditNameFileZadan},
        {EditURL, &SettingsValues::EditURL},
        {EditFileNameWjr, &SettingsValues::EditFileNameWjr},
        {EditFileNameProxy, &SettingsValues::EditFileNameProxy},
        {EditTestURL, &SettingsValues::EditTestURL},
        {EditExt, &SettingsValues::EditExt},
        {EditHashIndex, &SettingsValues::EditHashIndex},
        {EditPathDC, &SettingsValues::EditPathDC},
    }};
}

// Takes a snapshot of the controls. It serves FormDestroy as the values to save and
// LoadSettingsFile as the starting values, so a setting left out here would be lost in both
// places.
SettingsValues TFormVorlat::ReadSettingsFromControls() const {
    SettingsValues values;
    for (const auto& [edit, value] : SettingsEdits()) values.*value = FromQt(edit->text());
    values.EditDumpFile = FromQt(EditDumpFile->text());
    values.RadioGroupNFInMagnet = RadioGroupNFInMagnet->ItemIndex();
    values.CBoxUtf8ToAnsi = CBoxUtf8ToAnsi->isChecked();
    values.CkBoxFilename = CkBoxFilename->isChecked();
    values.CkBoxAria2 = CkBoxAria2->isChecked();
    values.CkBoxAuditMd5 = TabSheet12->CheckMd5();
    values.ListBoxFindFont = Results->ListBoxFindFont();
    values.ListBoxFindColor = Results->ListBoxFindColor();
    values.MemoFulNFont = Results->MemoFulNFont();
    values.MemoFulNColor = Results->MemoFulNColor();
    return values;
}

// The counterpart of ReadSettingsFromControls; a setting added to one must be added to the other,
// or it is reset on the next start.
void TFormVorlat::WriteSettingsToControls(const SettingsValues& values) {
    for (const auto& [edit, value] : SettingsEdits()) edit->setText(ToQt(values.*value));
    EditDumpFile->setText(ToQt(values.EditDumpFile));
    CBoxUtf8ToAnsi->setChecked(values.CBoxUtf8ToAnsi);
    CkBoxFilename->setChecked(values.CkBoxFilename);
    CkBoxAria2->setChecked(values.CkBoxAria2);
    TabSheet12->SetCheckMd5(values.CkBoxAuditMd5);
    RadioGroupNFInMagnet->SetItemIndex(values.RadioGroupNFInMagnet);
    // With a settings file the four other result views follow ListBoxFind.
    Results->SetResultListsAppearance(values.ListBoxFindFont, values.ListBoxFindColor);
    Results->SetMemoFulNAppearance(values.MemoFulNFont, values.MemoFulNColor);
}

// A missing file is no error and leaves the controls as they were built.
void TFormVorlat::LoadSettingsFile(const FilePath& path) {
    if (!FileExists(path)) return;
    // The file's lines are applied on top of the current control values, so a setting that the
    // lines do not touch keeps its value.
    SettingsValues values = ReadSettingsFromControls();
    const std::string error = ApplySettingsLines(ReadLines(path), values);
    WriteSettingsToControls(values);
    // Thrown only after the controls are filled, so whatever could be applied takes effect
    // although the error is reported.
    if (!error.empty()) throw PlatformError(error);
}

// A file that exists replaces the whole list, even with nothing when it is empty; without a file
// the list stays as it is.
void TFormVorlat::LoadRootList(const FilePath& path) {
    if (!FileExists(path)) return;
    ListBoxRootLG->clear();
    for (const std::string& line : ReadLines(path)) ListBoxRootLG->addItem(ToQt(line));
}

void TFormVorlat::LoadMirrorList(const FilePath& path) {
    if (!FileExists(path)) return;
    CBoxMirrorLG->clear();
    for (const std::string& line : ReadLines(path)) CBoxMirrorLG->addItem(ToQt(line));
    // SelectedMirror needs a current entry, so the first mirror becomes the default. An empty list
    // has no entry to select.
    if (CBoxMirrorLG->count() > 0) CBoxMirrorLG->setCurrentIndex(0);
}

void TFormVorlat::FormCreate() {
    // Each file on its own: a fault in one is reported and the others still load.
    RunHandler([this] { LoadSettingsFile(settingsFolder_ / kSettingsFileName); });
    RunHandler([this] { LoadRootList(settingsFolder_ / kRootListFileName); });
    RunHandler([this] { LoadMirrorList(settingsFolder_ / kMirrorListFileName); });
    // Both start empty, which is the state that makes the first search load them from the paths
    // just read.
    catalog_.Clear();
    share_.Clear();
}

void TFormVorlat::FormDestroy() {
    if (destroyed_) return;
    // Set before the writing starts, so a second call returns at once and cannot write the files
    // again, even when the first attempt failed.
    destroyed_ = true;
    // A file that cannot be written ends the run of writes: later files are not written.
    RunHandler([this] {
        // The order is settings, root folders, mirrors. When the root list cannot be written, the
        // settings are already on disk and the mirror file keeps its old content.
        WriteLines(workFolder_ / kSettingsFileName, SettingsToLines(ReadSettingsFromControls()));
        std::vector<std::string> roots;
        for (int i = 0; i < ListBoxRootLG->count(); ++i) {
            roots.push_back(FromQt(ListBoxRootLG->item(i)->text()));
        }
        WriteLines(workFolder_ / kRootListFileName, roots);
        std::vector<std::string> mirrors;
        for (int i = 0; i < CBoxMirrorLG->count(); ++i) {
            mirrors.push_back(FromQt(CBoxMirrorLG->itemText(i)));
        }
        WriteLines(workFolder_ / kMirrorListFileName, mirrors);
    });
    // Outside RunHandler, so the data is released after a failed write too.
    catalog_.Clear();
    share_.Clear();
}

}  // namespace vorlat
