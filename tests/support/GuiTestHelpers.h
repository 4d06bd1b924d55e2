#pragma once

#include <QEvent>
#include <QList>
#include <QListView>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "Control.h"

namespace vorlat::test {

inline QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The rows a view shows, from its own column of the model.
inline QStringList Column(QListView* view) {
    QStringList texts;
    for (int row = 0; row < view->model()->rowCount(); ++row)
        texts << view->model()->index(row, view->modelColumn()).data().toString();
    return texts;
}

// The rows of the result view named `view` under root.
inline QStringList Column(QObject* root, const char* view) {
    return Column(Control<QListView>(root, view));
}

// The lines a log memo shows; none for an empty memo.
template <class Memo>
QStringList MemoLines(const Memo& memo) {
    const QString text = memo.toPlainText();
    return text.isEmpty() ? QStringList() : text.split('\n');
}

// Records the enabled state of a widget at every change, to see a command's frame at work.
class EnabledRecorder final : public QObject {
public:
    explicit EnabledRecorder(QWidget& widget) { widget.installEventFilter(this); }
    QList<bool> states;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::EnabledChange)
            states << static_cast<QWidget*>(watched)->isEnabled();
        return false;
    }
};

}  // namespace vorlat::test
