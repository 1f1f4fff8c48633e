#pragma once

#include <memory>
#include <string>

#include "ui/documents/DocumentSelectorWindow.h"

namespace Ui {
class FrmSelFacturaStorno_Proforma_Aviz;
}

namespace quorint {

class Clock;
class Database;

// The choice of the invoice to reverse ("Stornare facturi", button "Storneaza") or of the
// proforma or delivery note to invoice ("Factura din proforma", "Factura din aviz", button
// "Factureaza"). The editor was opened for the new document just before.
class FrmSelFacturaStorno_Proforma_Aviz : public DocumentSelectorWindow {
    Q_OBJECT

  public:
    FrmSelFacturaStorno_Proforma_Aviz(Database& db, const Clock& clock, DerivedDocuments& derived,
                                      std::string strTipDocument, QWidget* parent = nullptr);
    ~FrmSelFacturaStorno_Proforma_Aviz() override;

  private:
    std::unique_ptr<Ui::FrmSelFacturaStorno_Proforma_Aviz> ui_;
};

}  // namespace quorint
