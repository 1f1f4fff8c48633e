#pragma once

#include <QDialog>
#include <memory>
#include <string>

namespace Ui {
class FrmFisaClient;
}

namespace quorint {

class ClientStatementModel;
class ReportViewModel;

// The client statement window over ClientStatementModel: the client chosen or typed (found as
// a search finds names), the period or all of the client's history, the statement, its PDF and
// its CSV export. It stays loaded between openings.
class FrmFisaClient : public QDialog {
    Q_OBJECT

  public:
    explicit FrmFisaClient(ClientStatementModel& model, QWidget* parent = nullptr);
    ~FrmFisaClient() override;

    // The menu's entry: the clients read again, none chosen, the current year; modal.
    void openFromMenu();
    // The statement of `client` over the current year, from the ageing window; modal.
    void openFor(const std::string& client);

  private:
    void prepare();
    // The client and the period as the controls hold them, read again.
    void readStatement();
    void reread();

    std::unique_ptr<Ui::FrmFisaClient> ui_;
    ClientStatementModel& model_;
    ReportViewModel* rows_ = nullptr;
    // Set while the window moves its own controls, so their signals do not read again.
    bool placing_ = false;
};

}  // namespace quorint
