// Controls of the magnet tab, the status bar and the dialog components.
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "app/MagnetHelpText.h"
#include "app/RadioGroup.h"
#include "app/TFormVorlat.h"
#include "app/WidgetFactory.h"

namespace vorlat {

using namespace ui;

// Builds the last pieces of the window: the magnet tab, the two status panels and the starting
// values of the file dialogs and the font dialog. The three methods don't call each other, but
// BuildMagnetTab needs PageControlAll to exist. The tab only holds choices, the name form in the
// radio group and the client path in EditPathDC, for other code to read. The dialog specs are
// plain data, used when a dialog is opened.
void TFormVorlat::BuildMagnetTab() {
    // Starts without a parent; addTab hands the page over to the tab widget, which then owns it.
    TabSheet11 = new QWidget;
    TabSheet11->setObjectName("TabSheet11");
    PageControlAll->addTab(TabSheet11, "magnet ссылки");
    auto* column = new QVBoxLayout(TabSheet11);

    GroupBoxHelpMagnet =
        Group(TabSheet11, "GroupBoxHelpMagnet",
              " Что такое магнет ссылки и как ими пользоваться (выдержки из помощи по "
              "FlylinkDC)  ");
    RichEditHelpMagnet = new QTextBrowser(GroupBoxHelpMagnet);
    RichEditHelpMagnet->setObjectName("RichEditHelpMagnet");
    RichEditHelpMagnet->setFont(Tahoma(15));
    RichEditHelpMagnet->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    {
        // Works on a copy of the palette and sets it back, so roles other than Base and Text keep
        // their colours. In a text browser Base is the background.
        QPalette palette = RichEditHelpMagnet->palette();
        palette.setColor(QPalette::Base, QColor(0, 0, 128));      // navy
        palette.setColor(QPalette::Text, QColor(192, 192, 192));  // silver
        RichEditHelpMagnet->setPalette(palette);
    }
    RichEditHelpMagnet->setHtml(MagnetHelpHtml());
    (new QVBoxLayout(GroupBoxHelpMagnet))->addWidget(RichEditHelpMagnet);
    column->addWidget(GroupBoxHelpMagnet, 1);

    RadioGroupNFInMagnet =
        new RadioGroup("  Как будем формировать имя файла для магнет ссылки  ",
                       {"Только имя файла", "Имя файла и путь к нему"}, 2, TabSheet11);
    RadioGroupNFInMagnet->setObjectName("RadioGroupNFInMagnet");
    // Numbers the buttons from 0, giving RadioGroupNFInMagnetItem0 and RadioGroupNFInMagnetItem1
    // for the two captions, so they can be found by object name.
    for (int i = 0; i < RadioGroupNFInMagnet->Count(); ++i) {
        RadioGroupNFInMagnet->Item(i)->setObjectName(
            QStringLiteral("RadioGroupNFInMagnetItem%1").arg(i));
    }
    // Selects the first caption, the bare file name, so the group starts with a choice made.
    RadioGroupNFInMagnet->SetItemIndex(0);
    column->addWidget(RadioGroupNFInMagnet);

    GroupBoxDC = Group(TabSheet11, "GroupBoxDC",
                       "Укажите где у вас находится StrongDC.exe (типично: C:\\Program "
                       "Files\\sdc2хх\\StrongDC.exe)");
    EditPathDC = Edit(GroupBoxDC, "EditPathDC", QString());
    EditPathDC->setFont(Tahoma(12));
    ButtonGetPathDC = Button(GroupBoxDC, "ButtonGetPathDC", "найти StrongDC.exe");
    GroupBoxDC->setLayout(EditRow(EditPathDC, ButtonGetPathDC));
    column->addWidget(GroupBoxDC);
}

// The counter's panel is fixed at 100 pixels, so the progress text beside it doesn't shift as the
// digits change. The second panel has the stretch and takes the remaining width.
void TFormVorlat::BuildStatusBar() {
    statusBar()->setObjectName("StatusBar");
    StatusPanel0 = Label(statusBar(), "StatusPanel0", QString());
    StatusPanel0->setFixedWidth(100);
    StatusPanel1 = Label(statusBar(), "StatusPanel1", QString());
    StatusPanel1->setMinimumWidth(50);
    statusBar()->addWidget(StatusPanel0);
    statusBar()->addWidget(StatusPanel1, 1);
}

void TFormVorlat::BuildDialogComponents() {
    // Qt's filter form: entries are separated by ";;", and the patterns stand in the parentheses,
    // so "*.* (*)" shows "*.*" but matches names without a dot too.
    const QString txtFilter = "*.txt (*.txt);;*.* (*)";
    // Values follow the field order of FileDialogSpec: title, filter, extension without the dot,
    // last file name. The last is empty, as nothing has been chosen yet.
    SaveDialogUrl = {QString(), txtFilter, "txt", QString()};
    SaveDialogWrj = {QString(), "*.wjr (*.wjr);;*.* (*)", "wjr", QString()};
    OpenDialogHashIndex = {QString(), "*.xml (*.xml);;HashIndex.xml (HashIndex.xml)", "xml",
                           QString()};
    OpenDialogPathDC = {"Укажите где у вас находится StrongDC.exe ", "*.exe (*.exe);;*.* (*)",
                        "exe", QString()};
    FontDialog = Tahoma(11);
}

}  // namespace vorlat
