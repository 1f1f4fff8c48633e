#pragma once

#include <QDialog>
#include <memory>
#include <vector>

#include "core/nomenclators/import/NomenclatorImportModel.h"

namespace Ui {
class FrmImportNomenclator;
}

class QComboBox;

namespace quorint {

class Database;
class Prompter;

// The import window `frmImportNomenclator` ("Import clienti din CSV", "Import produse din
// CSV"), bound to NomenclatorImportModel: the file, its encoding and separator, its first rows,
// a combo per field for the column that fills it, "Importa" and what the import did.
class FrmImportNomenclator : public QDialog {
    Q_OBJECT

  public:
    FrmImportNomenclator(Database& db, Prompter& prompter, NomenclatorImportModel::Kind kind,
                         QWidget* parent = nullptr);
    ~FrmImportNomenclator() override;

    const NomenclatorImportModel& model() const { return model_; }
    // Whether an import added rows since the window opened: the nomenclator's list is then
    // read again.
    bool imported() const { return imported_; }

  private:
    void chooseFile();
    void importRows();
    // Everything the window shows of the file, read again from the model.
    void refresh();
    void refreshPreview();
    void refreshMapping();
    void refreshSummary();

    std::unique_ptr<Ui::FrmImportNomenclator> ui_;
    NomenclatorImportModel model_;
    // One per field of the model, in its order.
    std::vector<QComboBox*> columns_;
    bool imported_ = false;
};

}  // namespace quorint
