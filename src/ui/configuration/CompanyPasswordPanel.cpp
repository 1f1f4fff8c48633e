/*
 * Runs the company password group box over CompanyPasswordModel. Both buttons copy the typed text
 * into the model and call Schimba or Elimina. When that call returns true, the injected callback
 * ends the program and the panel is not repainted. Otherwise, and each time the panel is shown,
 * refresh reads the state text, the button caption and which controls are enabled back from the
 * model.
 */
#include "ui/configuration/CompanyPasswordPanel.h"

#include <QLineEdit>
#include <QPushButton>

#include "ui_CompanyPasswordPanel.h"

namespace quorint {

CompanyPasswordPanel::CompanyPasswordPanel(CompanyPasswordModel& model,
                                           std::function<void()> endProgram, QWidget* parent)
    : QGroupBox(parent),
      ui_(std::make_unique<Ui::CompanyPasswordPanel>()),
      model_(model),
      endProgram_(std::move(endProgram)) {
    ui_->setupUi(this);
    connect(ui_->cmdSchimbaParola, &QPushButton::clicked, this, [this] {
        // Both boxes are copied into the model on every click, so Schimba sees the text as it
        // stands at that moment. The two values are not compared here.
        model_.setNewPassword(ui_->txtParolaNoua->text().toStdString());
        model_.setConfirmation(ui_->txtConfirmareParola->text().toStdString());
        if (model_.Schimba()) {
            endProgram_();
            return;
        }
        refresh();
    });
    connect(ui_->cmdEliminaParola, &QPushButton::clicked, this, [this] {
        if (model_.Elimina()) {
            endProgram_();
            return;
        }
        refresh();
    });
}

CompanyPasswordPanel::~CompanyPasswordPanel() = default;

// Refreshing before the base handler means the panel reflects the model each time it appears, not
// only when it was built.
void CompanyPasswordPanel::showEvent(QShowEvent* event) {
    refresh();
    QGroupBox::showEvent(event);
}

void CompanyPasswordPanel::refresh() {
    ui_->lblStareParola->setText(QString::fromStdString(model_.state()));
    ui_->cmdSchimbaParola->setText(model_.hasOwnPassword() ? "&Schimba parola"
                                                           : "&Stabileste parola");
    // Removing needs an own password. Typing and setting need onFile() to be true, whatever the
    // password state.
    ui_->cmdEliminaParola->setEnabled(model_.hasOwnPassword());
    for (QWidget* control : {static_cast<QWidget*>(ui_->txtParolaNoua),
                             static_cast<QWidget*>(ui_->txtConfirmareParola),
                             static_cast<QWidget*>(ui_->cmdSchimbaParola)}) {
        control->setEnabled(model_.onFile());
    }
}

}  // namespace quorint
