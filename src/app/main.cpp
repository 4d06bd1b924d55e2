/*
 * Starts the Qt application, settles the folders and runs the main window until its event loop
 * ends.
 */
#include <QApplication>

#include "app/CloseOnTermination.h"
#include "app/QtDialogs.h"
#include "app/TFormVorlat.h"
#include "app/WorkFolder.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    // Must precede WorkFolder: Qt builds the configuration path from this name.
    application.setApplicationName("vorlat");
    // Declared before the window that uses it, so it is destroyed after it.
    vorlat::QtDialogs dialogs;
    const QString exeFolder = QApplication::applicationDirPath();
    const QString workFolder = vorlat::WorkFolder(exeFolder);
    vorlat::TFormVorlat window(dialogs, workFolder,
                               vorlat::SettingsReadFolder(workFolder, exeFolder));
    vorlat::CloseOnTermination(window);
    window.show();
    return application.exec();
}
