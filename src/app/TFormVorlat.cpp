#include "app/TFormVorlat.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>
#include <exception>
#include <new>

#include "app/CollectionTab.h"
#include "app/DesktopShell.h"
#include "app/Dialogs.h"
#include "app/FileDrops.h"
#include "app/GuiProgressSink.h"
#include "app/MemoLogSink.h"
#include "app/QtText.h"
#include "app/ResultsPanel.h"
#include "app/TFormEdit.h"
#include "app/TaskbarProgress.h"
#include "app/WidgetFactory.h"
#include "settings/Settings.h"
#include "settings/SiteNames.h"

namespace vorlat {

using namespace ui;

TFormVorlat::TFormVorlat(Dialogs& dialogs, QString workFolder, QString settingsFolder,
                         QWidget* parent)
    : QMainWindow(parent),
      dialogs_(dialogs),
      workFolder_(FilePath::FromNative(workFolder.toStdU16String())),
      settingsFolder_(settingsFolder.isEmpty()
                          ? workFolder_
                          : FilePath::FromNative(settingsFolder.toStdU16String())),
      desktopShell_(std::make_unique<DesktopShell>()),
      shell_(desktopShell_.get()) {
    setObjectName("FormVorlat");
    setWindowTitle(QString("Синхронизация с %1").arg(kLibraryHost));
    setFont(Tahoma(11));

    PageControlAll = new QTabWidget(this);
    PageControlAll->setObjectName("PageControlAll");
    // Every caption of the main tabs shows: no scroll arrows, and the window opens as wide as
    // the captions need when the system's font is wider than Tahoma.
    PageControlAll->setUsesScrollButtons(false);
    PageControlAll->tabBar()->setElideMode(Qt::ElideNone);
    setCentralWidget(PageControlAll);
    BuildDownloadListTab();
    BuildQueueTab();
    BuildLibraryTab();
    BuildMagnetTab();
    BuildStatusBar();
    BuildDialogComponents();
    AcceptFileDrops();

    memoLogSink_ = std::make_unique<LogViewSink>(*MemoLog);
    memoLogInPrSink_ = std::make_unique<LogViewSink>(*MemoLogInPr);
    taskbar_ = std::make_unique<TaskbarProgress>(*this);
    progress_ = std::make_unique<GuiProgressSink>(
        *StatusPanel0, *StatusPanel1, *ProgressBar,
        std::vector<BufferedLogSink*>{memoLogSink_.get(), memoLogInPrSink_.get(),
                                      &Results->DetailsLog(), &TabSheet12->AuditLog()},
        taskbar_.get());
    SetProgressSink(progress_.get());

    PageControlAll->setCurrentWidget(TabSheet3);
    PageControlBibl->setCurrentWidget(TabSheet4);
    resize(std::max(741, minimumSizeHint().width()), 593);

    FormEdit = new TFormEdit(this);
    FormCreate();
}

TFormVorlat::~TFormVorlat() {
    FormDestroy();
    if (CurrentProgressSink() == progress_.get()) SetProgressSink(nullptr);
}

void TFormVorlat::BindButtons(std::initializer_list<std::pair<QPushButton*, Handler>> buttons) {
    for (const auto& [button, handler] : buttons) {
        BindSignal(button, &QPushButton::clicked, handler);
    }
}

void TFormVorlat::RunHandler(const std::function<void()>& handler) {
    // What the command logged before it failed is shown behind the error box.
    try {
        handler();
    } catch (const std::bad_alloc&) {
        // What the command held is released by now, so the box and the log can be shown.
        FlushOutput();
        dialogs_.ShowError(QStringLiteral("Out of memory"));
    } catch (const std::exception& error) {
        FlushOutput();
        dialogs_.ShowError(ToQt(error.what()));
    } catch (...) {
        FlushOutput();
        dialogs_.ShowError(QStringLiteral("Unknown error"));
    }
    FlushOutput();
}

void TFormVorlat::FlushOutput() {
    progress_->Flush();
}

LogSink& TFormVorlat::MemoLogLog() {
    return *memoLogSink_;
}

LogSink& TFormVorlat::MemoLogInPrLog() {
    return *memoLogInPrSink_;
}

void TFormVorlat::BuildStatusBar() {
    statusBar()->setObjectName("StatusBar");
    StatusPanel0 = Label(statusBar(), "StatusPanel0", QString());
    StatusPanel0->setFixedWidth(100);
    StatusPanel1 = Label(statusBar(), "StatusPanel1", QString());
    StatusPanel1->setMinimumWidth(50);
    statusBar()->addWidget(StatusPanel0);
    statusBar()->addWidget(StatusPanel1, 1);
    // Beside the texts, never in their place; shown only while a known total is worked through.
    ProgressBar = new QProgressBar(statusBar());
    ProgressBar->setObjectName("ProgressBar");
    ProgressBar->setRange(0, 1000);
    ProgressBar->setFixedWidth(220);
    ProgressBar->hide();
    statusBar()->addPermanentWidget(ProgressBar);
}

void TFormVorlat::AcceptFileDrops() {
    const auto into = [](QLineEdit* edit) {
        return [edit](const QStringList& paths) { edit->setText(paths.front()); };
    };
    for (QLineEdit* edit :
         {EditDumpFile, EditFileNameWjr, EditFileNameProxy, EditPathDC, EditNameFileZadan})
        new FileDropFilter(*edit, DropKind::File, into(edit));
    // The share may be a client's database folder as well as a file.
    new FileDropFilter(*EditHashIndex, DropKind::FileOrFolder, into(EditHashIndex));
    for (QLineEdit* edit : {EditDirCSV, EditDirTTH})
        new FileDropFilter(*edit, DropKind::Folder, into(edit));
    new FileDropFilter(*ListBoxRootLG, DropKind::Folders,
                       [this](const QStringList& paths) { ListBoxRootLG->addItems(paths); });
    // Elsewhere on the first tab a dump names the one to import; the tab's other edits still
    // take dropped text as edits do.
    new FileDropFilter(*TabSheet1, DropKind::Dump, into(EditDumpFile));
    for (QLineEdit* edit : {EditExt, EditURL})
        new FileDropFilter(*edit, DropKind::Dump, into(EditDumpFile),
                           FileDropFilter::Text::ToTarget);
}

void TFormVorlat::BuildDialogComponents() {
    const QString txtFilter = "*.txt (*.txt);;*.* (*)";
    SaveDialogUrl = {QString(), txtFilter, "txt", QString()};
    SaveDialogWrj = {QString(), "*.wjr (*.wjr);;*.* (*)", "wjr", QString()};
    OpenDialogDump = {QString(),
                      "libgen.rar (libgen.rar);;libgen_compact.rar (libgen_compact.rar);;"
                      "fiction.rar (fiction.rar);;*.sql (*.sql);;*.7z (*.7z);;*.zip (*.zip);;"
                      "*.gz (*.gz);;*.* (*)",
                      QString(), QString()};
    // Every client's share data: DC++'s family keeps HashIndex.xml, FlylinkDC++ and ncdc an
    // SQLite database, AirDC++ a LevelDB folder (picked by its CURRENT file), any a file list.
    OpenDialogHashIndex = {QString(),
                           "*.xml (*.xml);;HashIndex.xml (HashIndex.xml);;"
                           "FlylinkDC.sqlite (FlylinkDC.sqlite);;db.sqlite3 (db.sqlite3);;"
                           "FileIndex (CURRENT);;"
                           "files.xml.bz2 (files.xml.bz2 files.xml.bz2.bak files.xml);;*.* (*)",
                           "xml", QString()};
    OpenDialogPathDC = {"Укажите где у вас находится StrongDC.exe ", "*.exe (*.exe);;*.* (*)",
                        "exe", QString()};
    FontDialog = Tahoma(11);
}

std::optional<QString> TFormVorlat::ChooseFolder(const QString& prompt, const QString& start) {
    // The chooser starts at a folder only when it exists.
    const bool exists = !start.isEmpty() && QDir(start).exists();
    return dialogs_.ChooseFolder(this, prompt, exists ? start : QString());
}

void TFormVorlat::ChooseFolderInto(QLineEdit& edit) {
    if (auto chosen = ChooseFolder(QStringLiteral(" Выбор папки "), edit.text())) {
        edit.setText(*chosen);
    }
}

void TFormVorlat::ChooseFileInto(FileDialogSpec& dialog, bool save, QLineEdit& edit) {
    const auto chosen = save ? dialogs_.SaveFile(this, dialog.title, dialog.filter,
                                                 dialog.defaultExt, dialog.fileName)
                             : dialogs_.OpenFile(this, dialog.title, dialog.filter,
                                                 dialog.defaultExt, dialog.fileName);
    if (!chosen) return;
    dialog.fileName = *chosen;
    edit.setText(*chosen);
}

}  // namespace vorlat
