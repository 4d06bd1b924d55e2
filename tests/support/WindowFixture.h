#pragma once

#include <QLineEdit>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "CatalogueCsv.h"
#include "Control.h"
#include "ScriptedDialogs.h"
#include "TempFolder.h"
#include "app/QtText.h"
#include "app/TFormVorlat.h"
#include "platform/Cp1251.h"

namespace vorlat::test {

// The main window over a fresh temporary folder that stands for the executable's folder.
// Write settings or work files into exeFolder first, then Open(); Close() destroys the
// window, which writes the settings files.
struct WindowFixture {
    TempFolder exeFolder;
    ScriptedDialogs dialogs;
    std::unique_ptr<TFormVorlat> window;

    TFormVorlat& Open() { return OpenIn(QString::fromStdString(Cp1251ToUtf8(exeFolder.Path()))); }
    // The window of a program that sits in folder (for a folder whose name 1251 cannot hold),
    // reading its settings from settingsFolder when one is given.
    TFormVorlat& OpenIn(const QString& folder, const QString& settingsFolder = {}) {
        Close();
        window = std::make_unique<TFormVorlat>(dialogs, folder, settingsFolder);
        return *window;
    }
    void Close() { window.reset(); }
    ~WindowFixture() { Close(); }

    // A file of the executable's folder, as bytes.
    std::string Read(std::string_view name) const { return exeFolder.Read(name); }
    void Write(std::string_view name, std::string_view bytes) const {
        exeFolder.Write(name, bytes);
    }
};

// The main window over a small catalogue: the catalogue folder is csv/ in a data folder of its
// own, where the test also keeps its other files (hash lists, share data, dumps, lists).
struct CatalogueWindowFixture : WindowFixture {
    TempFolder data;

    // Writes the records as the catalogue file `file` of csv/, opens the window and names the
    // folder in it; the catalogue itself is read by the first command that needs it.
    TFormVorlat& OpenOn(const std::vector<Row>& records, std::string_view file = "a.csv") {
        data.Write("csv/" + std::string(file), Csv(records));
        TFormVorlat& opened = Open();
        Control<QLineEdit>(&opened, "EditDirCSV")->setText(Path("csv"));
        return opened;
    }

    // A file of the data folder, as the window's edits show it.
    QString Path(std::string_view name) const { return ToQt(data.File(name)); }
};

}  // namespace vorlat::test
