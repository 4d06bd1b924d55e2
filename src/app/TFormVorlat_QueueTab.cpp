// The queue tab: proxies spread over a download queue, counts, good proxies, and the proxy
// test that fetches pages through every address of the proxy list.
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/LogView.h"
#include "app/LongOperationFrame.h"
#include "app/QtText.h"
#include "app/TFormVorlat.h"
#include "app/WidgetFactory.h"
#include "proxytest/ProxyTestRun.h"
#include "queue/GoodProxies.h"
#include "queue/ProxyIntegration.h"
#include "queue/ProxyList.h"
#include "queue/QueueStatistics.h"
#include "settings/SiteNames.h"

namespace vorlat {

using namespace ui;

// Builds the queue page and carries out its commands. BuildQueueTab fills the widget members first
// and binds the buttons last, because the binding table needs the finished pointers. The handlers
// read paths and options from the fields at the click and pass them, with the log of the tab, to
// the queue and proxy test functions. The integration, the search for good proxies and the proxy
// test hold a LongOperationFrame until they return. The stop button works through the
// StopRequested flag, which is handed to the proxy test run.
void TFormVorlat::BuildQueueTab() {
    TabSheet2 = AddPage(PageControlAll, "TabSheet2",
                        "Интеграция в очередь загрузки ReGet-а списка прокси серверов");
    auto* column = new QVBoxLayout(TabSheet2);

    GBoxFileNameWjr = Group(TabSheet2, "GBoxFileNameWjr",
                            " Выберите имя файла очереди *.wjr (Обычно default.wjr)");
    EditFileNameWjr = Edit(GBoxFileNameWjr, "EditFileNameWjr", QString());
    ButtonGetFileNameWjr = PickButton(GBoxFileNameWjr, "ButtonGetFileNameWjr");
    GBoxFileNameWjr->setLayout(EditRow(EditFileNameWjr, ButtonGetFileNameWjr));
    column->addWidget(GBoxFileNameWjr);

    GBoxFileNameProxy = Group(TabSheet2, "GBoxFileNameProxy",
                              " Выберите имя файла со списками прокси серверов  *.txt (в каждой "
                              "строке должен быть один адрес сервера )");
    EditFileNameProxy = Edit(GBoxFileNameProxy, "EditFileNameProxy", QString());
    ButtonGetFileNameProxy = PickButton(GBoxFileNameProxy, "ButtonGetFileNameProxy");
    GBoxFileNameProxy->setLayout(EditRow(EditFileNameProxy, ButtonGetFileNameProxy));
    column->addWidget(GBoxFileNameProxy);

    GBoxLogInPr = Group(TabSheet2, "GBoxLogInPr", " Log \"интеграции\" ");
    MemoLogInPr = LogIn(GBoxLogInPr, "MemoLogInPr");
    MemoLogInPr->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without a scroll bar the first lines of a long log would vanish without a sign.
    MemoLogInPr->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The log is the one part of the column with a stretch factor, so it alone takes the spare
    // height.
    column->addWidget(GBoxLogInPr, 1);

    PanelControlIn = Panel(TabSheet2, "PanelControlIn");
    ButtonProxiIn = Button(PanelControlIn, "ButtonProxiIn", "Интегрировать");
    ButtonProxyAll = Button(PanelControlIn, "ButtonProxyAll", "Всего прокси");
    ButtonDownloadsAll = Button(PanelControlIn, "ButtonDownloadsAll", "Всего загрузок");
    ButtonStatPZ = Button(PanelControlIn, "ButtonStatPZ", "Отношение загр./прокси");
    ButtonUniqueProxy = Button(PanelControlIn, "ButtonUniqueProxy", "Искл. одинаков. прокси");
    ButtonGoodProxy = Button(PanelControlIn, "ButtonGoodProxy", "Найт.раб.прокси из очереди");
    // Built without a parent; panel->addLayout below attaches it to PanelControlIn, the parent its
    // buttons already have.
    auto* commands = new QGridLayout;
    commands->addWidget(ButtonProxiIn, 0, 0);
    commands->addWidget(ButtonProxyAll, 1, 0);
    commands->addWidget(ButtonDownloadsAll, 2, 0);
    commands->addWidget(ButtonStatPZ, 0, 1);
    commands->addWidget(ButtonUniqueProxy, 1, 1);
    commands->addWidget(ButtonGoodProxy, 2, 1);
    // The empty row 3 soaks up the spare height and keeps the buttons in rows 0 to 2 packed at the
    // top.
    commands->setRowStretch(3, 1);

    GBoxFindGoodProxy =
        Group(PanelControlIn, "GBoxFindGoodProxy", " Тестирование  покси серверов ");
    ButtonFindGoodProxy =
        Button(GBoxFindGoodProxy, "ButtonFindGoodProxy", "Оставить только раб. прокси");
    ButtonStopFP = Button(GBoxFindGoodProxy, "ButtonStopFP", "Stop");
    CBoxTestMySite = Check(GBoxFindGoodProxy, "CBoxTestMySite",
                           QString("Test %1 key").arg(kTestSiteName), false);
    CBoxTestGoogle = Check(GBoxFindGoodProxy, "CBoxTestGoogle", "Test Google", false);
    CBoxTestYandex = Check(GBoxFindGoodProxy, "CBoxTestYandex", "Test Yandex", false);
    CBoxTestURL = Check(GBoxFindGoodProxy, "CBoxTestURL", "Test URL", false);
    LabelTestURL = Label(GBoxFindGoodProxy, "LabelTestURL", "URL");
    EditTestURL = Edit(GBoxFindGoodProxy, "EditTestURL", "EditTestURL");
    LabelKeyURL = Label(GBoxFindGoodProxy, "LabelKeyURL", "Key");
    EditKeyURL = Edit(GBoxFindGoodProxy, "EditKeyURL", "EditKeyURL");
    // How many addresses are tested at the same time; 1 at every start, not stored.
    LabelAtOnce = Label(GBoxFindGoodProxy, "LabelAtOnce", "Одновременно");
    SpinEditAtOnce = new QSpinBox(GBoxFindGoodProxy);
    SpinEditAtOnce->setObjectName("SpinEditAtOnce");
    // Keeps atOnce of a test run between 1 and 64, whatever is typed; a run with 0 addresses at a
    // time cannot be asked for.
    SpinEditAtOnce->setRange(1, 64);
    SpinEditAtOnce->setValue(1);
    auto* test = new QGridLayout(GBoxFindGoodProxy);
    // Spans two of the three columns, 0 and 1, so Stop fits in column 2. The check boxes below
    // follow the same pattern, while the URL and key fields cover columns 1 and 2 beside their
    // labels.
    test->addWidget(ButtonFindGoodProxy, 0, 0, 1, 2);
    test->addWidget(ButtonStopFP, 0, 2);
    test->addWidget(CBoxTestMySite, 1, 0, 1, 2);
    test->addWidget(CBoxTestGoogle, 1, 2);
    test->addWidget(CBoxTestYandex, 2, 0, 1, 2);
    test->addWidget(CBoxTestURL, 2, 2);
    test->addWidget(LabelTestURL, 3, 0);
    test->addWidget(EditTestURL, 3, 1, 1, 2);
    test->addWidget(LabelKeyURL, 4, 0);
    test->addWidget(EditKeyURL, 4, 1, 1, 2);
    test->addWidget(LabelAtOnce, 5, 0, 1, 2);
    test->addWidget(SpinEditAtOnce, 5, 2);
    test->setColumnStretch(1, 1);

    auto* panel = new QHBoxLayout(PanelControlIn);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->addLayout(commands);
    panel->addWidget(GBoxFindGoodProxy, 1);
    column->addWidget(PanelControlIn);

    // Ties each button to its member function. A new command button on this tab needs a line here,
    // or a click on it does nothing.
    BindButtons({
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
    });
}

void TFormVorlat::ButtonGetFileNameWjrClick() {
    ChooseFileInto(SaveDialogWrj, true, *EditFileNameWjr);
}

void TFormVorlat::ButtonGetFileNameProxyClick() {
    ChooseFileInto(SaveDialogUrl, true, *EditFileNameProxy);
}

void TFormVorlat::ButtonProxiInClick() {
    // The frame lives until the handler returns, so it covers the whole integration. It is given
    // the button that started the work.
    LongOperationFrame frame(*this, {ButtonProxiIn});
    IntegrateProxyList(FromQt(EditFileNameWjr->text()), FromQt(EditFileNameProxy->text()),
                       MemoLogInPrLog());
}

void TFormVorlat::ButtonProxyAllClick() {
    LogProxyCount(FromQt(EditFileNameProxy->text()), MemoLogInPrLog());
}

void TFormVorlat::ButtonDownloadsAllClick() {
    LogDownloadCount(FromQt(EditFileNameWjr->text()), MemoLogInPrLog());
}

void TFormVorlat::ButtonStatPZClick() {
    LogDownloadsPerProxy(FromQt(EditFileNameWjr->text()), FromQt(EditFileNameProxy->text()),
                         MemoLogInPrLog());
}

// The argument order differs from the handlers above: proxy list first, queue file second. Both
// texts become a FilePath, so the compiler would not notice a swap.
void TFormVorlat::ButtonUniqueProxyClick() {
    UniqueProxyFile(FilePath(FromQt(EditFileNameProxy->text())),
                    FilePath(FromQt(EditFileNameWjr->text())), MemoLogInPrLog());
}

// Takes the queue file and the work folder; the proxy list field plays no part.
void TFormVorlat::ButtonGoodProxyClick() {
    LongOperationFrame frame(*this, {ButtonGoodProxy});
    FindGoodProxiesInQueue(FromQt(EditFileNameWjr->text()), WorkFolder(), MemoLogInPrLog());
}

// Gathers the settings of the run in setup, then starts the test on the proxy list file. Page
// settings and timeouts come from members of the form. The number of parallel tests is read once,
// so moving the spin box during the run changes nothing until the next start.
void TFormVorlat::ButtonFindGoodProxyClick() {
    LongOperationFrame frame(*this, {ButtonFindGoodProxy});
    ProxyTestRunSetup setup;
    setup.test.pages = ProxyTestPageSettings;
    setup.test.workFolder = WorkFolder();
    setup.test.timeouts = ProxyFetchTimeouts;
    setup.atOnce = SpinEditAtOnce->value();
    // The boxes and fields may change while the run pumps messages; each address reads them.
    setup.readChoice = [this] {
        // Reads widgets, so it has to be called on the GUI thread. It captures only the form
        // pointer and builds a fresh TestChoice at each call.
        TestChoice choice;
        choice.google = CBoxTestGoogle->isChecked();
        choice.yandex = CBoxTestYandex->isChecked();
        choice.maker = CBoxTestMySite->isChecked();
        choice.userPage = CBoxTestURL->isChecked();
        choice.testUrl = FromQt(EditTestURL->text());
        choice.keyUrl = FromQt(EditKeyURL->text());
        return choice;
    };
    RunProxyTest(FromQt(EditFileNameProxy->text()), setup, {MemoLogInPrLog(), StopRequested});
}

// Raises the flag and returns at once, without waiting for the test to end. The click can arrive
// during a run because the run pumps messages. The catalogue load is given the same flag, so it is
// not private to this test.
void TFormVorlat::ButtonStopFPClick() {
    StopRequested = true;
}

}  // namespace vorlat
