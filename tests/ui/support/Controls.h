#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <QtGlobal>

class QTreeView;

namespace quorint::test {

// The control `name` of `window`. A missing one ends the test program: every step after it
// would only fail again.
template <typename T>
T* child(const QWidget& window, const char* name) {
    T* found = window.findChild<T*>(QString::fromLatin1(name));
    if (found == nullptr) qFatal("no control %s", name);
    return found;
}

template <typename T>
T* child(const QWidget* window, const char* name) {
    return child<T>(*window, name);
}

// The list's column headed `header`; -1 when it has none.
int columnOf(const QTreeView* list, const QString& header);

// The texts of the column headed `header`, top to bottom; empty texts when there is none.
QStringList column(const QTreeView* list, const QString& header);

}  // namespace quorint::test
