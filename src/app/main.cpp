#include <QApplication>

#include "app/QtDialogs.h"
#include "app/TFormEdit.h"
#include "app/TFormVorlat.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    vorlat::QtDialogs dialogs;
    vorlat::TFormVorlat window(dialogs);
    vorlat::TFormEdit formEdit(&window);
    window.SetFormEdit(&formEdit);
    window.show();
    return application.exec();
}
