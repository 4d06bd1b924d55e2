// The download list tab: the catalogue and hash folders, the list file and its command.
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/CollectionTab.h"
#include "app/LogView.h"
#include "app/LongOperationFrame.h"
#include "app/QtText.h"
#include "app/ResultsPanel.h"
#include "app/TFormVorlat.h"
#include "app/WidgetFactory.h"
#include "catalog/DownloadListBuilder.h"
#include "dump/ImportDump.h"
#include "settings/SiteNames.h"

namespace vorlat {

using namespace ui;

// Builds the first tab and serves its buttons. Paths typed or chosen through the dialogs stay in
// the edits until one of the two long commands copies them into an options struct at its start.
// The import writes the CSV folder that the list command reads, so each of the two names the
// other's button in its LongOperationFrame. Both are given the MemoLog sink and StopRequested,
// which the Stop button raises. They also reach into Results and TabSheet12, so those have to be
// built before a command runs.
void TFormVorlat::BuildDownloadListTab() {
    TabSheet1 =
        AddPage(PageControlAll, "TabSheet1", "Создание списока загрузки (плоский текст URL *.txt)");
    auto* tabLayout = new QVBoxLayout(TabSheet1);
    GroupBox1 = Group(TabSheet1, "GroupBox1", QString());
    tabLayout->addWidget(GroupBox1);
    auto* column = new QVBoxLayout(GroupBox1);
    column->setSpacing(2);

    GroupBoxLoadFromTTH = Group(GroupBox1, "GroupBoxLoadFromTTH",
                                " Папка с файлами *.* где есь хэши TTH скачанных файлов");
    EditDirTTH = Edit(GroupBoxLoadFromTTH, "EditDirTTH", "EditDirTTH");
    ButtonGetDirTTH = PickButton(GroupBoxLoadFromTTH, "ButtonGetDirTTH");
    GroupBoxLoadFromTTH->setLayout(EditRow(EditDirTTH, ButtonGetDirTTH));
    column->addWidget(GroupBoxLoadFromTTH);

    GroupBoxExt = Group(GroupBox1, "GroupBoxExt",
                        " Укажи через ; расширения загружаемых файлов например: pdf;djvu;chm; . "
                        "Пустое поле - все файлы. ");
    EditExt = Edit(GroupBoxExt, "EditExt", QString());
    GroupBoxExt->setLayout(EditRow(EditExt));
    column->addWidget(GroupBoxExt);

    GroupBoxNameFileZadan = Group(GroupBox1, "GroupBoxNameFileZadan",
                                  " Выберите имя *.txt куда запишем задание на скачивание файлов");
    EditNameFileZadan = Edit(GroupBoxNameFileZadan, "EditNameFileZadan", QString());
    ButtonGetNameFileZadan = PickButton(GroupBoxNameFileZadan, "ButtonGetNameFileZadan");
    CkBoxAria2 =
        Check(GroupBoxNameFileZadan, "CkBoxAria2", "для aria2: out= и checksum=md5=", false);
    {
        // The row gets its extra check box first and is then installed with setLayout, which makes
        // the group box its owner. The widgets are already children of the group box, so the
        // layout only places them.
        QHBoxLayout* row = EditRow(EditNameFileZadan, ButtonGetNameFileZadan);
        row->addWidget(CkBoxAria2);
        GroupBoxNameFileZadan->setLayout(row);
    }
    column->addWidget(GroupBoxNameFileZadan);

    GroupBoxURL = Group(GroupBox1, "GroupBoxURL", "URL");
    EditURL = Edit(GroupBoxURL, "EditURL", kLibraryDownloadAddress);
    GroupBoxURL->setLayout(EditRow(EditURL));
    column->addWidget(GroupBoxURL);

    GroupBoxLoadFromCSV = Group(GroupBox1, "GroupBoxLoadFromCSV",
                                QString(" Папка с файлами *.CSV (%1)").arg(kCatalogIndexAddress));
    EditDirCSV = Edit(GroupBoxLoadFromCSV, "EditDirCSV", "EditDirCSV");
    ButtonGetDirCSV = PickButton(GroupBoxLoadFromCSV, "ButtonGetDirCSV");
    CBoxUtf8ToAnsi = Check(GroupBoxLoadFromCSV, "CBoxUtf8ToAnsi", "Utf8ToAnsi", true);
    CkBoxFilename = Check(GroupBoxLoadFromCSV, "CkBoxFilename", "Не пустой Filename", true);
    {
        QHBoxLayout* row = EditRow(EditDirCSV, ButtonGetDirCSV);
        row->addWidget(CBoxUtf8ToAnsi);
        row->addWidget(CkBoxFilename);
        GroupBoxLoadFromCSV->setLayout(row);
    }
    column->addWidget(GroupBoxLoadFromCSV);

    GroupBoxDump = Group(GroupBox1, "GroupBoxDump",
                         " Дамп базы Library Genesis (libgen.rar, libgen_compact.rar, fiction.rar, "
                         "*.sql, *.7z, *.zip, *.gz) ");
    EditDumpFile = Edit(GroupBoxDump, "EditDumpFile", QString());
    ButtonGetDumpFile = PickButton(GroupBoxDump, "ButtonGetDumpFile");
    ButtonImportDump = Button(GroupBoxDump, "ButtonImportDump", "Импорт в папку CSV");
    {
        QHBoxLayout* row = EditRow(EditDumpFile, ButtonGetDumpFile);
        row->addWidget(ButtonImportDump);
        GroupBoxDump->setLayout(row);
    }
    column->addWidget(GroupBoxDump);

    GroupBoxLog = Group(GroupBox1, "GroupBoxLog", "Log");
    MemoLog = LogIn(GroupBoxLog, "MemoLog");
    MemoLog->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoLog->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Stretch 1 against 0 for the other groups: the log takes the spare height when the window
    // grows, and the edit rows keep theirs.
    column->addWidget(GroupBoxLog, 1);

    PanelControl = Panel(GroupBox1, "PanelControl");
    ButtonStart = Button(PanelControl, "ButtonStart", "Создать список загружаемых файлов! Start");
    ButtonStop = Button(PanelControl, "ButtonStop", "Stop");
    ButtonExit = Button(PanelControl, "ButtonExit", "Выход");
    // Constructed on the panel, the layout installs itself, so no setLayout follows as it does for
    // the rows from EditRow.
    auto* buttons = new QHBoxLayout(PanelControl);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(ButtonStart);
    buttons->addWidget(ButtonStop);
    buttons->addStretch(1);
    buttons->addWidget(ButtonExit);
    column->addWidget(PanelControl);

    // The table copies the button pointers as they are now. They start as nullptr in the header,
    // so a button added to the tab has to be created above this call.
    BindButtons({
        {ButtonGetDirTTH, &TFormVorlat::ButtonGetDirTTHClick},
        {ButtonGetNameFileZadan, &TFormVorlat::ButtonGetNameFileZadanClick},
        {ButtonGetDirCSV, &TFormVorlat::ButtonGetDirCSVClick},
        {ButtonGetDumpFile, &TFormVorlat::ButtonGetDumpFileClick},
        {ButtonImportDump, &TFormVorlat::ButtonImportDumpClick},
        {ButtonStart, &TFormVorlat::ButtonStartClick},
        {ButtonStop, &TFormVorlat::ButtonStopClick},
        {ButtonExit, &TFormVorlat::ButtonExitClick},
    });
}

void TFormVorlat::ButtonGetDirTTHClick() {
    ChooseFolderInto(*EditDirTTH);
}

void TFormVorlat::ButtonGetDirCSVClick() {
    ChooseFolderInto(*EditDirCSV);
}

// The false asks for an open dialog, as the dump must already exist; the list file below passes
// true for a save dialog. OpenDialogDump keeps the name chosen last.
void TFormVorlat::ButtonGetDumpFileClick() {
    ChooseFileInto(OpenDialogDump, false, *EditDumpFile);
}

// Imports the dump into the CSV folder and then drops what was loaded from that folder before. The
// catalogue is not reloaded here but left empty for the next command that needs it.
void TFormVorlat::ButtonImportDumpClick() {
    // The catalogue folder changes under the import: the download list, which reads it, and the
    // search commands, which load it, wait until it is done.
    LongOperationFrame frame(*this, {ButtonImportDump, ButtonStart});
    // Like the frame, this scope lasts to the end of the method, so the search commands are still
    // held while the rows and the catalogue are cleared below, and are released on the early
    // return too.
    ResultsPanel::BusyScope busy(*Results, SearchCommands());
    DumpImportOptions options;
    options.dump = FilePath(FromQt(EditDumpFile->text()));
    options.csvFolder = FilePath(FromQt(EditDirCSV->text()));
    // The log is emptied before the import starts, so what it shows afterwards belongs to this
    // run.
    MemoLogLog().Clear();
    // On false the method leaves before the clearing, so the rows on screen and the catalogue they
    // point into both stay.
    if (!ImportDump(options, {MemoLogLog(), StopRequested})) return;
    // The folder holds another catalogue now: the next search loads it. The rows point into the
    // old one, so they go with it.
    Results->ClearRows();
    // Has to come after ClearRows: in the other order the rows would for a moment point to entries
    // that no longer exist.
    catalog_.Clear();
}

void TFormVorlat::ButtonGetNameFileZadanClick() {
    ChooseFileInto(SaveDialogUrl, true, *EditNameFileZadan);
}

// Besides its own button it holds the import, which would change the CSV folder while it is being
// read. AuditCommand is called on TabSheet12, so the collection tab must exist by the first click.
void TFormVorlat::ButtonStartClick() {
    // The collection audit writes a hash file this command reads.
    LongOperationFrame frame(*this, {ButtonStart, ButtonImportDump, TabSheet12->AuditCommand()});
    DownloadListOptions options;
    options.csvFolder = FromQt(EditDirCSV->text());
    options.utf8ToAnsi = CBoxUtf8ToAnsi->isChecked();
    // The text is passed on unsplit: "pdf;djvu;chm" arrives as one string, and an empty edit as an
    // empty one, which the group's caption defines as all files.
    options.extensions = FromQt(EditExt->text());
    options.requireFilename = CkBoxFilename->isChecked();
    options.tthFolder = FromQt(EditDirTTH->text());
    options.url = FromQt(EditURL->text());
    options.outputPath = FromQt(EditNameFileZadan->text());
    options.aria2Options = CkBoxAria2->isChecked();
    BuildDownloadList(options, {MemoLogLog(), StopRequested});
}

// Only raises the flag; the running operation ends when it next looks at it. The flag stays true
// afterwards, which is why an operation that honours it has to clear it at its start.
void TFormVorlat::ButtonStopClick() {
    StopRequested = true;
}

// Goes through Qt's close event, as the window's own close button does. The settings are written
// by FormDestroy, at the latest from the destructor.
void TFormVorlat::ButtonExitClick() {
    close();
}

}  // namespace vorlat
