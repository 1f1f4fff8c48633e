/*
 * Wraps MesajBackupModel in a modeless reminder dialog: the model decides whether the window shows
 * and keeps the never-again choice, while the two buttons close the window or hand off to the
 * configure callback.
 */
#include "ui/backup/FrmMesajBackup.h"

#include <QCheckBox>
#include <QPushButton>

#include "ui_FrmMesajBackup.h"

namespace quorint {

FrmMesajBackup::FrmMesajBackup(MesajBackupModel& model, std::function<void()> configure,
                               QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::FrmMesajBackup>()), model_(model) {
    ui_->setupUi(this);
    connect(ui_->cmdNuAcum, &QPushButton::clicked, this, &QDialog::reject);
    // The callback is moved into the connection, so the dialog holds it for as long as the button
    // stays connected.
    connect(ui_->cmdSetezAcum, &QPushButton::clicked, this,
            [configure = std::move(configure)] { configure(); });
    // The released mouse and the space bar alike: the model asks, then the box shows its answer.
    connect(ui_->chkNuMaiAfisa, &QCheckBox::clicked, this, [this](bool ticked) {
        model_.setNeverAgain(ticked);
        ui_->chkNuMaiAfisa->setChecked(model_.neverAgain());
    });
}

FrmMesajBackup::~FrmMesajBackup() = default;

void FrmMesajBackup::ShowfrmMesajBackup() {
    if (!model_.ShowfrmMesajBackup()) return;
    // Each showing starts with the never-again box clear, whatever it showed last time.
    ui_->chkNuMaiAfisa->setChecked(false);
    // raise and activateWindow bring the window to the front and give it focus even when it was
    // already open.
    show();
    raise();
    activateWindow();
}

}  // namespace quorint
