/*
 * Presents a ReportRows report as a flat Qt table, copying rows into Shown entries kBatch at a
 * time. reread() resets the model, copies the columns and loads the first batch. fetchMore()
 * appends further batches as the view scrolls. data() turns each row's style into colour and
 * boldness. Columns and rows stay empty until the first reread(), and they change only on the next
 * one.
 */
#include "ui/reports/ReportViewModel.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QHeaderView>
#include <QTreeView>
#include <algorithm>

#include "ui/reports/ListViewModel.h"

namespace quorint {

namespace {

// Twips are 1/1440 of an inch; at the 96 dots per inch the widths were drawn for, 15 a pixel.
constexpr int kTwipsPerPixel = 15;

const QColor kCancelledGrey(160, 160, 160);

}  // namespace

ReportViewModel::ReportViewModel(const ReportRows& rows, QObject* parent)
    : QAbstractTableModel(parent), rows_(rows) {}

void ReportViewModel::reread() {
    beginResetModel();
    // The copy is what columnCount, data and shape use until the next reread.
    columns_ = rows_.columns();
    shown_.clear();
    // With 450 report rows, the first load takes 200.
    load(std::min(kBatch, rows_.rowCount()));
    endResetModel();
}

void ReportViewModel::load(std::size_t count) {
    const std::size_t first = shown_.size();
    // Appends after the rows already shown, so the caller keeps first+count within rowCount.
    for (std::size_t row = first; row < first + count; ++row) {
        // Each entry keeps its row's style, and its cells are filled into the entry's vector.
        Shown shown{rows_.style(row), {}};
        rows_.cells(row, shown.cells);
        shown_.push_back(std::move(shown));
    }
}

void ReportViewModel::shape(QTreeView& view) const {
    QHeaderView& header = *view.header();
    header.setStretchLastSection(false);
    // Columns here stay in their report order and cannot be moved.
    header.setSectionsMovable(false);
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        const int section = static_cast<int>(i);
        // 1500 twips gives 100 px, unless the caption needs more. A zero width still gets the
        // caption's size.
        header.resizeSection(
            section, std::max(columns_[i].width / kTwipsPerPixel, header.sectionSizeHint(section)));
    }
}

int ReportViewModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

int ReportViewModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant ReportViewModel::data(const QModelIndex& index, int role) const {
    // Rows outside what is loaded give no data.
    if (!index.isValid() || index.row() < 0 ||
        static_cast<std::size_t>(index.row()) >= shown_.size()) {
        return {};
    }
    const Shown& row = shown_[static_cast<std::size_t>(index.row())];
    const auto column = static_cast<std::size_t>(index.column());
    switch (role) {
        case Qt::DisplayRole:
            return column < row.cells.size() ? QString::fromStdString(row.cells[column])
                                             : QString();
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(ListViewModel::alignmentOf(columns_.at(column).align));
        case Qt::ForegroundRole:
            if (row.style == ReportRows::Style::Cancelled) return QBrush(kCancelledGrey);
            return {};
        case Qt::FontRole:
            // Totals and headings are both bold.
            if (row.style == ReportRows::Style::Total || row.style == ReportRows::Style::Heading) {
                QFont bold;
                bold.setBold(true);
                return bold;
            }
            return {};
        default:
            return {};
    }
}

QVariant ReportViewModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0) return {};
    const auto column = static_cast<std::size_t>(section);
    return column < columns_.size() ? QString::fromStdString(columns_[column].header) : QVariant();
}

bool ReportViewModel::canFetchMore(const QModelIndex& parent) const {
    // More can be fetched only at the root, while fewer rows are shown than the report has.
    return !parent.isValid() && shown_.size() < rows_.rowCount();
}

void ReportViewModel::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent)) return;
    // With 450 rows and 400 shown, the last batch adds 50, as rows 400 to 449.
    const std::size_t count = std::min(kBatch, rows_.rowCount() - shown_.size());
    const int first = static_cast<int>(shown_.size());
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(count) - 1);
    load(count);
    endInsertRows();
}

}  // namespace quorint
