// The magnet tab: what magnet links are, how the link names a file, and the DC client.
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "app/MagnetHelpText.h"
#include "app/RadioGroup.h"
#include "app/TFormVorlat.h"
#include "app/WidgetFactory.h"

namespace vorlat {

using namespace ui;

// Builds the magnet page from three parts, a help text, the choice of how a link names its file,
// and the path of the DC client, and binds its one button. The help text takes the spare height.
// The path can be typed or chosen through the file dialog behind the button.
void TFormVorlat::BuildMagnetTab() {
    TabSheet11 = AddPage(PageControlAll, "TabSheet11", "magnet ссылки");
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
        // Works on a copy of the widget's palette, so roles other than Base and Text keep their
        // colours; the widget changes only with setPalette.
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
    // Names each button after its index, here RadioGroupNFInMagnetItem0 and
    // RadioGroupNFInMagnetItem1, so the names stay in step with the list of captions.
    for (int i = 0; i < RadioGroupNFInMagnet->Count(); ++i) {
        RadioGroupNFInMagnet->Item(i)->setObjectName(
            QStringLiteral("RadioGroupNFInMagnetItem%1").arg(i));
    }
    // Starts on index 0, the file name without its path.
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

    // The button must exist by now, since the table takes its pointer by value.
    BindButtons({
        {ButtonGetPathDC, &TFormVorlat::ButtonGetPathDCClick},
    });
}

void TFormVorlat::ButtonGetPathDCClick() {
    ChooseFileInto(OpenDialogPathDC, false, *EditPathDC);
}

}  // namespace vorlat
