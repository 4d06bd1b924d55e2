#include "app/TFormVorlat.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QListView>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>
#include <exception>
#include <new>

#include "app/DesktopShell.h"
#include "app/Dialogs.h"
#include "app/GuiProgressSink.h"
#include "app/MemoLogSink.h"
#include "app/QtText.h"
#include "app/ResultsPanel.h"
#include "app/SiteNames.h"
#include "app/WidgetFactory.h"
#include "settings/Settings.h"

namespace vorlat {

TFormVorlat::TFormVorlat(Dialogs& dialogs, QString exeFolder, QWidget* parent)
    : QMainWindow(parent),
      dialogs_(dialogs),
      exeFolder_(exeFolder.toStdU16String()),
      desktopShell_(std::make_unique<DesktopShell>()),
      shell_(desktopShell_.get()) {
    setObjectName("FormVorlat");
    setWindowTitle(QString("Синхронизация с %1").arg(kLibraryHost));
    setFont(ui::Tahoma(11));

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

    memoLogSink_ = std::make_unique<LogViewSink>(*MemoLog);
    memoLogInPrSink_ = std::make_unique<LogViewSink>(*MemoLogInPr);
    progress_ = std::make_unique<GuiProgressSink>(
        *StatusPanel0, *StatusPanel1,
        std::vector<BufferedLogSink*>{memoLogSink_.get(), memoLogInPrSink_.get(),
                                      &Results->DetailsLog()});
    SetProgressSink(progress_.get());

    PageControlAll->setCurrentWidget(TabSheet3);
    PageControlBibl->setCurrentWidget(TabSheet4);
    resize(std::max(741, minimumSizeHint().width()), 593);

    BindHandlers();
    FormCreate();
}

TFormVorlat::~TFormVorlat() {
    FormDestroy();
    if (CurrentProgressSink() == progress_.get()) SetProgressSink(nullptr);
}

template <class Sender, class Signal>
void TFormVorlat::BindSignal(Sender* sender, Signal signal, Handler handler) {
    connect(sender, signal, this,
            [this, handler] { RunHandler([this, handler] { (this->*handler)(); }); });
}

void TFormVorlat::BindHandlers() {
    const std::pair<QPushButton*, Handler> buttons[] = {
        {ButtonGetDirTTH, &TFormVorlat::ButtonGetDirTTHClick},
        {ButtonGetNameFileZadan, &TFormVorlat::ButtonGetNameFileZadanClick},
        {ButtonGetDirCSV, &TFormVorlat::ButtonGetDirCSVClick},
        {ButtonStart, &TFormVorlat::ButtonStartClick},
        {ButtonStop, &TFormVorlat::ButtonStopClick},
        {ButtonExit, &TFormVorlat::ButtonExitClick},
        {ButtonGetFileNameWjr, &TFormVorlat::ButtonGetFileNameWjrClick},
        {ButtonGetFileNameProxy, &TFormVorlat::ButtonGetFileNameProxyClick},
        {ButtonProxiIn, &TFormVorlat::ButtonProxiInClick},
        {ButtonProxyAll, &TFormVorlat::ButtonProxyAllClick},
        {ButtonDownloadsAll, &TFormVorlat::ButtonDownloadsAllClick},
        {ButtonStatPZ, &TFormVorlat::ButtonStatPZClick},
        {ButtonUniqueProxy, &TFormVorlat::ButtonUniqueProxyClick},
        {ButtonGoodProxy, &TFormVorlat::ButtonGoodProxyClick},
        {ButtonFindGoodProxy, &TFormVorlat::ButtonFindGoodProxyClick},
        {ButtonStopFP, &TFormVorlat::ButtonStopFPClick},
        {ButtonLG, &TFormVorlat::ButtonLGClick},
        {ButtonPR, &TFormVorlat::ButtonPRClick},
        {ButtonLgToPR, &TFormVorlat::ButtonLgToPRClick},
        {ButtonTestFilesYes, &TFormVorlat::ButtonTestFilesYesClick},
        {ButtonTestFilesNo, &TFormVorlat::ButtonTestFilesNoClick},
        {ButtonPoiskInFind, &TFormVorlat::ButtonPoiskInFindClick},
        {ButtonClearRootLG, &TFormVorlat::ButtonClearRootLGClick},
        {ButtonDelRootLG, &TFormVorlat::ButtonDelRootLGClick},
        {ButtonAddRootLG, &TFormVorlat::ButtonAddRootLGClick},
        {ButtonGetHashIndex, &TFormVorlat::ButtonGetHashIndexClick},
        {ButtonFontListBoxFind, &TFormVorlat::ListBoxFSFontClick},
        {ButtonColorListBoxFind, &TFormVorlat::ListBoxFSBackgroundClick},
        {ButtonFontMemoFulN, &TFormVorlat::ButtonFontMemoFulNClick},
        {ButtonColorMemoFulN, &TFormVorlat::ButtonColorMemoFulNClick},
        {ButtonGetMirrorLG, &TFormVorlat::ButtonGetMirrorLGClick},
        {ButtonGetPathDC, &TFormVorlat::ButtonGetPathDCClick},
    };
    for (const auto& [button, handler] : buttons) {
        BindSignal(button, &QPushButton::clicked, handler);
    }

    const std::pair<QAction*, Handler> items[] = {
        {Results->ListBoxFDOpenDoc, &TFormVorlat::ListBoxFDOpenDocClick},
        {Results->ListBoxFDLoadHttp, &TFormVorlat::ListBoxFDLoadHttpClick},
        {Results->ListBoxFDLoadHttpAll, &TFormVorlat::ListBoxFDLoadHttpAllClick},
        {Results->ListBoxFDLoad, &TFormVorlat::ListBoxFDLoadClick},
        {Results->ListBoxFDelFromList, &TFormVorlat::ListBoxFDelFromListClick},
        {Results->ListBoxFSFont, &TFormVorlat::ListBoxFSFontClick},
        {Results->ListBoxFSBackground, &TFormVorlat::ListBoxFSBackgroundClick},
    };
    for (const auto& [item, handler] : items) {
        BindSignal(item, &QAction::triggered, handler);
    }

    // A click, and a change of the current row by mouse or keyboard, show the hit's details.
    QListView* list = Results->ListBoxFind;
    BindSignal(list, &QListView::clicked, &TFormVorlat::ListBoxFindClick);
    BindSignal(list->selectionModel(), &QItemSelectionModel::currentRowChanged,
               &TFormVorlat::ListBoxFindClick);
    // A double click is "Открыть файл": held off with it while the rows are rebuilt.
    connect(list, &QListView::doubleClicked, Results->ListBoxFDOpenDoc, &QAction::trigger);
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

void TFormVorlat::ButtonStopClick() {
    StopRequested = true;
}

void TFormVorlat::ButtonStopFPClick() {
    StopRequested = true;
}

void TFormVorlat::ButtonExitClick() {
    close();
}

}  // namespace vorlat
