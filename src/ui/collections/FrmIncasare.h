#pragma once

#include <QDialog>
#include <memory>

#include "core/collections/IncasareModel.h"

namespace Ui {
class FrmIncasare;
}

namespace quorint {

class Clock;
class Database;
class Prompter;
class SelIncasareModel;

// "Incasare": the collection document of the ticked invoices over IncasareModel. Accepted
// once the collection is stored.
class FrmIncasare : public QDialog {
    Q_OBJECT

  public:
    FrmIncasare(Database& db, Prompter& prompter, const Clock& clock, SelIncasareModel& invoices,
                QWidget* parent = nullptr);
    ~FrmIncasare() override;

    IncasareModel& model() { return model_; }

  signals:
    // "Yes" to defining a receipt series now: the configuration window opens on its series.
    void receiptSeriesWanted();

  private:
    void refresh();

    std::unique_ptr<Ui::FrmIncasare> ui_;
    IncasareModel model_;
};

}  // namespace quorint
