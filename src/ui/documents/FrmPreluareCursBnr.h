#pragma once

#include <QDialog>
#include <memory>

#include "core/documents/currency/PreluareCursBnrModel.h"

namespace Ui {
class FrmPreluareCursBnr;
}

namespace quorint {

// The exchange-rate converter of the entry row (frmPreluareCursBnr), over its model. The model
// hands each new result to the entry row itself; the window only shows it.
class FrmPreluareCursBnr : public QDialog {
    Q_OBJECT

  public:
    // Loads the model: the kept currency is chosen and its rate fetched.
    explicit FrmPreluareCursBnr(PreluareCursBnrModel& model, QWidget* parent = nullptr);
    ~FrmPreluareCursBnr() override;

  protected:
    // The rate and price boxes take digits and one "." only.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void refresh();

    std::unique_ptr<Ui::FrmPreluareCursBnr> ui_;
    PreluareCursBnrModel& model_;
};

}  // namespace quorint
