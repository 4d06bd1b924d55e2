#pragma once

#include <string>
#include <vector>

#include "platform/FilePath.h"
#include "settings/Settings.h"

namespace vorlat::cli {

// The defaults a keeper set up in the window: its OpsVorlat.txt and the RootLG.txt beside it.
struct WindowSettings {
    SettingsValues values;
    std::vector<std::string> roots;  // 1251, in the window's order
    FilePath folder;                 // where the files lie; empty without --settings
};

// Reads the settings file and the root list beside it (a missing root list is an empty one).
// A missing or unreadable settings file, or a value that is not a number, throws PlatformError
// with the message the window shows.
WindowSettings ReadWindowSettings(const FilePath& settingsFile);

}  // namespace vorlat::cli
