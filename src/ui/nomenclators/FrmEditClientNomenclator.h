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

    const EditClientNomenclatorModel& model() const { return model_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void adauga();

    std::unique_ptr<Ui::FrmEditClientNomenclator> ui_;
    EditClientNomenclatorModel model_;
};

}  // namespace quorint
