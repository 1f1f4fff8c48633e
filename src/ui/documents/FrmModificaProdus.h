#pragma once

#include <QDialog>
#include <cstddef>
#include <memory>

#include "core/documents/lines/ModificaProdusModel.h"

namespace Ui {
class FrmModificaProdus;
}

namespace quorint {

class LinesModel;

// "Modifica produs": one line of the editor's list taken back into fields, written back by
// "Modifica" or removed by "Sterge".
class FrmModificaProdus : public QDialog {
    Q_OBJECT

  public:
    FrmModificaProdus(LinesModel& lines, std::size_t row, QWidget* parent = nullptr);
    ~FrmModificaProdus() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void showFields();

    std::unique_ptr<Ui::FrmModificaProdus> ui_;
    LinesModel& lines_;
    ModificaProdusModel model_;
    bool showing_ = false;
};

}  // namespace quorint
