// The search tab: the search expression, the catalogue and share searches, linking hits to the
// share, and the commands on a hit (details, opening, magnet link, download addresses).
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/CollectionTab.h"
#include "app/MemoLogSink.h"
#include "app/QtText.h"
#include "app/RadioGroup.h"
#include "app/ResultsPanel.h"
#include "app/TFormVorlat.h"
#include "app/WidgetFactory.h"
#include "catalog/CatalogCommands.h"
#include "platform/Shell.h"
#include "share/DownloadAddresses.h"
#include "share/LocalCopy.h"
#include "share/MagnetHandOff.h"
#include "share/ShareIndex.h"
#include "share/ShareLinking.h"
#include "share/ShareSearch.h"

namespace vorlat {

using namespace ui;

// Tabs appear in the order of these calls. No search may run before BuildCollectionTab has
// finished: SearchCommands dereferences TabSheet12, which is created there.
void TFormVorlat::BuildLibraryTab() {
    TabSheet3 = AddPage(PageControlAll, "TabSheet3", "Библиотеки");
    PageControlBibl = new QTabWidget(TabSheet3);
    PageControlBibl->setObjectName("PageControlBibl");
    auto* layout = new QVBoxLayout(TabSheet3);
    layout->addWidget(PageControlBibl);
    BuildSearchTab();
    BuildSearchSettingsTab();
    BuildCollectionTab();
}

void TFormVorlat::BuildCollectionTab() {
    // The controls are read each time this function is called, not when the tab is built, so a
    // folder or check box changed later counts for the next call.
    const auto options = [this] {
        AuditOptions options;
        options.csvFolder = FromQt(EditDirCSV->text());
        options.utf8ToAnsi = CBoxUtf8ToAnsi->isChecked();
        options.roots = RootFolders();
        options.hashFolder = FromQt(EditDirTTH->text());
        options.cacheFile = workFolder_ / "CollectionMd5Cache.txt";
        return options;
    };
    TabSheet12 = new CollectionTab(*this, dialogs_, options);
    TabSheet12->setObjectName("TabSheet12");
    PageControlBibl->addTab(TabSheet12, "Коллекция");
    // The list is made when the tab asks for it, from the same set the searches use. The tab's own
    // audit command is left out, and ButtonImportDump is skipped in the loop because it already
    // stands at the front: of the eight search commands six are added to the first two, which
    // gives eight widgets without a duplicate.
    TabSheet12->SetOtherCommands([this] {
        std::vector<QWidget*> commands{ButtonStart, ButtonImportDump};
        for (QWidget* command : SearchCommands())
            if (command != TabSheet12->AuditCommand() && command != ButtonImportDump)
                commands.push_back(command);
        return commands;
    });
}

// Builds the page from top to bottom, the expression with its buttons and then the results, and
// connects the signals last, when both the buttons and the results panel exist.
void TFormVorlat::BuildSearchTab() {
    TabSheet4 = AddPage(PageControlBibl, "TabSheet4", "Поиск");
    auto* column = new QVBoxLayout(TabSheet4);

    GroupBoxPoisk = Group(TabSheet4, "GroupBoxPoisk", "Поисковое выражение");
    EditPoisk = Edit(GroupBoxPoisk, "EditPoisk", QString());
    EditPoisk->setFont(Tahoma(12));
    ButtonLG = Button(GroupBoxPoisk, "ButtonLG", "в Library Genesis");
    ButtonPR = Button(GroupBoxPoisk, "ButtonPR", "В файлах шары DC киента");
    ButtonLgToPR = Button(GroupBoxPoisk, "ButtonLgToPR", "+");
    ButtonLgToPR->setToolTip(
        "Заменим ссылкина файлы из репозитария на ссылки из шары пирингового клиента");
    ButtonLgToPR->setFixedWidth(32);
    ButtonTestFilesYes = Button(GroupBoxPoisk, "ButtonTestFilesYes", "только с файлами");
    ButtonTestFilesNo = Button(GroupBoxPoisk, "ButtonTestFilesNo", "без файлов");
    ButtonPoiskInFind = Button(GroupBoxPoisk, "ButtonPoiskInFind", "Поиск в найденном");
    {
        auto* group = new QVBoxLayout(GroupBoxPoisk);
        group->addWidget(EditPoisk);
        auto* buttons = new QHBoxLayout;
        for (QPushButton* button : {ButtonLG, ButtonPR, ButtonLgToPR, ButtonTestFilesYes,
                                    ButtonTestFilesNo, ButtonPoiskInFind}) {
            buttons->addWidget(button);
        }
        // The stretch takes the spare width, so the buttons keep together at the left.
        buttons->addStretch(1);
        group->addLayout(buttons);
    }
    column->addWidget(GroupBoxPoisk);

    Results = new ResultsPanel(catalog_, TabSheet4);
    // The stretch factor of 1 gives the results the height that the search group does not need.
    column->addWidget(Results, 1);

    BindButtons({
        {ButtonLG, &TFormVorlat::ButtonLGClick},
        {ButtonPR, &TFormVorlat::ButtonPRClick},
        {ButtonLgToPR, &TFormVorlat::ButtonLgToPRClick},
        {ButtonTestFilesYes, &TFormVorlat::ButtonTestFilesYesClick},
        {ButtonTestFilesNo, &TFormVorlat::ButtonTestFilesNoClick},
        {ButtonPoiskInFind, &TFormVorlat::ButtonPoiskInFindClick},
    });
    // The panel only reports what the user asked for; the work is done by the form's handlers
    // paired with the signals here. A new request of the panel does nothing until it has a row in
    // this table.
    const std::pair<void (ResultsPanel::*)(), Handler> requests[] = {
        {&ResultsPanel::HitChosen, &TFormVorlat::ListBoxFindClick},
        {&ResultsPanel::OpenDocRequested, &TFormVorlat::ListBoxFDOpenDocClick},
        {&ResultsPanel::LoadHttpRequested, &TFormVorlat::ListBoxFDLoadHttpClick},
        {&ResultsPanel::LoadHttpAllRequested, &TFormVorlat::ListBoxFDLoadHttpAllClick},
        {&ResultsPanel::LoadDcRequested, &TFormVorlat::ListBoxFDLoadClick},
        {&ResultsPanel::DeleteRequested, &TFormVorlat::ListBoxFDelFromListClick},
        {&ResultsPanel::FontRequested, &TFormVorlat::ListBoxFSFontClick},
        {&ResultsPanel::BackgroundRequested, &TFormVorlat::ListBoxFSBackgroundClick},
    };
    for (const auto& [request, handler] : requests) BindSignal(Results, request, handler);
}

// The commands handed to BusyScope by every search and filter on this tab. A new command that
// reads or replaces the result rows belongs here, and BuildCollectionTab picks it up from here
// too.
std::vector<QWidget*> TFormVorlat::SearchCommands() const {
    return {ButtonLG,          ButtonPR,          ButtonLgToPR,     ButtonTestFilesYes,
            ButtonTestFilesNo, ButtonPoiskInFind, ButtonImportDump, TabSheet12->AuditCommand()};
}

// Reads the catalogue files into catalog_ with the folder, extensions and switches as the controls
// show them now. Progress goes to the log memo, and StopRequested is handed over so that the load
// can be stopped.
void TFormVorlat::LoadCatalog() {
    CatalogFileOptions options;
    options.csvFolder = FromQt(EditDirCSV->text());
    options.extensions = FromQt(EditExt->text());
    options.utf8ToAnsi = CBoxUtf8ToAnsi->isChecked();
    options.requireFilename = CkBoxFilename->isChecked();
    // The qualification is needed: inside the class the plain name means this member, which takes
    // no arguments, and hides the free function.
    vorlat::LoadCatalog(options, catalog_, {MemoLogLog(), StopRequested});
}

void TFormVorlat::LoadShareIndex() {
    // A stop asked for in an earlier run must not count for this one, so the flag is cleared
    // before its address is handed to the load.
    StopRequested = false;
    vorlat::LoadShareIndex(
        {FromQt(EditHashIndex->text()), FromQt(EditExt->text()), &MemoLogLog(), &StopRequested},
        share_);
}

// The catalogue is read from disk only while it is empty. Once it holds records, a search works in
// memory, and a changed folder or extension list has no effect on this command.
void TFormVorlat::ButtonLGClick() {
    // The scope is opened before the load, which may take long, and its destructor ends it on
    // every way out, a thrown error included.
    ResultsPanel::BusyScope busy(*Results, SearchCommands());
    // With the catalogue empty no row points at a record, so the rows stay on screen through
    // the load, and through a load that fails.
    if (catalog_.Empty()) LoadCatalog();
    // Hits are gathered in a separate set of rows and moved into the panel in one step, so a
    // search that fails halfway leaves the old rows on screen.
    ResultRows rows = Results->NewRows();
    SearchCatalog(catalog_, FromQt(EditPoisk->text()), rows);
    Results->ReplaceRows(std::move(rows));
}

void TFormVorlat::ButtonPRClick() {
    ResultsPanel::BusyScope busy(*Results, SearchCommands());
    // The index is loaded by the first command that needs it, this one or ButtonLgToPRClick. An
    // index that comes out empty is tried again at the next click.
    if (share_.Empty()) LoadShareIndex();
    ResultRows rows = Results->NewRows();
    SearchShare(share_, FromQt(EditPoisk->text()), rows);
    Results->ReplaceRows(std::move(rows));
}

// Links the hits on screen to the share instead of searching anew. The work is done on a copy of
// the rows, which goes back through RewriteRows and not through ReplaceRows as after a search.
void TFormVorlat::ButtonLgToPRClick() {
    ResultsPanel::BusyScope busy(*Results, SearchCommands());
    if (share_.Empty()) LoadShareIndex();
    ResultRows rows = Results->Rows();
    LinkToShare(share_, RootFolders(), rows);
    Results->RewriteRows(std::move(rows));
}

// Searches only the rows now shown, so repeated use narrows the result step by step, and neither
// the catalogue nor the share index is loaded for it.
void TFormVorlat::ButtonPoiskInFindClick() {
    ResultsPanel::BusyScope busy(*Results, SearchCommands());
    ResultRows rows = Results->Rows();
    SearchInFound(FromQt(EditPoisk->text()), rows);
    Results->ReplaceRows(std::move(rows));
}

// Shared by the two file buttons: true comes from the button for hits with files, false from the
// one for hits without. The filter starts from the rows now shown, so a row dropped by one press
// is not there for the next; the search has to be run again to get it back.
void TFormVorlat::FilterByLocalFiles(bool wish) {
    ResultsPanel::BusyScope busy(*Results, SearchCommands());
    ResultRows rows = Results->Rows();
    vorlat::FilterByLocalFiles(wish, RootFolders(), rows);
    Results->ReplaceRows(std::move(rows));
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

// Shows the details first, so they are up to date even when no hit is selected and nothing can be
// opened. The messages of the opening go to the details log.
void TFormVorlat::ListBoxFindDblClick() {
    Results->ShowDetails();
    const std::optional<std::size_t> hit = Results->SelectedHit();
    if (!hit) return;
    // The catalogue extension of the first record with the hit's TTH.
    const auto extensionOfTth = [this](std::string_view tth) -> std::optional<std::string> {
        // Several records may share one TTH, and the lowest position in the list found decides:
        // for records 7 and 12, in that order, the extension is LgExts[7]. With no match, as when
        // the catalogue is not loaded, the caller gets nullopt.
        const auto found = catalog_.LgTTHIndex.Find(catalog_.LgTTHs, tth);
        if (found.empty()) return std::nullopt;
        return std::string(catalog_.LgExts[found.front()]);
    };
    OpenLocalCopy(Results->Rows(), *hit, RootFolders(), extensionOfTth, WorkFolder(), ShellSeam(),
                  Results->DetailsLog());
}

void TFormVorlat::ListBoxFDOpenDocClick() {
    ListBoxFindDblClick();
}

// Gives nullopt when no entry is selected, where Qt reports index -1. That differs from a selected
// entry with empty text, which gives an empty string.
std::optional<std::string> TFormVorlat::SelectedMirror() const {
    const int index = CBoxMirrorLG->currentIndex();
    if (index < 0 || index >= CBoxMirrorLG->count()) return std::nullopt;
    return FromQt(CBoxMirrorLG->itemText(index));
}

// The same lines go to the panel and to the clipboard, so what the user sees is what can be
// pasted.
void TFormVorlat::ShowAndCopyAddresses(const std::vector<std::string>& lines) {
    Results->ShowLinesSelected(lines);
    ShellSeam().SetClipboardText(ClipboardText(lines));
}

void TFormVorlat::ListBoxFDLoadHttpClick() {
    Results->ShowDetails();
    const std::optional<std::size_t> hit = Results->SelectedHit();
    const std::optional<std::string> mirror = SelectedMirror();
    // A single address needs both a hit and a mirror; if either is missing, the clipboard keeps
    // its content and only the details have changed.
    if (!hit || !mirror) return;
    ShowAndCopyAddresses(AddressLines(Results->Rows(), hit, *mirror, false));
}

void TFormVorlat::ListBoxFDLoadHttpAllClick() {
    // The first address is the one of the row selected in ListBoxMD5, which the last click in
    // ListBoxFind selected unless the user chose another on the MD5 page.
    const std::optional<std::size_t> first = Results->SelectedMd5Row();
    // Unlike the single address, this goes on without a selected row or a mirror: the missing row
    // is passed on as nullopt and the missing mirror as an empty string.
    ShowAndCopyAddresses(AddressLines(Results->Rows(), first, SelectedMirror().value_or(""), true));
}

void TFormVorlat::ListBoxFDLoadClick() {
    LogSink& memo = Results->DetailsLog();
    // Cleared before the check for a hit, so the messages of an earlier download do not stay when
    // nothing is selected.
    memo.Clear();
    const std::optional<std::size_t> hit = Results->SelectedHit();
    if (!hit) return;
    const int item = RadioGroupNFInMagnet->ItemIndex();
    // Item 0 gives FileOnly and item 1 WithPath; every other value, including -1 for no choice,
    // falls through to AsIs.
    const MagnetName option = item == 0   ? MagnetName::FileOnly
                              : item == 1 ? MagnetName::WithPath
                                          : MagnetName::AsIs;
    DownloadFromDc(Results->Rows(), *hit, option, FromQt(EditPathDC->text()), ShellSeam(), memo);
}

void TFormVorlat::ListBoxFDelFromListClick() {
    Results->DeleteSelected();
}

}  // namespace vorlat
