#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class FrmJurnalVanzari;
}

namespace quorint {

class ReportViewModel;
class SalesJournalModel;

// The sales journal window over SalesJournalModel: the period's pickers, the journal, its PDF
// and its CSV export. It stays loaded between openings.
class FrmJurnalVanzari : public QDialog {
    Q_OBJECT

  public:
    explicit FrmJurnalVanzari(SalesJournalModel& model, QWidget* parent = nullptr);
    ~FrmJurnalVanzari() override;

    // The menu's entry: the current month, read, modal.
    void openFromMenu();

  private:
    // The pickers' period read again.
    void readPeriod();
    // The journal shown again as the model holds it.
    void reread();

    std::unique_ptr<Ui::FrmJurnalVanzari> ui_;
    SalesJournalModel& model_;
    ReportViewModel* rows_ = nullptr;
    // Set while the window moves its own pickers, so their signals do not read again.
    bool placing_ = false;
};

}  // namespace quorint
