// The search settings tab: root folders, the share index, fonts and colours, the mirror list.
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/Dialogs.h"
#include "app/QtText.h"
#include "app/ResultsPanel.h"
#include "app/TFormEdit.h"
#include "app/TFormVorlat.h"
#include "app/WidgetAppearance.h"
#include "app/WidgetFactory.h"
#include "platform/Files.h"
#include "platform/TextLines.h"
#include "settings/Settings.h"
#include "settings/SiteNames.h"
#include "share/ShareDataLocations.h"

namespace vorlat {

using namespace ui;

// Builds the settings page of the library search and handles its buttons. The root folders live in
// the list box itself, and RootFolders reads them from there. The font and colour handlers open a
// dialog, remember the choice and pass font and background together to the results panel, so
// Results must exist before they are clicked. The mirror list is edited as plain text in FormEdit
// and, once accepted, goes into the combo box and the mirror file. Cancelling a font, colour or
// mirror dialog leaves those settings as they were.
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
    // Enter in the edit field must not add an entry, because ButtonGetMirrorLGClick takes the
    // entries of the box as the mirror list.
    CBoxMirrorLG->setInsertPolicy(QComboBox::NoInsert);
    CBoxMirrorLG->setEditText("CBoxMirrorLG");
    ButtonGetMirrorLG = PickButton(GroupBoxMirrorLG, "ButtonGetMirrorLG");
    {
        auto* row = new QHBoxLayout(GroupBoxMirrorLG);
        row->addWidget(CBoxMirrorLG, 1);
        row->addWidget(ButtonGetMirrorLG);
    }
    column->addWidget(GroupBoxMirrorLG);

    BindButtons({
        {ButtonClearRootLG, &TFormVorlat::ButtonClearRootLGClick},
        {ButtonDelRootLG, &TFormVorlat::ButtonDelRootLGClick},
        {ButtonAddRootLG, &TFormVorlat::ButtonAddRootLGClick},
        {ButtonGetHashIndex, &TFormVorlat::ButtonGetHashIndexClick},
        {ButtonFontListBoxFind, &TFormVorlat::ListBoxFSFontClick},
        {ButtonColorListBoxFind, &TFormVorlat::ListBoxFSBackgroundClick},
        {ButtonFontMemoFulN, &TFormVorlat::ButtonFontMemoFulNClick},
        {ButtonColorMemoFulN, &TFormVorlat::ButtonColorMemoFulNClick},
        {ButtonGetMirrorLG, &TFormVorlat::ButtonGetMirrorLGClick},
    });
}

// Keeps the row order, which matters because the caption of the list promises that the folders are
// tried in turn until the file is found.
std::vector<std::string> TFormVorlat::RootFolders() const {
    std::vector<std::string> roots;
    for (int i = 0; i < ListBoxRootLG->count(); ++i)
        roots.push_back(FromQt(ListBoxRootLG->item(i)->text()));
    return roots;
}

void TFormVorlat::ButtonClearRootLGClick() {
    ListBoxRootLG->clear();
}

// Deletes one row per click, the first of the selection; with nothing selected it does nothing.
void TFormVorlat::ButtonDelRootLGClick() {
    const QList<QListWidgetItem*> selected = ListBoxRootLG->selectedItems();
    if (selected.isEmpty()) return;
    // takeItem removes the row but leaves the item to the caller, hence the delete.
    delete ListBoxRootLG->takeItem(ListBoxRootLG->row(selected.front()));
    // The list selects a neighbour of the deleted row; a further click must not delete it.
    ListBoxRootLG->clearSelection();
}

void TFormVorlat::ButtonAddRootLGClick() {
    const int rows = ListBoxRootLG->count();
    // The last folder in the list is passed to the chooser. With three rows that is item(2); with
    // none, item(-1) would be a null pointer, so an empty string is used.
    const QString last = rows > 0 ? ListBoxRootLG->item(rows - 1)->text() : QString();
    // A cancelled choice adds no row. A folder chosen twice gets two rows, as the list is not
    // searched first.
    if (auto chosen = ChooseFolder(QStringLiteral(" Выбор каталога "), last)) {
        ListBoxRootLG->addItem(*chosen);
    }
}

void TFormVorlat::ButtonGetHashIndexClick() {
    // Until a file is chosen here, the picker offers the data of an installed DC client.
    if (OpenDialogHashIndex.fileName.isEmpty()) {
        // Home folder, APPDATA and Documents, in the order of the fields of UserFolders. An unset
        // APPDATA reads as an empty string.
        const UserFolders folders{FilePath::FromNative(PathFromQt(QDir::homePath())),
                                  FilePath::FromNative(PathFromQt(qEnvironmentVariable("APPDATA"))),
                                  FilePath::FromNative(PathFromQt(QStandardPaths::writableLocation(
                                      QStandardPaths::DocumentsLocation)))};
        // Stored in the dialog state, so the lookup is skipped next time unless it gave an empty
        // name.
        OpenDialogHashIndex.fileName =
            QDir::toNativeSeparators(PathToQt(FindInstalledShareData(folders).Native()));
    }
    ChooseFileInto(OpenDialogHashIndex, false, *EditHashIndex);
}

// Asks for a font and its colour and returns nullopt when cancelled. FontDialog is overwritten
// with the current font first, so the dialog opens on the font of the window being changed and not
// on one picked earlier for another window.
std::optional<FontSpec> TFormVorlat::ChooseFontFor(const FontSpec& current) {
    FontDialog = QFontFromSpec(current);
    const auto chosen = dialogs_.ChooseFont(this, {FontDialog, ColorFromNumber(current.color)});
    if (!chosen) return std::nullopt;
    FontDialog = chosen->font;
    return SpecFromFontAndColor(chosen->font, chosen->color, current);
}

void TFormVorlat::ListBoxFSFontClick() {
    if (const auto chosen = ChooseFontFor(Results->ListBoxFindFont())) {
        // Font and background are set in one call, so the present background is passed back
        // unchanged.
        Results->SetResultListsAppearance(*chosen, Results->ListBoxFindColor());
    }
}

void TFormVorlat::ListBoxFSBackgroundClick() {
    // ColorDialog is shared with ButtonColorMemoFulNClick, so a colour chosen there is the one
    // offered here next.
    const auto chosen = dialogs_.ChooseColor(this, ColorDialog.color);
    if (!chosen) return;
    ColorDialog.color = *chosen;
    Results->SetResultListsAppearance(Results->ListBoxFindFont(), NumberFromColor(*chosen));
}

void TFormVorlat::ButtonFontMemoFulNClick() {
    if (const auto chosen = ChooseFontFor(Results->MemoFulNFont())) {
        Results->SetMemoFulNAppearance(*chosen, Results->MemoFulNColor());
    }
    // Runs after a cancel too; the details are then repainted with unchanged settings.
    Results->RepaintDetails();
}

void TFormVorlat::ButtonColorMemoFulNClick() {
    if (const auto chosen = dialogs_.ChooseColor(this, ColorDialog.color)) {
        ColorDialog.color = *chosen;
        Results->SetMemoFulNAppearance(Results->MemoFulNFont(), NumberFromColor(*chosen));
    }
    Results->RepaintDetails();
}

void TFormVorlat::ButtonGetMirrorLGClick() {
    const FilePath file = workFolder_ / kMirrorListFileName;
    FormEdit->setWindowTitle(QDir::toNativeSeparators(PathToQt(file.Native())));
    QString text;
    // Puts each entry on its own line with a line end, so two mirrors give two lines; SplitLines
    // turns the edited text back into entries.
    for (int i = 0; i < CBoxMirrorLG->count(); ++i) text += CBoxMirrorLG->itemText(i) + '\n';
    FormEdit->SetText(text);
    FormEdit->SetTextAppearance(Results->MemoFulNFont(), Results->MemoFulNColor());
    // Cancelling returns before anything is changed, so the combo box and the file keep the old
    // list.
    if (dialogs_.ExecModal(*FormEdit) != QDialog::Accepted) return;

    const std::vector<std::string> mirrors = SplitLines(FromQt(FormEdit->Text()));
    // Clearing an editable box also drops the text typed into it.
    CBoxMirrorLG->clear();
    for (const std::string& mirror : mirrors) CBoxMirrorLG->addItem(ToQt(mirror));
    // Filling the box selects its first entry; that waits until the file is written.
    CBoxMirrorLG->setCurrentIndex(-1);
    WriteLines(file, mirrors);
    // Selects the first mirror now that the write is done; with an empty list the index stays at
    // -1.
    if (!mirrors.empty()) CBoxMirrorLG->setCurrentIndex(0);
}

}  // namespace vorlat
