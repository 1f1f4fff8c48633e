/*
 * Adds the tick and amount columns to ListViewModel, reading both from SelIncasareModel by the
 * row's invoice ID instead of from the rows read; any other cell or role falls back to the base
 * list.
 */
#include "ui/collections/InvoiceListViewModel.h"

#include "core/collections/SelIncasareModel.h"
#include "ui/platform/ModelText.h"

namespace quorint {

namespace {

constexpr int kTick = static_cast<int>(SelIncasareModel::kTickColumn);
constexpr int kAmount = static_cast<int>(SelIncasareModel::kAmountColumn);

}  // namespace

InvoiceListViewModel::InvoiceListViewModel(SelIncasareModel& invoices, QObject* parent)
    : ListViewModel(invoices.list(), parent), invoices_(invoices) {}

void InvoiceListViewModel::ticksChanged() {
    // Announces check state and text over every row from the tick column to the amount column;
    // zero rows return early, as the last row index would be -1.
    const int rows = rowCount();
    if (rows == 0) return;
    emit dataChanged(index(0, kTick), index(rows - 1, kAmount),
                     {Qt::CheckStateRole, Qt::DisplayRole});
}

void InvoiceListViewModel::sortByColumn(int column) {
    // A negative column is ignored, and the list is reread only when the model reports it sorted.
    if (column >= 0 && invoices_.Sorteaza_Coloana(static_cast<std::size_t>(column))) reread();
}

Qt::ItemFlags InvoiceListViewModel::flags(const QModelIndex& index) const {
    const Qt::ItemFlags shown = ListViewModel::flags(index);
    return index.isValid() && index.column() == kTick ? shown | Qt::ItemIsUserCheckable : shown;
}

QVariant InvoiceListViewModel::data(const QModelIndex& index, int role) const {
    const std::optional<std::int64_t> id = index.isValid() ? idAt(index.row()) : std::nullopt;
    // Rows without an invoice ID fall through to the base list for every column.
    if (id && index.column() == kTick && role == Qt::CheckStateRole) {
        return static_cast<int>(invoices_.isTicked(*id) ? Qt::Checked : Qt::Unchecked);
    }
    if (id && index.column() == kAmount && role == Qt::DisplayRole) {
        return ModelText::from(invoices_.valoareDeIncasat(*id));
    }
    return ListViewModel::data(index, role);
}

// Only a check-state change on the tick cell of a row with an invoice ID is taken: the model is
// told by row, the rows are repainted, and ticked lets the window move to the amount.
bool InvoiceListViewModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.column() != kTick || role != Qt::CheckStateRole ||
        !idAt(index.row())) {
        return false;
    }
    invoices_.tick(static_cast<std::size_t>(index.row()),
                   static_cast<Qt::CheckState>(value.toInt()) == Qt::Checked);
    ticksChanged();
    emit ticked(index.row());
    return true;
}

}  // namespace quorint
