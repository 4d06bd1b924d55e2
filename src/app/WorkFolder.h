#pragma once

#include <QString>
#include <functional>

namespace vorlat {

// Whether a new file can be made in the folder: tried by making one, since permission bits
// do not stop every user (root) and do not tell of read-only mounts.
bool FolderAcceptsNewFiles(const QString& folder);

// The folder `cmake --install` and the package put the program in; empty on Windows, where the
// program is a portable copy.
QString InstalledProgramFolder();

// Where the settings files and the work files live: the executable's folder when a file can be
// made there (a portable copy carries its settings along), otherwise the user's configuration
// folder for the program, created when missing. An installed program never writes beside
// itself, even for root: files left in the system's program folder would outlive the package.
QString WorkFolder(
    const QString& exeFolder,
    const std::function<bool(const QString&)>& acceptsNewFiles = FolderAcceptsNewFiles);

// Where the settings files are read at start: the work folder, unless that is the user's
// folder and holds none of them yet; then the program's folder, so that settings left beside
// a copy that has since become read-only (or been installed) are not lost. Whatever was read,
// they are written to the work folder.
QString SettingsReadFolder(const QString& workFolder, const QString& exeFolder);

}  // namespace vorlat
