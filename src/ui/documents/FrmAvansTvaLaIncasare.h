#pragma once

#include <QDialog>
#include <memory>

#include "core/documents/advance/AvansTvaLaIncasareModel.h"

namespace Ui {
class FrmAvansTvaLaIncasare;
}

namespace quorint {

// The advance window (frmAvansTvaLaIncasare) over its model: base and VAT follow the value
// collected and the rate; "Salveaza" holds them for the invoice.
class FrmAvansTvaLaIncasare : public QDialog {
    Q_OBJECT

  public:
    explicit FrmAvansTvaLaIncasare(AvansTvaLaIncasareModel& model, QWidget* parent = nullptr);
    ~FrmAvansTvaLaIncasare() override;

  protected:
    // Numbers only in the three boxes, and each selects its whole text on focus.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void refresh();

    std::unique_ptr<Ui::FrmAvansTvaLaIncasare> ui_;
    AvansTvaLaIncasareModel& model_;
};

}  // namespace quorint
