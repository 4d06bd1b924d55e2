#pragma once

#include <QObject>
#include <QStringList>
#include <functional>

class QMimeData;
class QWidget;

namespace vorlat {

// What a drop target takes: a file, a folder, either, folders (any number), or a library dump
// or archive of one (by its extension).
enum class DropKind { File, Folder, FileOrFolder, Folders, Dump };

// The local paths of a drag that a target of this kind takes, with the system's separators;
// empty when it takes none of them (text, a web address, a file where a folder belongs).
QStringList DroppedPaths(const QMimeData& data, DropKind kind);

// Makes a widget take local files dropped on it: a drag it takes is offered the drop, anything
// else (text, a web address) gets the no-drop cursor, also on an edit that would otherwise take
// the text, unless text goes on to the widget itself. A drop hands the paths to take and starts
// nothing.
class FileDropFilter final : public QObject {
    Q_OBJECT
public:
    using Take = std::function<void(const QStringList& paths)>;

    enum class Text { Refused, ToTarget };

    // Installs itself on target, which owns it.
    FileDropFilter(QWidget& target, DropKind kind, Take take, Text text = Text::Refused);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DropKind kind_;
    Take take_;
    Text text_;
};

}  // namespace vorlat
