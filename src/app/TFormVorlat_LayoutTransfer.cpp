// Controls of the download list tab and the queue tab.
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/LogView.h"
#include "app/SiteNames.h"
#include "app/TFormVorlat.h"
#include "app/WidgetFactory.h"

namespace vorlat {

using namespace ui;

// Builds the download list page and the queue page: each builder makes a page, adds it to
// PageControlAll and stacks group boxes in a column from top to bottom. The widgets go into
// members of the form, so that handlers can read the fields and write to the logs later. Parents
// are created before children, and the widgets of a row exist before EditRow joins them. No signal
// is connected in either builder. PageControlAll must exist before they run, and the order of the
// two calls sets the order of the tabs.
void TFormVorlat::BuildDownloadListTab() {
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName("TabSheet1");
    // The page is created without a parent; addTab gives it one, and from then on the tab widget
    // owns it with everything built inside.
    PageControlAll->addTab(TabSheet1, "Создание списока загрузки (плоский текст URL *.txt)");
    auto* tabLayout = new QVBoxLayout(TabSheet1);
    GroupBox1 = Group(TabSheet1, "GroupBox1", QString());
    tabLayout->addWidget(GroupBox1);
    auto* column = new QVBoxLayout(GroupBox1);
    column->setSpacing(2);

    GroupBoxLoadFromTTH = Group(GroupBox1, "GroupBoxLoadFromTTH",
                                " Папка с файлами *.* где есь хэши TTH скачанных файлов");
    EditDirTTH = Edit(GroupBoxLoadFromTTH, "EditDirTTH", "EditDirTTH");
    ButtonGetDirTTH = PickButton(GroupBoxLoadFromTTH, "ButtonGetDirTTH");
    // EditRow hands back a layout, and setLayout makes the group box its owner. A widget takes one
    // layout, so the group must have none before this call.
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
    GroupBoxNameFileZadan->setLayout(EditRow(EditNameFileZadan, ButtonGetNameFileZadan));
    column->addWidget(GroupBoxNameFileZadan);

    GroupBoxURL = Group(GroupBox1, "GroupBoxURL", "URL");
    EditURL = Edit(GroupBoxURL, "EditURL", kLibraryDownloadAddress);
    GroupBoxURL->setLayout(EditRow(EditURL));
    column->addWidget(GroupBoxURL);

    GroupBoxLoadFromCSV = Group(GroupBox1, "GroupBoxLoadFromCSV",
                                QString(" Папка с файлами *.CSV (%1)").arg(kCatalogIndexAddress));
    EditDirCSV = Edit(GroupBoxLoadFromCSV, "EditDirCSV", "EditDirCSV");
    ButtonGetDirCSV = PickButton(GroupBoxLoadFromCSV, "ButtonGetDirCSV");
    // Both boxes are read when LoadCatalog runs, not when they are clicked, so a change counts
    // from the next load on.
    CBoxUtf8ToAnsi = Check(GroupBoxLoadFromCSV, "CBoxUtf8ToAnsi", "Utf8ToAnsi", true);
    CkBoxFilename = Check(GroupBoxLoadFromCSV, "CkBoxFilename", "Не пустой Filename", true);
    {
        // The row is kept in a variable because two check boxes are appended after the picker
        // button; the other groups use the result of EditRow directly.
        QHBoxLayout* row = EditRow(EditDirCSV, ButtonGetDirCSV);
        row->addWidget(CBoxUtf8ToAnsi);
        row->addWidget(CkBoxFilename);
        GroupBoxLoadFromCSV->setLayout(row);
    }
    column->addWidget(GroupBoxLoadFromCSV);

    GroupBoxLog = Group(GroupBox1, "GroupBoxLog", "Log");
    MemoLog = new LogView(GroupBoxLog);
    MemoLog->setObjectName("MemoLog");
    MemoLog->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoLog->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    (new QVBoxLayout(GroupBoxLog))->addWidget(MemoLog);
    // Stretch 1 against the default 0 of the other groups gives the log the spare height when the
    // window grows.
    column->addWidget(GroupBoxLog, 1);

    PanelControl = Panel(GroupBox1, "PanelControl");
    ButtonStart = Button(PanelControl, "ButtonStart", "Создать список загружаемых файлов! Start");
    ButtonStop = Button(PanelControl, "ButtonStop", "Stop");
    ButtonExit = Button(PanelControl, "ButtonExit", "Выход");
    auto* buttons = new QHBoxLayout(PanelControl);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(ButtonStart);
    buttons->addWidget(ButtonStop);
    // The stretch takes the free width, which keeps ButtonExit at the right edge, away from Start
    // and Stop.
    buttons->addStretch(1);
    buttons->addWidget(ButtonExit);
    column->addWidget(PanelControl);
}

// Stacks the two file fields, the log and the command panel. The panel holds the queue commands on
// the left and the proxy test on the right.
void TFormVorlat::BuildQueueTab() {
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName("TabSheet2");
    PageControlAll->addTab(TabSheet2,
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
    MemoLogInPr = new LogView(GBoxLogInPr);
    MemoLogInPr->setObjectName("MemoLogInPr");
    MemoLogInPr->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without a scroll bar the first lines of a long log would vanish without a sign.
    MemoLogInPr->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    (new QVBoxLayout(GBoxLogInPr))->addWidget(MemoLogInPr);
    column->addWidget(GBoxLogInPr, 1);

    PanelControlIn = Panel(TabSheet2, "PanelControlIn");
    ButtonProxiIn = Button(PanelControlIn, "ButtonProxiIn", "Интегрировать");
    ButtonProxyAll = Button(PanelControlIn, "ButtonProxyAll", "Всего прокси");
    ButtonDownloadsAll = Button(PanelControlIn, "ButtonDownloadsAll", "Всего загрузок");
    ButtonStatPZ = Button(PanelControlIn, "ButtonStatPZ", "Отношение загр./прокси");
    ButtonUniqueProxy = Button(PanelControlIn, "ButtonUniqueProxy", "Искл. одинаков. прокси");
    ButtonGoodProxy = Button(PanelControlIn, "ButtonGoodProxy", "Найт.раб.прокси из очереди");
    // This grid has no parent yet. Its buttons already belong to PanelControlIn, and the grid
    // joins the layout of that panel through addLayout further down.
    auto* commands = new QGridLayout;
    commands->addWidget(ButtonProxiIn, 0, 0);
    commands->addWidget(ButtonProxyAll, 1, 0);
    commands->addWidget(ButtonDownloadsAll, 2, 0);
    commands->addWidget(ButtonStatPZ, 0, 1);
    commands->addWidget(ButtonUniqueProxy, 1, 1);
    commands->addWidget(ButtonGoodProxy, 2, 1);
    // Row 3 holds no widget and takes the spare height, so the three rows of buttons stay together
    // at the top beside the test group.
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
    // A new spin box covers 0 to 99 and stands at 0; this range lifts it to 1, so the number of
    // parallel tests is never 0 and never above 64.
    SpinEditAtOnce->setRange(1, 64);
    SpinEditAtOnce->setValue(1);
    auto* test = new QGridLayout(GBoxFindGoodProxy);
    // The grid has three columns, and the last two numbers are row span and column span. This
    // button covers columns 0 and 1 and leaves column 2 to Stop; the address and key fields start
    // in column 1 and cover columns 1 and 2.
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
    // Column 1 alone stretches, so the labels in column 0 stay narrow and extra width goes to the
    // input fields.
    test->setColumnStretch(1, 1);

    auto* panel = new QHBoxLayout(PanelControlIn);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->addLayout(commands);
    // Stretch 1 gives the extra width to the test group; the command grid keeps the width its
    // buttons need.
    panel->addWidget(GBoxFindGoodProxy, 1);
    column->addWidget(PanelControlIn);
}

}  // namespace vorlat
