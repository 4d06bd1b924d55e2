#include "app/WorkFolder.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace vorlat {

bool FolderAcceptsNewFiles(const QString& folder) {
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral("vorlat-write-test-XXXXXX")));
    return probe.open();  // removed again when probe goes
}

QString WorkFolder(const QString& exeFolder,
                   const std::function<bool(const QString&)>& acceptsNewFiles) {
    if (acceptsNewFiles(exeFolder)) return exeFolder;
    const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir().mkpath(config);
    return QDir::toNativeSeparators(config);
}

}  // namespace vorlat
