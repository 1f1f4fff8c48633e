/*
 * Shows a dialog kept above other windows. Its Split button hands the typed client line to the
 * model and closes the dialog as accepted.
 */
#include "ui/documents/FrmSplitDateClient.h"

#include "core/documents/parties/SplitDateClientModel.h"
#include "ui_FrmSplitDateClient.h"

namespace quorint {

FrmSplitDateClient::FrmSplitDateClient(SplitDateClientModel& model, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::FrmSplitDateClient>()) {
    ui_->setupUi(this);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    // The model is captured by reference, so it must outlive the dialog.
    connect(ui_->cmdSplit, &QPushButton::clicked, this, [this, &model] {
        model.Split(ui_->txtDateClient->text().toStdString());
        accept();
    });
}

FrmSplitDateClient::~FrmSplitDateClient() = default;

}  // namespace quorint
