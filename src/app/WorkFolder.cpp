#include "app/WorkFolder.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryFile>

#include "settings/Settings.h"

namespace vorlat {

bool FolderAcceptsNewFiles(const QString& folder) {
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral("vorlat-write-test-XXXXXX")));
    return probe.open();  // removed again when probe goes
}

QString InstalledProgramFolder() {
#ifdef VORLAT_INSTALL_BINDIR
    return QStringLiteral(VORLAT_INSTALL_BINDIR);
#else
    return {};
#endif
}

QString WorkFolder(const QString& exeFolder,
                   const std::function<bool(const QString&)>& acceptsNewFiles) {
    const QString program = QDir(exeFolder).canonicalPath();
    const bool isInstalled = !program.isEmpty() && !InstalledProgramFolder().isEmpty() &&
                             program == QDir(InstalledProgramFolder()).canonicalPath();
    if (!isInstalled && acceptsNewFiles(exeFolder)) return exeFolder;
    const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir().mkpath(config);
    return QDir::toNativeSeparators(config);
}

QString SettingsReadFolder(const QString& workFolder, const QString& exeFolder) {
    if (QDir(workFolder).canonicalPath() == QDir(exeFolder).canonicalPath()) return workFolder;
    const QDir work(workFolder);
    for (const char* name : {kSettingsFileName, kRootListFileName, kMirrorListFileName}) {
        if (work.exists(QString::fromLatin1(name))) return workFolder;
    }
    return exeFolder;
}

}  // namespace vorlat
