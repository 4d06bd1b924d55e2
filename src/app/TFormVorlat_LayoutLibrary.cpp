// Controls of the library tab: the search page with its five result views, and the settings page.
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/ResultListModel.h"
#include "app/SiteNames.h"
#include "app/TFormVorlat.h"
#include "app/WidgetFactory.h"

namespace vorlat {

using namespace ui;

namespace {

QWidget* AddPage(QTabWidget* tabs, const char* name, const QString& caption) {
    auto* page = new QWidget;
    page->setObjectName(name);
    tabs->addTab(page, caption);
    return page;
}

QListView* ResultView(QWidget* parent, const char* name, ResultListModel* model,
                      ResultColumn column) {
    auto* view = new QListView(parent);
    view->setObjectName(name);
    view->setModel(model);
    view->setModelColumn(column);
    // Millions of rows: one row height for all, no per-row measuring.
    view->setUniformItemSizes(true);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    return view;
}

// A result tab that holds only its view.
QListView* ResultPage(QTabWidget* tabs, const char* pageName, const QString& caption,
                      const char* viewName, ResultListModel* model, ResultColumn column) {
    QWidget* page = AddPage(tabs, pageName, caption);
    QListView* view = ResultView(page, viewName, model, column);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    return view;
}

}  // namespace

void TFormVorlat::BuildLibraryTab() {
    TabSheet3 = AddPage(PageControlAll, "TabSheet3", "Библиотеки");
    PageControlBibl = new QTabWidget(TabSheet3);
    PageControlBibl->setObjectName("PageControlBibl");
    auto* layout = new QVBoxLayout(TabSheet3);
    layout->addWidget(PageControlBibl);
    BuildSearchTab();
    BuildSearchSettingsTab();
}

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
        buttons->addStretch(1);
        group->addLayout(buttons);
    }
    column->addWidget(GroupBoxPoisk);

    PageControlFind = new QTabWidget(TabSheet4);
    PageControlFind->setObjectName("PageControlFind");
    column->addWidget(PageControlFind, 1);
    ResultLists = new ResultListModel(Lg, this);
    ResultLists->setObjectName("ResultLists");

    TabSheet6 = AddPage(PageControlFind, "TabSheet6", "Авторы+Названия");
    Splitter1 = new QSplitter(Qt::Vertical, TabSheet6);
    Splitter1->setObjectName("Splitter1");
    Splitter1->setChildrenCollapsible(false);
    ListBoxFind = ResultView(Splitter1, "ListBoxFind", ResultLists, kColumnFind);
    GroupBox2 = Group(Splitter1, "GroupBox2", "  Информация ");
    MemoFulN = Memo(GroupBox2, "MemoFulN");
    MemoFulN->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    (new QVBoxLayout(GroupBox2))->addWidget(MemoFulN);
    Splitter1->addWidget(ListBoxFind);
    Splitter1->addWidget(GroupBox2);
    Splitter1->setStretchFactor(0, 3);
    Splitter1->setStretchFactor(1, 1);
    {
        auto* page = new QVBoxLayout(TabSheet6);
        page->setContentsMargins(0, 0, 0, 0);
        page->addWidget(Splitter1);
    }

    ListBoxNameFiles = ResultPage(PageControlFind, "TabSheet7", "Файлы", "ListBoxNameFiles",
                                  ResultLists, kColumnNameFiles);
    ListBoxMD5 =
        ResultPage(PageControlFind, "TabSheet8", "MD5", "ListBoxMD5", ResultLists, kColumnMD5);
    ListBoxTTH =
        ResultPage(PageControlFind, "TabSheet9", "TTH", "ListBoxTTH", ResultLists, kColumnTTH);
    ListBoxSize =
        ResultPage(PageControlFind, "TabSheet10", "Size", "ListBoxSize", ResultLists, kColumnSize);
    TabSheet7 = ListBoxNameFiles->parentWidget();
    TabSheet8 = ListBoxMD5->parentWidget();
    TabSheet9 = ListBoxTTH->parentWidget();
    TabSheet10 = ListBoxSize->parentWidget();
}

void TFormVorlat::BuildSearchSettingsTab() {
    TabSheet5 = AddPage(PageControlBibl, "TabSheet5", "Настройки");
    auto* column = new QVBoxLayout(TabSheet5);

    GBoxRootLG = Group(TabSheet5, "GBoxRootLG",
                       " Корневые папки Library Genesis (тестируются по очереди, пока файл не "
                       "будет найден) ");
    ListBoxRootLG = new QListWidget(GBoxRootLG);
    ListBoxRootLG->setObjectName("ListBoxRootLG");
    PanelRootLG = Panel(GBoxRootLG, "PanelRootLG");
    ButtonClearRootLG = Button(PanelRootLG, "ButtonClearRootLG", "Очистить");
    ButtonDelRootLG = Button(PanelRootLG, "ButtonDelRootLG", "Удалить");
    ButtonAddRootLG = Button(PanelRootLG, "ButtonAddRootLG", "Добавить");
    {
        auto* panel = new QVBoxLayout(PanelRootLG);
        panel->setContentsMargins(0, 0, 0, 0);
        panel->addWidget(ButtonClearRootLG);
        panel->addWidget(ButtonDelRootLG);
        panel->addWidget(ButtonAddRootLG);
        panel->addStretch(1);
        auto* group = new QHBoxLayout(GBoxRootLG);
        group->addWidget(ListBoxRootLG, 1);
        group->addWidget(PanelRootLG);
    }
    column->addWidget(GBoxRootLG, 1);

    GroupBoxHashIndex =
        Group(TabSheet5, "GroupBoxHashIndex",
              " Файл HashIndex.xml (Здесь пиринговый клиент хранит хэш и имя расшаренного "
              "файла) ");
    EditHashIndex = Edit(GroupBoxHashIndex, "EditHashIndex", "EditHashIndex");
    ButtonGetHashIndex = PickButton(GroupBoxHashIndex, "ButtonGetHashIndex");
    GroupBoxHashIndex->setLayout(EditRow(EditHashIndex, ButtonGetHashIndex));
    column->addWidget(GroupBoxHashIndex);

    GroupBoxViz = Group(TabSheet5, "GroupBoxViz", " Шрифты, цвет фона");
    ButtonFontListBoxFind =
        Button(GroupBoxViz, "ButtonFontListBoxFind", "Шрифт окна \"Название+Автор\"");
    ButtonColorListBoxFind =
        Button(GroupBoxViz, "ButtonColorListBoxFind", "Цвет окна \"Название+Автор\"");
    ButtonFontMemoFulN = Button(GroupBoxViz, "ButtonFontMemoFulN", "Шрифт окна \" Информация\"");
    ButtonColorMemoFulN = Button(GroupBoxViz, "ButtonColorMemoFulN", "Цвет окна \" Информация\"");
    {
        auto* grid = new QGridLayout(GroupBoxViz);
        grid->addWidget(ButtonFontListBoxFind, 0, 0);
        grid->addWidget(ButtonColorListBoxFind, 0, 1);
        grid->addWidget(ButtonFontMemoFulN, 1, 0);
        grid->addWidget(ButtonColorMemoFulN, 1, 1);
    }
    column->addWidget(GroupBoxViz);

    GroupBoxMirrorLG = Group(TabSheet5, "GroupBoxMirrorLG",
                             QString(" Сервера для скачки файлов  Library Genesis например: %1")
                                 .arg(kLibraryDownloadAddress));
    CBoxMirrorLG = new QComboBox(GroupBoxMirrorLG);
    CBoxMirrorLG->setObjectName("CBoxMirrorLG");
    CBoxMirrorLG->setEditable(true);
    CBoxMirrorLG->setInsertPolicy(QComboBox::NoInsert);
    CBoxMirrorLG->setEditText("CBoxMirrorLG");
    ButtonGetMirrorLG = PickButton(GroupBoxMirrorLG, "ButtonGetMirrorLG");
    {
        auto* row = new QHBoxLayout(GroupBoxMirrorLG);
        row->addWidget(CBoxMirrorLG, 1);
        row->addWidget(ButtonGetMirrorLG);
    }
    column->addWidget(GroupBoxMirrorLG);
}

}  // namespace vorlat
