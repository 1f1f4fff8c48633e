#pragma once

#include <QDialog>
#include <memory>

#include "core/nomenclators/InlocuireMultiplaTVAModel.h"

namespace Ui {
class FrmInlocuireMultiplaTVA;
}

namespace quorint {

class Database;
class NomenclatorModel;
class Prompter;

// The rate replacement window `frmInlocuireMultiplaTVA`, over the rows selected in the
// nomenclator's product list.
class FrmInlocuireMultiplaTVA : public QDialog {
    Q_OBJECT

  public:
    FrmInlocuireMultiplaTVA(Database& db, Prompter& prompter, NomenclatorModel& list,
                            QWidget* parent = nullptr);
    ~FrmInlocuireMultiplaTVA() override;

  private:
    void inlocuieste();

    std::unique_ptr<Ui::FrmInlocuireMultiplaTVA> ui_;
    InlocuireMultiplaTVAModel model_;
};

}  // namespace quorint
