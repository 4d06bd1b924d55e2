/*
 * Decides where the program keeps its files and where it first reads its settings. WorkFolder
 * weighs the installed folder against a write test and settles on the program's folder or the
 * user's configuration folder; SettingsReadFolder then takes that answer and looks for settings
 * already there.
 */
#include "app/WorkFolder.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>

#include "settings/Settings.h"

namespace vorlat {

bool FolderAcceptsNewFiles(const QString& folder) {
    // Qt replaces the X's with characters that make the name unique, so the probe cannot hit an
    // existing file.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral("vorlat-write-test-XXXXXX")));
    return probe.open();  // removed again when probe goes
}

QString InstalledProgramFolder() {
#ifdef VORLAT_INSTALL_BINDIR
    return QStringLiteral(VORLAT_INSTALL_BINDIR);
#elif defined(_WIN32)
    // The installer records its folder under Software\Vorlat\Vorlat, for all users or for one
    // (packaging/windows-installer.cmake.in); a copy unpacked from the zip elsewhere stays
    // portable.
    for (const char* root : {"HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE"}) {
        for (const QSettings::Format view :
             {QSettings::Registry64Format, QSettings::Registry32Format}) {
            const QSettings key(
                QStringLiteral("%1\\Software\\Vorlat\\Vorlat").arg(QLatin1String(root)), view);
            // "Default" is how QSettings names a registry key's unnamed value; a missing key reads
            // as empty and the next view or root is tried.
            const QString folder = key.value(QStringLiteral("Default")).toString();
            if (!folder.isEmpty()) return folder;
        }
    }
    return {};
#else
    return {};
#endif
}

QString WorkFolder(const QString& exeFolder,
                   const std::function<bool(const QString&)>& acceptsNewFiles) {
    const QString program = QDir(exeFolder).canonicalPath();
#ifdef _WIN32
    constexpr Qt::CaseSensitivity kNames = Qt::CaseInsensitive;
#else
    constexpr Qt::CaseSensitivity kNames = Qt::CaseSensitive;
#endif
    const QString installed = InstalledProgramFolder();
    // Both empty tests matter: canonicalPath gives an empty string for a folder that does not
    // exist, so two missing folders would compare equal, and QDir of an empty path means the
    // current folder.
    const bool isInstalled = !program.isEmpty() && !installed.isEmpty() &&
                             program.compare(QDir(installed).canonicalPath(), kNames) == 0;
    // The installed test comes first, so no probe file is ever made in an installed program's
    // folder.
    if (!isInstalled && acceptsNewFiles(exeFolder)) return exeFolder;
    const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir().mkpath(config);
    return QDir::toNativeSeparators(config);
}

QString SettingsReadFolder(const QString& workFolder, const QString& exeFolder) {
    // Compared in canonical form, so links or different separators do not make one folder look
    // like two.
    if (QDir(workFolder).canonicalPath() == QDir(exeFolder).canonicalPath()) return workFolder;
    const QDir work(workFolder);
    for (const char* name : {kSettingsFileName, kRootListFileName, kMirrorListFileName}) {
        // One of the three files is enough; the folders are never mixed.
        if (work.exists(QString::fromLatin1(name))) return workFolder;
    }
    return exeFolder;
}

}  // namespace vorlat
