// Controls of the library tab: the search page with its five result views, and the settings page.
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/ResultsPanel.h"
#include "app/SiteNames.h"
#include "app/TFormVorlat.h"
#include "app/WidgetFactory.h"

namespace vorlat {

using namespace ui;

// Builds the library tab as a second tab widget inside the main one, with a search page and a
// settings page. The outer method creates PageControlBibl first, because both page builders add
// themselves to it, and their call order is the order of the tabs. Widgets are created as children
// of their group boxes or panels, and layouts only place them, so Qt's parent ownership frees them
// with the window. No signals are connected here. The members set here are used by the other
// handlers: the import, for one, clears Results.
void TFormVorlat::BuildLibraryTab() {
    TabSheet3 = AddPage(PageControlAll, "TabSheet3", "Библиотеки");
    PageControlBibl = new QTabWidget(TabSheet3);
    PageControlBibl->setObjectName("PageControlBibl");
    auto* layout = new QVBoxLayout(TabSheet3);
    layout->addWidget(PageControlBibl);
    BuildSearchTab();
    BuildSearchSettingsTab();
}

// Stacks the search box over the results. The box keeps its natural height, and Results, added
// with stretch 1, gets the rest of the page.
void TFormVorlat::BuildSearchTab() {
    TabSheet4 = AddPage(PageControlBibl, "TabSheet4", "Поиск");
    auto* column = new QVBoxLayout(TabSheet4);

    GroupBoxPoisk = Group(TabSheet4, "GroupBoxPoisk", "Поисковое выражение");
    EditPoisk = Edit(GroupBoxPoisk, "EditPoisk", QString());
    EditPoisk->setFont(Tahoma(12));
    ButtonLG = Button(GroupBoxPoisk, "ButtonLG", "в Library Genesis");
    ButtonPR = Button(GroupBoxPoisk, "ButtonPR", "В файлах шары DC киента");
    ButtonLgToPR = Button(GroupBoxPoisk, "ButtonLgToPR", "+");
    // The caption is a bare "+", so the tool tip is the only place where the user learns what the
    // button does.
    ButtonLgToPR->setToolTip(
        "Заменим ссылкина файлы из репозитария на ссылки из шары пирингового клиента");
    ButtonLgToPR->setFixedWidth(32);
    ButtonTestFilesYes = Button(GroupBoxPoisk, "ButtonTestFilesYes", "только с файлами");
    ButtonTestFilesNo = Button(GroupBoxPoisk, "ButtonTestFilesNo", "без файлов");
    ButtonPoiskInFind = Button(GroupBoxPoisk, "ButtonPoiskInFind", "Поиск в найденном");
    {
        auto* group = new QVBoxLayout(GroupBoxPoisk);
        group->addWidget(EditPoisk);
        // Created without a parent; addLayout below makes it a child of the group's layout. The
        // order in the loop's list is the order on screen, from left to right.
        auto* buttons = new QHBoxLayout;
        for (QPushButton* button : {ButtonLG, ButtonPR, ButtonLgToPR, ButtonTestFilesYes,
                                    ButtonTestFilesNo, ButtonPoiskInFind}) {
            buttons->addWidget(button);
        }
        // The stretch takes the spare width, so the buttons stay together on the left instead of
        // spreading over the row.
        buttons->addStretch(1);
        group->addLayout(buttons);
    }
    column->addWidget(GroupBoxPoisk);

    Results = new ResultsPanel(Lg, TabSheet4);
    column->addWidget(Results, 1);
}

// Arranges four groups in a column. Only the root folder list has a stretch factor, so it alone
// grows with the window.
void TFormVorlat::BuildSearchSettingsTab() {
    TabSheet5 = AddPage(PageControlBibl, "TabSheet5", "Настройки");
    auto* column = new QVBoxLayout(TabSheet5);

    GBoxRootLG = Group(TabSheet5, "GBoxRootLG",
                       " Корневые папки Library Genesis (тестируются по очереди, пока файл не "
                       "будет найден) ");
    // Row order matters: RootFolders returns the rows in this order, and the caption promises that
    // the folders are tried in turn until the file is found. Sorting the list would change which
    // copy is found first.
    ListBoxRootLG = new QListWidget(GBoxRootLG);
    ListBoxRootLG->setObjectName("ListBoxRootLG");
    PanelRootLG = Panel(GBoxRootLG, "PanelRootLG");
    ButtonClearRootLG = Button(PanelRootLG, "ButtonClearRootLG", "Очистить");
    ButtonDelRootLG = Button(PanelRootLG, "ButtonDelRootLG", "Удалить");
    ButtonAddRootLG = Button(PanelRootLG, "ButtonAddRootLG", "Добавить");
    {
        auto* panel = new QVBoxLayout(PanelRootLG);
        // Without margins the top button lines up with the top edge of the list beside it; the
        // stretch below keeps the three buttons up there.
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
        // Rows stand for the window concerned, the title list above and the information memo
        // below; columns stand for the setting, font on the left and colour on the right.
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
    // Has to precede setEditText, which has no effect on a combo box that is not editable.
    CBoxMirrorLG->setEditable(true);
    // By default Qt adds typed text to the list when Enter is pressed. NoInsert prevents that, so
    // the entries change only through code.
    CBoxMirrorLG->setInsertPolicy(QComboBox::NoInsert);
    // Sets only the text in the edit field. It adds no entry, so the list is still empty after
    // this.
    CBoxMirrorLG->setEditText("CBoxMirrorLG");
    ButtonGetMirrorLG = PickButton(GroupBoxMirrorLG, "ButtonGetMirrorLG");
    {
        // Laid out by hand, with the stretch on the combo box so that it takes the width and the
        // pick button stays small.
        auto* row = new QHBoxLayout(GroupBoxMirrorLG);
        row->addWidget(CBoxMirrorLG, 1);
        row->addWidget(ButtonGetMirrorLG);
    }
    column->addWidget(GroupBoxMirrorLG);
}

}  // namespace vorlat
