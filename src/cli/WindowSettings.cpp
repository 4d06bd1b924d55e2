/*
 * Fills the settings from their file, then reads the root list in the same folder if it exists; a
 * setting that cannot be applied throws.
 */
#include "cli/WindowSettings.h"

#include "platform/Files.h"
#include "platform/PlatformError.h"

namespace vorlat::cli {

WindowSettings ReadWindowSettings(const FilePath& settingsFile) {
    WindowSettings settings;
    settings.folder = FilePath::FromNative(settingsFile.Native().parent_path());
    // A bare file name has no parent path, so the current folder stands in.
    if (settings.folder.Empty()) settings.folder = FilePath::FromNative(".");
    const std::string error = ApplySettingsLines(ReadLines(settingsFile), settings.values);
    if (!error.empty()) throw PlatformError(error);
    const FilePath roots = settings.folder / kRootListFileName;
    if (FileExists(roots)) settings.roots = ReadLines(roots);
    return settings;
}

}  // namespace vorlat::cli
