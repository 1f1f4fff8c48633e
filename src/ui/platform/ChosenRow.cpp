#include "ui/platform/ChosenRow.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QItemSelectionModel>

namespace quorint {

ChosenRow::ChosenRow(QAbstractItemView& view, IdAt idAt, RowOf rowOf, ShownColumn column)
    : QObject(&view),
      view_(view),
      idAt_(std::move(idAt)),
      rowOf_(std::move(rowOf)),
      column_(std::move(column)) {
    connect(view.selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (!placing_) choose(current.row());
            });
    // A click on the row that is already current moves nothing, and is still a choice.
    connect(&view, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& index) { choose(index.row()); });
    // After the view and its selection have let go of the old rows.
    connect(view.model(), &QAbstractItemModel::modelReset, this, &ChosenRow::follow);
    view.installEventFilter(this);
}

int ChosenRow::row() const {
    if (!id_) return -1;
    const int row = rowOf_(*id_);
    return row >= 0 && idAt_(row) == id_ ? row : -1;
}

bool ChosenRow::chooseCurrent() {
    choose(view_.currentIndex().row());
    return id_.has_value();
}

void ChosenRow::forget() {
    if (!id_) return;
    id_.reset();
    emit changed(-1);
}

void ChosenRow::choose(int row) {
    id_ = row >= 0 ? idAt_(row) : std::nullopt;
    emit changed(id_ ? row : -1);
}

void ChosenRow::follow() {
    const int row = id_ ? rowOf_(*id_) : -1;
    if (row < 0) {
        id_.reset();
        emit changed(-1);
        return;
    }
    const QModelIndex index = view_.model()->index(row, column_());
    placing_ = true;
    view_.selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    placing_ = false;
    view_.scrollTo(index);
    emit changed(row);
}

bool ChosenRow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &view_ && event->type() == QEvent::FocusIn && !view_.currentIndex().isValid() &&
        view_.model()->rowCount() > 0) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        const bool byKeyboard = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                                reason == Qt::ShortcutFocusReason;
        // The view would make its first row current, and that would read as a choice; it is
        // made current here, unchosen, so the arrow keys still start from the top.
        if (!byKeyboard) {
            placing_ = true;
            view_.selectionModel()->setCurrentIndex(view_.model()->index(0, column_()),
                                                    QItemSelectionModel::NoUpdate);
            placing_ = false;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace quorint
