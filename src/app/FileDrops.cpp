/*
 * Decides which dragged files a widget takes and answers the widget's drag events. The event
 * filter runs enter, move and drop through DroppedPaths, so the cursor shown during a drag and the
 * paths handed over follow the same test. That test is all or nothing: one unfit URL empties the
 * list, and an empty list means refusal.
 */
#include "app/FileDrops.h"

#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <array>

namespace vorlat {
namespace {

// Compares only the end of the name, ignoring case: "a.SQL.GZ" passes by ".gz", while "a.sql.txt"
// does not.
bool IsDumpName(const QString& path) {
    static const std::array<QString, 7> kExtensions = {".sql", ".rar", ".7z", ".zip",
                                                       ".gz",  ".bz2", ".xz"};
    for (const QString& extension : kExtensions)
        if (path.endsWith(extension, Qt::CaseInsensitive)) return true;
    return false;
}

// Asks the file system, so a path that no longer exists fits no kind.
bool Takes(DropKind kind, const QFileInfo& info) {
    switch (kind) {
        case DropKind::File:
            return info.isFile();
        case DropKind::Folder:
        case DropKind::Folders:
            return info.isDir();
        case DropKind::FileOrFolder:
            return info.exists();
        case DropKind::Dump:
            return info.isFile() && IsDumpName(info.fileName());
    }
    return false;
}

}  // namespace

QStringList DroppedPaths(const QMimeData& data, DropKind kind) {
    if (!data.hasUrls()) return {};
    const QList<QUrl> urls = data.urls();
    // An edit holds one path; only the root list takes several.
    if (urls.isEmpty() || (kind != DropKind::Folders && urls.size() != 1)) return {};
    QStringList paths;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile()) return {};
        const QString path = url.toLocalFile();
        if (!Takes(kind, QFileInfo(path))) return {};
        paths.push_back(QDir::toNativeSeparators(QDir::cleanPath(path)));
    }
    return paths;
}

FileDropFilter::FileDropFilter(QWidget& target, DropKind kind, Take take, Text text)
    : QObject(&target), kind_(kind), take_(std::move(take)), text_(text) {
    target.setAcceptDrops(true);
    target.installEventFilter(this);
}

bool FileDropFilter::eventFilter(QObject* /*watched*/, QEvent* event) {
    const bool drag = event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove ||
                      event->type() == QEvent::Drop;
    // The type test must come first: only enter, move and drop events may be cast to QDropEvent.
    // Returning false leaves the drag to the widget's own handlers.
    if (drag && text_ == Text::ToTarget && !static_cast<QDropEvent*>(event)->mimeData()->hasUrls())
        return false;
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDropEvent*>(event);
            if (DroppedPaths(*drag->mimeData(), kind_).isEmpty())
                drag->ignore();
            else
                drag->acceptProposedAction();
            // True ends the event here even when refused, so an edit never gets to accept the text
            // itself.
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const QStringList paths = DroppedPaths(*drop->mimeData(), kind_);
            if (paths.isEmpty()) {
                drop->ignore();
                return true;
            }
            drop->acceptProposedAction();
            take_(paths);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace vorlat
