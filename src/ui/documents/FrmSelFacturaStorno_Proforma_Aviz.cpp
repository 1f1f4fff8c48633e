/*
 * Builds the selector window for a document derived from another. A derivation model is made from
 * the database, the clock and the document type, and the form's widgets are then handed to the
 * base window by role.
 */
#include "ui/documents/FrmSelFacturaStorno_Proforma_Aviz.h"

#include "ui_FrmSelFacturaStorno_Proforma_Aviz.h"

namespace quorint {

FrmSelFacturaStorno_Proforma_Aviz::FrmSelFacturaStorno_Proforma_Aviz(Database& db,
                                                                     const Clock& clock,
                                                                     DerivedDocuments& derived,
                                                                     std::string strTipDocument,
                                                                     QWidget* parent)
    : DocumentSelectorWindow(
          DocumentSelectorModel::derivation(db, clock, std::move(strTipDocument)), derived, parent),
      ui_(std::make_unique<Ui::FrmSelFacturaStorno_Proforma_Aviz>()) {
    // The uic pointers in ui_ are set only by setupUi, so it must run before bind reads them.
    ui_->setupUi(this);
    // Each role of the base window gets one widget. The action is cmdStorno for every document
    // type this window is built with.
    bind({.currency = ui_->cboMoneda,
          .issued = ui_->chkEmise,
          .issuedFrom = ui_->DTPicker1,
          .issuedTo = ui_->DTPicker2,
          .due = ui_->chkScadenta,
          .dueFrom = ui_->DTPicker3,
          .dueTo = ui_->DTPicker4,
          .search = ui_->txtCautare,
          .list = ui_->ListView1,
          .action = ui_->cmdStorno});
}

FrmSelFacturaStorno_Proforma_Aviz::~FrmSelFacturaStorno_Proforma_Aviz() = default;

}  // namespace quorint
