/*
 * A password prompt built from its form: OK accepts and Renunta rejects, and ask() runs the dialog
 * modally and turns the outcome into an optional text.
 */
#include "ui/platform/FrmParola.h"

#include <QPushButton>

#include "ui_FrmParola.h"

namespace quorint {

FrmParola::FrmParola(const QString& text, const QString& title, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::FrmParola>()) {
    ui_->setupUi(this);
    setWindowTitle(title);
    ui_->lblText->setText(text);
    connect(ui_->cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->cmdRenunta, &QPushButton::clicked, this, &QDialog::reject);
    // Focus is set before exec, so the user can start typing in the field at once.
    ui_->txtParola->setFocus();
}

FrmParola::~FrmParola() = default;

std::optional<std::string> FrmParola::ask() {
    if (exec() != QDialog::Accepted) return std::nullopt;
    return ui_->txtParola->text().toStdString();
}

}  // namespace quorint
