/*
 * Declares the receipt-without-invoice dialog, which owns its IncasareFaraFacturaModel and a
 * ReceiptActions and needs a database, prompter, clock, company settings path and rate fetcher to
 * be built.
 */
#pragma once

#include <QDialog>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

#include "core/collections/IncasareFaraFacturaModel.h"
#include "ui/collections/ReceiptActions.h"

namespace Ui {
class FrmIncasareFaraFactura;
}

namespace quorint {

class Clock;
class Database;
class Prompter;

// "Incasare fara factura": a receipt without invoice over IncasareFaraFacturaModel; after it is
// stored, the dialog that prints it.
class FrmIncasareFaraFactura : public QDialog {
    Q_OBJECT

  public:
    // companySettings and fetch go to the model; receipts is kept to offer a stored receipt for
    // printing or mailing.
    FrmIncasareFaraFactura(Database& db, Prompter& prompter, const Clock& clock,
                           const std::filesystem::path& companySettings,
                           IncasareFaraFacturaModel::RateFetch fetch, ReceiptActions receipts,
                           QWidget* parent = nullptr);
    ~FrmIncasareFaraFactura() override;

    IncasareFaraFacturaModel& model() { return model_; }

  signals:
    // Sent after a window activation when the user agreed to define a receipt series now.
    void receiptSeriesWanted();

  protected:
    // Overridden to act on window activation after the base dialog has handled the event.
    bool event(QEvent* event) override;

  private:
    void showClient();
    void showSeries();
    void showRate();
    void takeClient();

    std::unique_ptr<Ui::FrmIncasareFaraFactura> ui_;
    IncasareFaraFacturaModel model_;
    ReceiptActions receipts_;
};

}  // namespace quorint
