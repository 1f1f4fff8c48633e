#pragma once

#include <QDialog>
#include <memory>

#include "core/documents/discount/DiscountModel.h"

namespace Ui {
class FrmDiscount;
}

namespace quorint {

// The discount window (frmDiscount) over its model, opened by the model's Deschide. "Aplica"
// adds the line through the editor's entry row and closes the window when it was added.
class FrmDiscount : public QDialog {
    Q_OBJECT

  public:
    explicit FrmDiscount(DiscountModel& model, QWidget* parent = nullptr);
    ~FrmDiscount() override;

  protected:
    // The percentage and amount boxes take numbers only.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void refresh();
    void focusOn(DiscountModel::Field field);
    void apply();

    std::unique_ptr<Ui::FrmDiscount> ui_;
    DiscountModel& model_;
};

}  // namespace quorint
