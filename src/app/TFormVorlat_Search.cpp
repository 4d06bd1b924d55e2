// Catalogue search commands and the result list.
#include <QCheckBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>

#include "app/QtText.h"
#include "app/ResultListModel.h"
#include "app/SearchBracket.h"
#include "app/TFormVorlat.h"
#include "catalog/CatalogCommands.h"

namespace vorlat {

std::vector<std::string> TFormVorlat::RootFolders() const {
    std::vector<std::string> roots;
    for (int i = 0; i < ListBoxRootLG->count(); ++i)
        roots.push_back(FromQt(ListBoxRootLG->item(i)->text()));
    return roots;
}

std::optional<std::size_t> TFormVorlat::SelectedHit() const {
    const QModelIndex current = ListBoxFind->currentIndex();
    if (!current.isValid() || !ListBoxFind->selectionModel()->isSelected(current)) return {};
    const auto row = static_cast<std::size_t>(current.row());
    if (row >= ResultLists->Rows().Size()) return {};
    return row;
}

void TFormVorlat::LoadCatalog() {
    CatalogFileOptions options;
    options.csvFolder = FromQt(EditDirCSV->text());
    options.extensions = FromQt(EditExt->text());
    options.utf8ToAnsi = CBoxUtf8ToAnsi->isChecked();
    options.requireFilename = CkBoxFilename->isChecked();
    vorlat::LoadCatalog(options, Lg, MemoLogLog(), StopRequested);
}

void TFormVorlat::ButtonLGClick() {
    SearchBracket bracket(*this);
    if (Lg.Empty()) {
        // The rows may point at records of the catalogue about to be loaded afresh.
        ResultLists->Clear();
        LoadCatalog();
    }
    ResultRows rows = ResultLists->NewRows();
    SearchCatalog(Lg, FromQt(EditPoisk->text()), rows);
    ResultLists->Replace(std::move(rows));
}

void TFormVorlat::ButtonPoiskInFindClick() {
    if (searchRunning_) return;
    SearchBracket bracket(*this);
    ResultRows rows = ResultLists->Rows();
    SearchInFound(FromQt(EditPoisk->text()), rows);
    ResultLists->Replace(std::move(rows));
}

void TFormVorlat::FilterByLocalFiles(bool wish) {
    SearchBracket bracket(*this);
    ResultRows rows = ResultLists->Rows();
    vorlat::FilterByLocalFiles(wish, RootFolders(), rows);
    ResultLists->Replace(std::move(rows));
}

void TFormVorlat::ButtonTestFilesYesClick() {
    FilterByLocalFiles(true);
}

void TFormVorlat::ButtonTestFilesNoClick() {
    FilterByLocalFiles(false);
}

void TFormVorlat::ListBoxFindClick() {
    if (searchRunning_) return;
    const std::optional<std::size_t> hit = SelectedHit();
    if (!hit) return;
    for (QListView* view : {ListBoxNameFiles, ListBoxMD5, ListBoxTTH, ListBoxSize})
        view->setCurrentIndex(ResultLists->index(static_cast<int>(*hit), view->modelColumn()));
    LogSink& memo = MemoFulNLog();
    memo.Clear();
    for (const std::string& line : DetailLines(ResultLists->Rows(), *hit)) memo.Add(line);
}

void TFormVorlat::ListBoxFDelFromListClick() {
    if (searchRunning_) return;
    MemoFulNLog().Clear();
    const std::optional<std::size_t> hit = SelectedHit();
    if (!hit) return;
    // The view moves its current row off the removed one; that is no choice of the user's,
    // and the details stay empty.
    searchRunning_ = true;
    ResultLists->RemoveRow(*hit);
    searchRunning_ = false;
}

}  // namespace vorlat
