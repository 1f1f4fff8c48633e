/*
 * Presents a ListModel as a flat Qt table and reads its data rows in batches of kBatch. reload()
 * reads the first batch, then appends the list's closing rows (those past dataRowCount), and
 * fetchMore() inserts later batches ahead of those closing rows. rowOf() fetches batches until a
 * given id's position is loaded. shape() sets up a view's header, its widths, its column order and
 * its hidden columns through a HiddenColumnGuard, and links header clicks to sorting. refresh(),
 * reread() and sortByColumn() each wrap their work in a model reset.
 */
#include "ui/reports/ListViewModel.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QHeaderView>
#include <QTreeView>
#include <algorithm>
#include <iterator>

#include "ui/reports/HiddenColumnGuard.h"

namespace quorint {

namespace {

// Twips are 1/1440 of an inch; at the 96 dots per inch the widths were drawn for, 15 a pixel.
constexpr int kTwipsPerPixel = 15;

// Text colour of cancelled rows, used only when the list's query asks for the mark.
const QColor kCancelledGrey(212, 212, 212);

}  // namespace

ListViewModel::ListViewModel(ListModel& list, QObject* parent)
    : QAbstractTableModel(parent), list_(list) {}

void ListViewModel::refresh() {
    // The reset brackets the list's own refresh, so attached views don't read rows while the list
    // changes.
    beginResetModel();
    list_.refresh();
    reload();
    endResetModel();
}

void ListViewModel::reread() {
    beginResetModel();
    reload();
    endResetModel();
}

void ListViewModel::sortByColumn(int column) {
    if (column < 0) return;
    beginResetModel();
    list_.Sorteaza_Coloana(static_cast<std::size_t>(column));
    reload();
    endResetModel();
}

void ListViewModel::reload() {
    // With 450 data rows, the first read asks for 200.
    loaded_ = std::min(kBatch, list_.dataRowCount());
    rows_ = list_.rows(0, loaded_);
    // Set to what actually came back, in case the list returned fewer.
    loaded_ = rows_.size();
    // Closing rows are added only when some data row loaded. With rowCount 452 and dataRowCount
    // 450, the two rows from position 450 are appended.
    if (list_.rowCount() > list_.dataRowCount() && loaded_ > 0) {
        const std::size_t closing = list_.rowCount() - list_.dataRowCount();
        for (auto& row : list_.rows(list_.dataRowCount(), closing)) rows_.push_back(std::move(row));
    }
}

const ListModel::Row* ListViewModel::rowAt(int row) const {
    if (row < 0 || static_cast<std::size_t>(row) >= rows_.size()) return nullptr;
    return &rows_[static_cast<std::size_t>(row)];
}

std::optional<std::int64_t> ListViewModel::idAt(int row) const {
    const ListModel::Row* shown = rowAt(row);
    // Only data rows carry an id.
    if (shown == nullptr || shown->kind != ListModel::Row::Kind::Data) return std::nullopt;
    return shown->id;
}

int ListViewModel::rowOf(std::int64_t id) {
    // The position is in the whole list, and batches are fetched until it is loaded. For position
    // 450 with batches of 200, loaded_ goes 200, 400, 600 and 450 is returned.
    const std::optional<std::size_t> position = list_.positionOf(id);
    if (!position) return -1;
    while (loaded_ <= *position && canFetchMore({})) fetchMore({});
    // -1 when fetching stopped short, for example because the list ran out of rows.
    return *position < loaded_ ? static_cast<int>(*position) : -1;
}

int ListViewModel::firstShownColumn() const {
    const auto& columns = list_.columns();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        // A zero width marks a hidden column. When every column is hidden, the answer is column 0.
        if (columns[i].width > 0) return static_cast<int>(i);
    }
    return 0;
}

bool ListViewModel::canFetchMore(const QModelIndex& parent) const {
    // A flat table only fetches at the root, and only data rows count toward what is left.
    return !parent.isValid() && loaded_ < list_.dataRowCount();
}

void ListViewModel::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent)) return;
    // With 450 data rows and 400 loaded, the last batch asks for 50.
    auto more = list_.rows(loaded_, std::min(kBatch, list_.dataRowCount() - loaded_));
    if (more.empty()) {
        // The file changed under the list: what was counted is no longer there.
        loaded_ = list_.dataRowCount();
        return;
    }
    // New rows go in at loaded_, ahead of the closing rows, so totals stay last. Rows first to
    // first+n-1 are announced.
    const int first = static_cast<int>(loaded_);
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(more.size()) - 1);
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(loaded_),
                 std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    loaded_ += more.size();
    endInsertRows();
}

// Left falls through to the left alignment below.
Qt::Alignment ListViewModel::alignmentOf(ListColumn::Align align) {
    switch (align) {
        case ListColumn::Align::Centre:
            return Qt::AlignHCenter | Qt::AlignVCenter;
        case ListColumn::Align::Right:
            return Qt::AlignRight | Qt::AlignVCenter;
        case ListColumn::Align::Left:
            break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

void ListViewModel::shape(QTreeView& view) {
    QHeaderView& header = *view.header();
    header.setSectionsMovable(true);
    header.setSectionsClickable(true);
    header.setStretchLastSection(false);
    const auto& columns = list_.columns();
    // The guard and the sort connection are made only on the first shape(), on that view's header.
    // Later calls reuse both.
    if (guard_ == nullptr) {
        guard_ = new HiddenColumnGuard(header);
        connect(&header, &QHeaderView::sectionClicked, this, &ListViewModel::sortByColumn);
    }
    // The predicate reads the columns at each call, so widths from a later refresh are honoured.
    guard_->setHidden([this](int section) {
        const auto& shown = list_.columns();
        return section >= 0 && static_cast<std::size_t>(section) < shown.size() &&
               shown[static_cast<std::size_t>(section)].width == 0;
    });
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const int section = static_cast<int>(i);
        // Never narrower than the caption, which the font may make wider than the twips allow.
        if (columns[i].width > 0) {
            // A width of 1500 twips gives 100 px, unless the caption's size hint is larger.
            // Zero-width columns are left to the guard.
            header.resizeSection(section, std::max(columns[i].width / kTwipsPerPixel,
                                                   header.sectionSizeHint(section)));
        }
        // A moved column goes back first, so a refresh with other widths finds the order as
        // created.
        header.moveSection(header.visualIndex(section), section);
    }
    // After all columns are back in order, the query's one moved column is put at its saved visual
    // position.
    if (const auto moved = list_.query().moved) {
        const int section = static_cast<int>(moved->column);
        header.moveSection(header.visualIndex(section), static_cast<int>(moved->position));
    }
    // Runs last, after every width and position is set.
    guard_->apply();
}

int ListViewModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ListViewModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(list_.columns().size());
}

QVariant ListViewModel::data(const QModelIndex& index, int role) const {
    const ListModel::Row* row = rowAt(index.row());
    // Out-of-range rows and invalid indexes give no data.
    if (!index.isValid() || row == nullptr) return {};
    const auto column = static_cast<std::size_t>(index.column());
    switch (role) {
        case Qt::DisplayRole:
            return column < row->cells.size() ? QString::fromStdString(row->cells[column])
                                              : QString();
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(alignmentOf(list_.columns().at(column).align));
        case Qt::ForegroundRole:
            // Grey only when the row is cancelled and the query asks for the mark.
            if (row->cancelled && list_.query().cancelledMark) return QBrush(kCancelledGrey);
            return {};
        case Qt::FontRole:
            if (row->kind == ListModel::Row::Kind::Totals) {
                QFont bold;
                bold.setBold(true);
                return bold;
            }
            return {};
        default:
            return {};
    }
}

QVariant ListViewModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only horizontal display captions, one per list column.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0) return {};
    const auto& columns = list_.columns();
    const auto column = static_cast<std::size_t>(section);
    return column < columns.size() ? QString::fromStdString(columns[column].header) : QVariant();
}

}  // namespace quorint
