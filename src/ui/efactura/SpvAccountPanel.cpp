/*
 * Edits the e-Factura account fields through the model. The typed fields are handed over before
 * each save or authorisation, and afterwards all fields and the state are read back from the
 * model.
 */
#include "ui/efactura/SpvAccountPanel.h"

#include "core/efactura/spv/SpvAccountModel.h"
#include "ui/platform/BusyWindow.h"
#include "ui_SpvAccountPanel.h"

namespace quorint {

SpvAccountPanel::SpvAccountPanel(SpvAccountModel& model, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::SpvAccountPanel>()), model_(model) {
    ui_->setupUi(this);
    connect(ui_->cmdSpvSalveaza, &QPushButton::clicked, this, [this] {
        // take comes first, so the model saves what is typed rather than what it last held.
        take();
        model_.Salveaza();
        refresh();
    });
    connect(ui_->cmdSpvAutorizeaza, &QPushButton::clicked, this, [this] {
        // The same order applies to authorising: the fields are taken first, and the busy window
        // belongs to the top-level window and ends before refresh runs.
        take();
        {
            const BusyWindow busy(window());
            model_.Autorizeaza();
        }
        refresh();
    });
    model_.Incarca();
    refresh();
}

SpvAccountPanel::~SpvAccountPanel() = default;

void SpvAccountPanel::take() {
    model_.setClientId(ui_->txtSpvClientId->text().toStdString());
    model_.setClientSecret(ui_->txtSpvClientSecret->text().toStdString());
    model_.setRedirectUri(ui_->txtSpvRedirect->text().toStdString());
}

void SpvAccountPanel::refresh() {
    ui_->txtSpvClientId->setText(QString::fromStdString(model_.clientId()));
    ui_->txtSpvRedirect->setText(QString::fromStdString(model_.redirectUri()));
    ui_->txtSpvClientSecret->setText(QString::fromStdString(model_.clientSecret()));
    // The placeholder appears only when the model reports that a secret is kept.
    ui_->txtSpvClientSecret->setPlaceholderText(
        model_.secretKept() ? QStringLiteral("(pastrat; scrieti altul pentru a-l schimba)")
                            : QString());
    ui_->lblSpvStare->setText(QString::fromStdString(model_.stare()));
}

void SpvAccountPanel::showEvent(QShowEvent* event) {
    // The tokens may have changed since (a renewal, a script): the state is read again.
    ui_->lblSpvStare->setText(QString::fromStdString(model_.stare()));
    QWidget::showEvent(event);
}

}  // namespace quorint
