#include <QApplication>

#include "app/CloseOnTermination.h"
#include "app/QtDialogs.h"
#include "app/TFormVorlat.h"
#include "app/WorkFolder.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    application.setApplicationName("vorlat");
    vorlat::QtDialogs dialogs;
    vorlat::TFormVorlat window(dialogs, vorlat::WorkFolder(QApplication::applicationDirPath()));
    vorlat::CloseOnTermination(window);
    window.show();
    return application.exec();
}
