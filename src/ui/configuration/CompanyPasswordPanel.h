#pragma once

#include <QGroupBox>
#include <functional>
#include <memory>

#include "core/configuration/password/CompanyPasswordModel.h"

namespace Ui {
class CompanyPasswordPanel;
}

namespace quorint {

// "Parola firmei" on the configuration window's "Backup" tab over CompanyPasswordModel. A
// password set, changed or removed ends the program through `endProgram`.
class CompanyPasswordPanel : public QGroupBox {
    Q_OBJECT

  public:
    CompanyPasswordPanel(CompanyPasswordModel& model, std::function<void()> endProgram,
                         QWidget* parent = nullptr);
    ~CompanyPasswordPanel() override;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void refresh();

    std::unique_ptr<Ui::CompanyPasswordPanel> ui_;
    CompanyPasswordModel& model_;
    std::function<void()> endProgram_;
};

}  // namespace quorint
