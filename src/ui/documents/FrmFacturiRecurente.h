#pragma once

#include <QDialog>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "core/documents/recurring/FacturiRecurenteModel.h"

namespace Ui {
class FrmFacturiRecurente;
}

namespace quorint {

class Clock;
class Database;
class Prompter;

// The window of recurring invoices `frmFacturiRecurente`, bound to FacturiRecurenteModel: the
// list, a new one made from an issued invoice, changing one (Enter on its row), deleting, and
// issuing those due now.
class FrmFacturiRecurente : public QDialog {
    Q_OBJECT

  public:
    // `issueDue` issues what is due (RecurringRun) when the user asks.
    FrmFacturiRecurente(Database& db, Prompter& prompter, const Clock& clock,
                        std::function<void()> issueDue, QWidget* parent = nullptr);
    ~FrmFacturiRecurente() override;

    // The menu entry (no invoice) and the reports window's chosen invoice: the window with
    // its list read and the new template's invoice filled in when one is given, modal.
    static void open(Database& db, Prompter& prompter, const Clock& clock,
                     std::function<void()> issueDue, std::optional<std::int64_t> invoice,
                     QWidget* parent = nullptr);
    // The list read and the fields started over, the invoice's series and number filled in
    // when one is given; as open() does before the window shows.
    void start(std::optional<std::int64_t> invoice);

    const FacturiRecurenteModel& model() const { return model_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void add();
    void choose();
    void modify();
    void remove();
    void issue();
    void refreshList();
    void refreshFields();

    std::unique_ptr<Ui::FrmFacturiRecurente> ui_;
    FacturiRecurenteModel model_;
    std::function<void()> issueDue_;
};

}  // namespace quorint
