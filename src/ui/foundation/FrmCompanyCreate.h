#pragma once

#include <QDialog>
#include <memory>

#include "core/foundation/registry/CompanyCreateModel.h"

namespace Ui {
class FrmCompanyCreate;
}

namespace quorint {

// The create-company dialog: a name and a fiscal code handed to the model's "Adauga".
class FrmCompanyCreate : public QDialog {
    Q_OBJECT

  public:
    explicit FrmCompanyCreate(CompanyCreateModel& model, QWidget* parent = nullptr);
    ~FrmCompanyCreate() override;

  signals:
    // The company exists on disk; emitted before the dialog closes.
    void companyCreated(const quorint::CurrentCompany& company);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void adauga();

    std::unique_ptr<Ui::FrmCompanyCreate> ui_;
    CompanyCreateModel& model_;
};

}  // namespace quorint
