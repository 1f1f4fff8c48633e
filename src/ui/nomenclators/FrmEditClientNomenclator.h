#pragma once

#include <QDialog>
#include <cstdint>
#include <memory>
#include <optional>

#include "core/nomenclators/EditClientNomenclatorModel.h"

namespace Ui {
class FrmEditClientNomenclator;
}

namespace quorint {

class AnafFill;
class Database;
class Prompter;

// The client edit window `frmEditClientNomenclator`, bound to EditClientNomenclatorModel.
class FrmEditClientNomenclator : public QDialog {
    Q_OBJECT

  public:
    // Adds a client when `id` is empty; otherwise modifies that row, its fields filled in.
    FrmEditClientNomenclator(Database& db, Prompter& prompter, std::optional<std::int64_t> id,
                             QWidget* parent = nullptr);
    ~FrmEditClientNomenclator() override;

    // The "ANAF" button beside the fiscal code fills the client through `fill`; without one
    // the button is hidden.
    void setAnafFill(AnafFill* fill);

    const EditClientNomenclatorModel& model() const { return model_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void adauga();
    void preiaAnaf();
    // Writes the model's fields into the boxes.
    void showFields();

    std::unique_ptr<Ui::FrmEditClientNomenclator> ui_;
    EditClientNomenclatorModel model_;
    AnafFill* anaf_ = nullptr;
};

}  // namespace quorint
