#pragma once

#include <QAbstractTableModel>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/reports/ListModel.h"

class QTreeView;

namespace quorint {

class HiddenColumnGuard;

// A list of the core list machinery shown in a QTreeView: the rows come a screen at a time as
// the view scrolls (canFetchMore / fetchMore), the empty row and the bold totals rows always
// after the rows read so far, the cells of a cancelled row in light grey.
class ListViewModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    // Rows read at a time: more than a tall window shows.
    static constexpr std::size_t kBatch = 200;

    explicit ListViewModel(ListModel& list, QObject* parent = nullptr);

    ListModel& list() { return list_; }
    // Runs the list's query again (a filter changed): its first screen and its totals.
    void refresh();
    // The list was refreshed by the window's model: its first screen read again.
    void reread();
    // A click on a column header: the list sorted by it, from its first screen. A window whose
    // clicks sort otherwise gives its own.
    virtual void sortByColumn(int column);
    // The row shown at `row`, or nullptr past the end.
    const ListModel::Row* rowAt(int row) const;
    // The ID of the stored row shown at `row`; empty for the empty and totals rows.
    std::optional<std::int64_t> idAt(int row) const;
    // Where the stored row `id` is shown, its screen read when it lies further down; -1 when
    // the list does not hold it.
    int rowOf(std::int64_t id);
    // The first column the list shows, for the current item to sit on.
    int firstShownColumn() const;

    // How a cell of a column of that alignment stands in the list.
    static Qt::Alignment alignmentOf(ListColumn::Align align);

    // Puts the columns on `view`: widths from their twips, the moved column in its place, a
    // hidden column hidden for good (HiddenColumnGuard), clicks on the header sorting.
    void shape(QTreeView& view);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

  private:
    void reload();

    ListModel& list_;
    // The data rows read so far, then the totals rows when the list has them.
    std::vector<ListModel::Row> rows_;
    std::size_t loaded_ = 0;
    HiddenColumnGuard* guard_ = nullptr;
};

}  // namespace quorint
