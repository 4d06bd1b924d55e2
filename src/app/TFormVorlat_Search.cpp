// Catalogue search commands and the result list.
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "app/QtText.h"
#include "app/ResultListModel.h"
#include "app/ResultsPanel.h"
#include "app/TFormVorlat.h"
#include "catalog/CatalogCommands.h"

namespace vorlat {

// Searches the catalogue and narrows the results already listed. Each search command holds a
// BusyScope over the buttons from SearchCommands, takes a set of rows, changes it through a free
// function and gives it back with Replace. The catalogue Lg is loaded by the first search that
// finds it empty, with the options set on the download list tab.
std::vector<std::string> TFormVorlat::RootFolders() const {
    std::vector<std::string> roots;
    for (int i = 0; i < ListBoxRootLG->count(); ++i)
        roots.push_back(FromQt(ListBoxRootLG->item(i)->text()));
    return roots;
}

std::vector<QWidget*> TFormVorlat::SearchCommands() const {
    return {ButtonLG,           ButtonPR,          ButtonLgToPR,
            ButtonTestFilesYes, ButtonTestFilesNo, ButtonPoiskInFind};
}

void TFormVorlat::LoadCatalog() {
    CatalogFileOptions options;
    options.csvFolder = FromQt(EditDirCSV->text());
    options.extensions = FromQt(EditExt->text());
    options.utf8ToAnsi = CBoxUtf8ToAnsi->isChecked();
    options.requireFilename = CkBoxFilename->isChecked();
    // The qualifier picks the free function; without it the name would find this member, which
    // takes no arguments.
    vorlat::LoadCatalog(options, Lg, MemoLogLog(), StopRequested);
}

void TFormVorlat::ButtonLGClick() {
    ResultsPanel::BusyScope busy(*Results, SearchCommands());
    // Loads only while the catalogue is empty, so later searches reuse it; a load that yields
    // nothing is tried again at the next click.
    if (Lg.Empty()) {
        // The rows may point at records of the catalogue about to be loaded afresh.
        Results->ResultLists->Clear();
        LoadCatalog();
    }
    ResultRows rows = Results->ResultLists->NewRows();
    SearchCatalog(Lg, FromQt(EditPoisk->text()), rows);
    Results->ResultLists->Replace(std::move(rows));
}

void TFormVorlat::ButtonPoiskInFindClick() {
    ResultsPanel::BusyScope busy(*Results, SearchCommands());
    // Starts from the rows now listed, so repeated searches build on each other, whereas
    // ButtonLGClick starts from NewRows.
    ResultRows rows = Results->ResultLists->Rows();
    SearchInFound(FromQt(EditPoisk->text()), rows);
    Results->ResultLists->Replace(std::move(rows));
}

void TFormVorlat::FilterByLocalFiles(bool wish) {
    ResultsPanel::BusyScope busy(*Results, SearchCommands());
    ResultRows rows = Results->ResultLists->Rows();
    vorlat::FilterByLocalFiles(wish, RootFolders(), rows);
    Results->ResultLists->Replace(std::move(rows));
}

void TFormVorlat::ButtonTestFilesYesClick() {
    FilterByLocalFiles(true);
}

void TFormVorlat::ButtonTestFilesNoClick() {
    FilterByLocalFiles(false);
}

void TFormVorlat::ListBoxFindClick() {
    Results->ShowDetails();
}

void TFormVorlat::ListBoxFDelFromListClick() {
    Results->DeleteSelected();
}

}  // namespace vorlat
