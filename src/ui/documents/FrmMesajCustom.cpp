/*
 * A dialog holding its own copy of a MesajCustomModel. Each of its three buttons goes through
 * click(), which asks the model for the next step. The dialog then either closes with accept() or
 * emits actionRequested and stays open, so the buttons can be used any number of times.
 */
#include "ui/documents/FrmMesajCustom.h"

#include "ui_FrmMesajCustom.h"

namespace quorint {

FrmMesajCustom::FrmMesajCustom(MesajCustomModel model, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::FrmMesajCustom>()), model_(std::move(model)) {
    ui_->setupUi(this);
    connect(ui_->cmdGenereazaPdf, &QPushButton::clicked, this,
            [this] { click(MesajCustomModel::Button::GenereazaPdf); });
    connect(ui_->cmdTransmiteEmail, &QPushButton::clicked, this,
            [this] { click(MesajCustomModel::Button::TransmiteEmail); });
    connect(ui_->cmdInchide, &QPushButton::clicked, this,
            [this] { click(MesajCustomModel::Button::Inchide); });
}

FrmMesajCustom::~FrmMesajCustom() = default;

void FrmMesajCustom::setPdfAvailable(bool available) {
    ui_->cmdGenereazaPdf->setEnabled(available);
}

void FrmMesajCustom::setEmailAvailable(bool available) {
    ui_->cmdTransmiteEmail->setEnabled(available);
}

// Next::Close ends the dialog without emitting. Every other Next value goes out through the signal
// unchanged.
void FrmMesajCustom::click(MesajCustomModel::Button button) {
    const MesajCustomModel::Next next = model_.click(button);
    if (next == MesajCustomModel::Next::Close) {
        accept();
        return;
    }
    emit actionRequested(next);
}

}  // namespace quorint
