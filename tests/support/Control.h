#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QtGlobal>

namespace vorlat::test {

// The control named `name` among root's descendants, found as a script drives the real program:
// by its object name. A control that is missing, named twice or of another kind than W ends
// the run at once, naming it, rather than leaving a null pointer to fail somewhere later.
template <class W>
W* Control(QObject* root, const QString& name) {
    const QList<QObject*> found = root->findChildren<QObject*>(name);
    if (found.size() != 1) {
        qFatal("%d controls named \"%s\" under \"%s\", one expected", int(found.size()),
               qPrintable(name), qPrintable(root->objectName()));
    }
    W* control = qobject_cast<W*>(found.front());
    if (!control) {
        qFatal("control \"%s\" is a %s, not a %s", qPrintable(name),
               found.front()->metaObject()->className(), W::staticMetaObject.className());
    }
    return control;
}

}  // namespace vorlat::test
