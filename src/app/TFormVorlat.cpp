#include "app/TFormVorlat.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QListView>
#include <QPlainTextEdit>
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
#include "app/SiteNames.h"
#include "app/WidgetAppearance.h"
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
    BuildPopupMenu();
    BuildDialogComponents();

    ListBoxFindFont = ResultListsStartFont();
    ApplyAppearance(*ListBoxFind, ListBoxFindFont, ListBoxFindColor);
    MemoFulNFont = MemoFulNStartFont();
    ApplyAppearance(*MemoFulN, MemoFulNFont, MemoFulNColor);

    memoLogSink_ = std::make_unique<LogViewSink>(*MemoLog);
    memoLogInPrSink_ = std::make_unique<LogViewSink>(*MemoLogInPr);
    memoFulNSink_ = std::make_unique<MemoLogSink>(*MemoFulN);
    progress_ = std::make_unique<GuiProgressSink>(
        *StatusPanel0, *StatusPanel1,
        std::vector<BufferedLogSink*>{memoLogSink_.get(), memoLogInPrSink_.get(),
                                      memoFulNSink_.get()});
    SetProgressSink(progress_.get());

    PageControlAll->setCurrentWidget(TabSheet3);
    PageControlBibl->setCurrentWidget(TabSheet4);
    PageControlFind->setCurrentWidget(TabSheet6);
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
        {ListBoxFDOpenDoc, &TFormVorlat::ListBoxFDOpenDocClick},
        {ListBoxFDLoadHttp, &TFormVorlat::ListBoxFDLoadHttpClick},
        {ListBoxFDLoadHttpAll, &TFormVorlat::ListBoxFDLoadHttpAllClick},
        {ListBoxFDLoad, &TFormVorlat::ListBoxFDLoadClick},
        {ListBoxFDelFromList, &TFormVorlat::ListBoxFDelFromListClick},
        {ListBoxFSFont, &TFormVorlat::ListBoxFSFontClick},
        {ListBoxFSBackground, &TFormVorlat::ListBoxFSBackgroundClick},
    };
    for (const auto& [item, handler] : items) {
        BindSignal(item, &QAction::triggered, handler);
    }

    // A click, and a change of the current row by mouse or keyboard, show the hit's details.
    BindSignal(ListBoxFind, &QListView::clicked, &TFormVorlat::ListBoxFindClick);
    BindSignal(ListBoxFind->selectionModel(), &QItemSelectionModel::currentRowChanged,
               &TFormVorlat::ListBoxFindClick);
    BindSignal(ListBoxFind, &QListView::doubleClicked, &TFormVorlat::ListBoxFindDblClick);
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
LogSink& TFormVorlat::MemoFulNLog() {
    return *memoFulNSink_;
}

void TFormVorlat::SetResultListsAppearance(const FontSpec& font, ColorNumber background) {
    ListBoxFindFont = font;
    ListBoxFindColor = background;
    for (QListView* view : {ListBoxFind, ListBoxNameFiles, ListBoxMD5, ListBoxTTH, ListBoxSize}) {
        ApplyAppearance(*view, font, background);
        view->repaint();
    }
}

void TFormVorlat::SetMemoFulNAppearance(const FontSpec& font, ColorNumber background) {
    MemoFulNFont = font;
    MemoFulNColor = background;
    ApplyAppearance(*MemoFulN, font, background);
    MemoFulN->repaint();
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
