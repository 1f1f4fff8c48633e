/*
 * Offers a stored receipt through FrmMesajCustom: the PDF and e-mail choices are enabled only when
 * their callbacks are set, and a requested choice calls the matching callback with the collection
 * ID.
 */
#include "ui/collections/ReceiptActions.h"

#include <string>

#include "core/documents/registration/MesajCustomModel.h"
#include "ui/documents/FrmMesajCustom.h"

namespace quorint {

void ReceiptActions::offer(std::int64_t collectionId, QWidget* parent) const {
    FrmMesajCustom dialog(MesajCustomModel(std::string(MesajCustomModel::kChitanta)), parent);
    dialog.setPdfAvailable(static_cast<bool>(print_));
    dialog.setEmailAvailable(static_cast<bool>(mail_));
    // The lambda captures this, and exec blocks until the dialog closes; any choice other than
    // these two does nothing here.
    QObject::connect(&dialog, &FrmMesajCustom::actionRequested, &dialog,
                     [this, collectionId](MesajCustomModel::Next next) {
                         if (next == MesajCustomModel::Next::ReceiptPdf && print_) {
                             print_(collectionId);
                         } else if (next == MesajCustomModel::Next::ReceiptEmail && mail_) {
                             mail_(collectionId);
                         }
                     });
    dialog.exec();
}

}  // namespace quorint
