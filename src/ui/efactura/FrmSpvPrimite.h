#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class FrmSpvPrimite;
}

namespace quorint {

class SpvInboxModel;

// The invoices suppliers sent the company through the e-Factura online system, over
// SpvInboxModel: the list, asked again of the system on opening and by "Actualizeaza din SPV",
// an invoice shown as the authority's PDF (Enter, a double click, "Vezi PDF"), the archives
// saved.
class FrmSpvPrimite : public QDialog {
    Q_OBJECT

  public:
    explicit FrmSpvPrimite(SpvInboxModel& model, QWidget* parent = nullptr);
    ~FrmSpvPrimite() override;

    // The list kept, shown at once, then asked of the system; modal.
    void openFromMenu();
    // "Actualizeaza din SPV".
    void refresh();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void fill();
    void showPdf();

    std::unique_ptr<Ui::FrmSpvPrimite> ui_;
    SpvInboxModel& model_;
};

}  // namespace quorint
