#pragma once

#include <QAbstractTableModel>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "core/reports/ListColumn.h"

class QTableView;

namespace quorint {

// A report-style list of a window model shown in a QTableView: the view asks only for the
// cells it shows, so a list of thousands of rows costs no more to redraw than a screenful.
class ListTableModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    using RowCount = std::function<std::size_t()>;
    using Cells = std::function<std::vector<std::string>(std::size_t row)>;

    ListTableModel(std::function<const std::vector<ListColumn>&()> columns, RowCount rowCount,
                   Cells cells, QObject* parent = nullptr);

    // The window model's rows changed: the view reads them again.
    void refresh();
    // Column widths from their twips; a column of width 0 is hidden and stays so.
    void shape(QTableView& view) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

  private:
    std::function<const std::vector<ListColumn>&()> columns_;
    RowCount rowCount_;
    Cells cells_;
};

}  // namespace quorint
