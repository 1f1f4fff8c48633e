#pragma once

#include <QAbstractTableModel>
#include <cstddef>
#include <string>
#include <vector>

#include "core/reports/ReportRows.h"

class QTreeView;

namespace quorint {

// A report of the core (sales journal, client statement, ageing) shown in a QTreeView: its rows
// come a screen at a time as the view scrolls (canFetchMore / fetchMore), the captions and
// totals bold, a cancelled row grey.
class ReportViewModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    // Rows read at a time: more than a tall window shows.
    static constexpr std::size_t kBatch = 200;

    explicit ReportViewModel(const ReportRows& rows, QObject* parent = nullptr);

    // The report was read again: its columns and first screen.
    void reread();
    // Puts the columns on `view`, as wide as their twips and never narrower than the caption.
    void shape(QTreeView& view) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

  private:
    struct Shown {
        ReportRows::Style style;
        std::vector<std::string> cells;
    };
    void load(std::size_t count);

    const ReportRows& rows_;
    std::vector<ListColumn> columns_;
    std::vector<Shown> shown_;
};

}  // namespace quorint
