#pragma once

#include <QDialog>
#include <cstdint>
#include <memory>
#include <optional>

#include "core/nomenclators/EditProdusNomenclatorModel.h"

namespace Ui {
class FrmEditProdusNomenclator;
}

namespace quorint {

class Database;
class Prompter;

// The product edit window `frmEditProdusNomenclator`, bound to EditProdusNomenclatorModel.
class FrmEditProdusNomenclator : public QDialog {
    Q_OBJECT

  public:
    // Adds a product when `id` is empty; otherwise modifies that row, its fields filled in.
    FrmEditProdusNomenclator(Database& db, Prompter& prompter, std::optional<std::int64_t> id,
                             QWidget* parent = nullptr);
    ~FrmEditProdusNomenclator() override;

    const EditProdusNomenclatorModel& model() const { return model_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void adauga();

    std::unique_ptr<Ui::FrmEditProdusNomenclator> ui_;
    EditProdusNomenclatorModel model_;
};

}  // namespace quorint
