// The download list command.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "app/LongOperationFrame.h"
#include "app/QtText.h"
#include "app/TFormVorlat.h"
#include "catalog/DownloadListBuilder.h"

namespace vorlat {

// Copies the tab's controls into a DownloadListOptions and hands it to BuildDownloadList together
// with the log and StopRequested, while the LongOperationFrame holds ButtonStart until the return.
// Nothing is checked here: an empty edit goes on as an empty string.
void TFormVorlat::ButtonStartClick() {
    LongOperationFrame frame(*this, {ButtonStart});
    DownloadListOptions options;
    options.csvFolder = FromQt(EditDirCSV->text());
    options.utf8ToAnsi = CBoxUtf8ToAnsi->isChecked();
    options.extensions = FromQt(EditExt->text());
    options.requireFilename = CkBoxFilename->isChecked();
    options.tthFolder = FromQt(EditDirTTH->text());
    options.url = FromQt(EditURL->text());
    options.outputPath = FromQt(EditNameFileZadan->text());
    BuildDownloadList(options, MemoLogLog(), StopRequested);
}

}  // namespace vorlat
