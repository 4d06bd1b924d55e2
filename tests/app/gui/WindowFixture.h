#pragma once

#include <memory>
#include <string_view>

#include "ScriptedDialogs.h"
#include "TempFolder.h"
#include "app/QtText.h"
#include "app/ResultsPanel.h"
#include "app/TFormEdit.h"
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

}  // namespace vorlat::test
