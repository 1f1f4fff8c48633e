/*
 * Finds a tree view's column by its header text and reads that column's display texts, one per
 * row.
 */
#include "Controls.h"

#include <QAbstractItemModel>
#include <QTreeView>

namespace quorint::test {

int columnOf(const QTreeView* list, const QString& header) {
    const QAbstractItemModel* model = list->model();
    for (int c = 0; c < model->columnCount(); ++c) {
        if (model->headerData(c, Qt::Horizontal).toString() == header) return c;
    }
    return -1;
}

QStringList column(const QTreeView* list, const QString& header) {
    const QAbstractItemModel* model = list->model();
    const int at = columnOf(list, header);
    QStringList cells;
    // An at of -1 gives invalid indexes, so each row then contributes an empty string.
    for (int r = 0; r < model->rowCount(); ++r) cells << model->index(r, at).data().toString();
    return cells;
}

}  // namespace quorint::test
