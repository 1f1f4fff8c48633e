#include "ui/nomenclators/ListTableModel.h"

#include <QHeaderView>
#include <QTableView>
#include <algorithm>

#include "ui/reports/ListViewModel.h"

namespace quorint {

namespace {

// Twips are 1/1440 of an inch; at the 96 dots per inch the widths were drawn for, 15 a pixel.
constexpr int kTwipsPerPixel = 15;

}  // namespace

ListTableModel::ListTableModel(std::function<const std::vector<ListColumn>&()> columns,
                               RowCount rowCount, Cells cells, QObject* parent)
    : QAbstractTableModel(parent),
      columns_(std::move(columns)),
      rowCount_(std::move(rowCount)),
      cells_(std::move(cells)) {}

void ListTableModel::refresh() {
    beginResetModel();
    endResetModel();
}

void ListTableModel::shape(QTableView& view) const {
    const auto& columns = columns_();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const int section = static_cast<int>(i);
        view.setColumnHidden(section, columns[i].width == 0);
        // Never narrower than the header's own text, which the font may make wider than the
        // twips allowed for.
        if (columns[i].width > 0) {
            view.setColumnWidth(section,
                                std::max(columns[i].width / kTwipsPerPixel,
                                         view.horizontalHeader()->sectionSizeHint(section)));
        }
    }
}

int ListTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rowCount_());
}

int ListTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_().size());
}

QVariant ListTableModel::data(const QModelIndex& index, int role) const {
    // A window model may rebuild its rows while a message box is up, before the view hears
    // of it: a row past the list's end shows nothing until the view is refreshed.
    if (!index.isValid() || static_cast<std::size_t>(index.row()) >= rowCount_()) return {};
    const auto column = static_cast<std::size_t>(index.column());
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        const auto cells = cells_(static_cast<std::size_t>(index.row()));
        return column < cells.size() ? QString::fromStdString(cells[column]) : QString();
    }
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(ListViewModel::alignmentOf(columns_()[column].align));
    }
    return {};
}

QVariant ListTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0) return {};
    const auto& columns = columns_();
    const auto column = static_cast<std::size_t>(section);
    return column < columns.size() ? QString::fromStdString(columns[column].header) : QVariant();
}

}  // namespace quorint
