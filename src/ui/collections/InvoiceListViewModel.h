#pragma once

#include "ui/reports/ListViewModel.h"

namespace quorint {

class SelIncasareModel;

// The invoice list of frmSelIncasare: the rows of SelIncasareModel's list a screen at a time,
// as every list of stored documents shows them, with the tick boxes and the amounts to collect
// that the window's model keeps by invoice ID. A tick given in the view (Space on the box's
// cell, a click on the box) goes to the model; a header click sorts as the window sorts.
class InvoiceListViewModel : public ListViewModel {
    Q_OBJECT

  public:
    explicit InvoiceListViewModel(SelIncasareModel& invoices, QObject* parent = nullptr);

    // The ticks or the amounts changed in the model: the rows read so far show them again.
    void ticksChanged();
    void sortByColumn(int column) override;

    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

  signals:
    // The invoice at `row` was ticked or unticked in the view.
    void ticked(int row);

  private:
    SelIncasareModel& invoices_;
};

}  // namespace quorint
