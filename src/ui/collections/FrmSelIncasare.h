#pragma once

#include <QDialog>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "core/collections/SelIncasareModel.h"
#include "ui/collections/ReceiptActions.h"

namespace Ui {
class FrmSelIncasare;
}

namespace quorint {

class Clock;
class Database;
class InvoiceListViewModel;
class Prompter;

// "Incasare pentru factura": the invoice list of a client with its tick boxes and amounts over
// SelIncasareModel, read a screen at a time as the view scrolls; "Incasare" opens the collection
// document (FrmIncasare) and, after a receipt is stored, the dialog that prints it.
class FrmSelIncasare : public QDialog {
    Q_OBJECT

  public:
    FrmSelIncasare(Database& db, Prompter& prompter, const Clock& clock,
                   const std::filesystem::path& companySettings, SelIncasareModel::RateFetch fetch,
                   ReceiptActions receipts, QWidget* parent = nullptr);
    ~FrmSelIncasare() override;

    SelIncasareModel& model() { return model_; }

    // Another user saved invoices or collections: the list read again, the ticks of the
    // invoices it still lists kept.
    void othersWrote(const std::set<std::string>& tables);

  signals:
    // The collection document asked for a receipt series to be defined now.
    void receiptSeriesWanted();

  private:
    // The list read again from its first screen.
    void refreshList();
    void refreshRate();
    void refreshTotal();
    // The list was read again or sorted: nothing is selected, so the amount editor is empty.
    void listReset();
    void ticked(int row);
    void openCollection();
    void datesChanged();
    // A period's dates can be changed only while its box is ticked.
    void enableDates();

    std::unique_ptr<Ui::FrmSelIncasare> ui_;
    Database& db_;
    Prompter& prompter_;
    const Clock& clock_;
    SelIncasareModel model_;
    ReceiptActions receipts_;
    // Reads model_'s list, so it goes first; the view lets go of it then.
    std::unique_ptr<InvoiceListViewModel> rows_;
};

}  // namespace quorint
