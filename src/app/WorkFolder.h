#pragma once

#include <QString>
#include <functional>

namespace vorlat {

// Whether a new file can be made in the folder: tried by making one, since permission bits
// do not stop every user (root) and do not tell of read-only mounts.
bool FolderAcceptsNewFiles(const QString& folder);

// Where the settings files and the work files live: the executable's folder when a file can be
// made there (a portable copy carries its settings along), otherwise the user's configuration
// folder for the program, created when missing (an installed program's folder is not the
// user's to write).
QString WorkFolder(
    const QString& exeFolder,
    const std::function<bool(const QString&)>& acceptsNewFiles = FolderAcceptsNewFiles);

}  // namespace vorlat
