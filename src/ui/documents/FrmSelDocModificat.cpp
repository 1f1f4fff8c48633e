/*
 * A document selector for modifying documents: a DocumentSelectorWindow over
 * DocumentSelectorModel::modification. It hands its widgets to the shared base through bind() and
 * keeps the tab strip and the model's tab in step.
 */
#include "ui/documents/FrmSelDocModificat.h"

#include "ui_FrmSelDocModificat.h"

namespace quorint {

FrmSelDocModificat::FrmSelDocModificat(Database& db, const Clock& clock, DerivedDocuments& derived,
                                       QWidget* parent)
    : DocumentSelectorWindow(DocumentSelectorModel::modification(db, clock), derived, parent),
      ui_(std::make_unique<Ui::FrmSelDocModificat>()) {
    ui_->setupUi(this);
    // The model's tab is shown before the currentChanged connection below exists, so this does not
    // write back into the model or relist.
    ui_->TabStrip1->setCurrentIndex(static_cast<int>(model().tab()));
    bind({.currency = ui_->cboMoneda,
          .issued = ui_->chkEmise,
          .issuedFrom = ui_->DTPicker1,
          .issuedTo = ui_->DTPicker2,
          .due = ui_->chkScadenta,
          .dueFrom = ui_->DTPicker3,
          .dueTo = ui_->DTPicker4,
          .search = ui_->txtCautare,
          .list = ui_->ListView1,
          .action = ui_->cmdModifica});
    connect(ui_->TabStrip1, &QTabWidget::currentChanged, this, [this](int index) {
        // The tab index is taken as the model's Tab value, and the list is rebuilt for it.
        model().setTab(static_cast<DocumentSelectorModel::Tab>(index));
        relist();
    });
}

FrmSelDocModificat::~FrmSelDocModificat() = default;

}  // namespace quorint
