/*
 * Binds a MailAccountModel to a panel of three kind radio buttons, six line edits, an
 * authentication check box and an apply button. Typing in a box writes straight into the model's
 * fields through a member pointer. A kind change, the check box and apply each call the model and
 * then refresh(). refresh() reads the kind, the field values and the model's controls (visibility,
 * editability, email caption) back into the widgets. The filling_ flag that refresh() raises keeps
 * the toggled signals it triggers from counting as user choices. The email box turns red whenever
 * the model reports the address invalid.
 */
#include "ui/mail/MailAccountPanel.h"

#include <QLineEdit>
#include <string>

#include "core/mail/MailAccountModel.h"
#include "ui_MailAccountPanel.h"

namespace quorint {

namespace {

// A read-only field is also disabled, so it cannot take the focus.
void showField(QLineEdit* edit, const std::string& text, bool visible, bool editable) {
    edit->setText(QString::fromStdString(text));
    edit->setVisible(visible);
    edit->setReadOnly(!editable);
    // Read-only fields are greyed, as the old window showed them.
    edit->setEnabled(editable);
}

}  // namespace

MailAccountPanel::MailAccountPanel(MailAccountModel& model, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::MailAccountPanel>()), model_(model) {
    ui_->setupUi(this);
    // Pairs each radio button with its kind, so one loop connects all three.
    const std::pair<QRadioButton*, MailKind> kinds[] = {{ui_->optQuorint, MailKind::Quorint},
                                                        {ui_->optFurnizor, MailKind::Smtp},
                                                        {ui_->optGmail, MailKind::Gmail}};
    for (const auto& [button, kind] : kinds) {
        // toggled fires for the button turned off as well as the one turned on; only the "on"
        // signal calls choose(), so each switch reaches the model once. The init-capture copies
        // the structured binding, which a C++17 lambda cannot capture directly.
        connect(button, &QRadioButton::toggled, this, [this, kind = kind](bool on) {
            if (on && !filling_) choose(kind);
        });
    }
    // Each box is paired with a pointer to the MailFields member it edits, so one lambda serves
    // all six.
    const std::pair<QLineEdit*, std::string MailFields::*> edits[] = {
        {ui_->txtSMTP, &MailFields::server}, {ui_->txtPort, &MailFields::port},
        {ui_->txtEmail, &MailFields::email}, {ui_->txtParola, &MailFields::password},
        {ui_->txtCont, &MailFields::login},  {ui_->txtParolaCont, &MailFields::loginPassword}};
    for (const auto& [edit, member] : edits) {
        // textEdited fires only for user edits, not for refresh()'s setText calls, which is why
        // these handlers need no filling_ check.
        connect(edit, &QLineEdit::textEdited, this, [this, member = member](const QString& text) {
            model_.fields().*member = text.toStdString();
            paintEmail();
        });
    }
    connect(ui_->chkAutentificare, &QCheckBox::toggled, this, [this](bool on) {
        if (filling_) return;
        model_.fields().authenticate = on;
        // Refreshed so the widgets follow whatever controls the model reports after the change.
        refresh();
    });
    connect(ui_->cmdAplica, &QPushButton::clicked, this, &MailAccountPanel::apply);
    refresh();
}

MailAccountPanel::~MailAccountPanel() = default;

void MailAccountPanel::refresh() {
    // Raised before the setChecked calls below, which emit toggled; lowered only once every widget
    // is filled.
    filling_ = true;
    const MailFields& f = model_.fields();
    const MailControls c = model_.controls();
    ui_->optQuorint->setChecked(model_.kind() == MailKind::Quorint);
    ui_->optFurnizor->setChecked(model_.kind() == MailKind::Smtp);
    ui_->optGmail->setChecked(model_.kind() == MailKind::Gmail);
    showField(ui_->txtSMTP, f.server, true, c.serverEditable);
    showField(ui_->txtPort, f.port, true, c.portEditable);
    showField(ui_->txtEmail, f.email, true, c.emailEditable);
    // The leading "&" makes the caption's first letter the label's Alt shortcut.
    ui_->lblEmail->setText(QString::fromStdString("&" + c.emailCaption));
    showField(ui_->txtParola, f.password, c.passwordVisible, c.passwordEditable);
    ui_->lblParola->setVisible(c.passwordVisible);
    ui_->chkAutentificare->setChecked(f.authenticate);
    ui_->chkAutentificare->setVisible(c.authenticateVisible);
    ui_->chkAutentificare->setEnabled(c.authenticateEnabled);
    showField(ui_->txtCont, f.login, c.loginVisible, c.loginEditable);
    showField(ui_->txtParolaCont, f.loginPassword, c.loginVisible, c.loginEditable);
    ui_->lblCont->setVisible(c.loginVisible);
    ui_->lblParolaCont->setVisible(c.loginVisible);
    paintEmail();
    filling_ = false;
}

void MailAccountPanel::choose(MailKind kind) {
    model_.Alege(kind);
    refresh();
}

void MailAccountPanel::apply() {
    ui_->cmdAplica->setEnabled(false);
    model_.Aplica();
    ui_->cmdAplica->setEnabled(true);
    // Refreshed after Aplica, so any field or kind the model changed during the apply is shown.
    refresh();
}

void MailAccountPanel::paintEmail() {
    QPalette palette = ui_->txtEmail->palette();
    palette.setColor(QPalette::Text, model_.emailValid() ? Qt::black : Qt::red);
    ui_->txtEmail->setPalette(palette);
}

}  // namespace quorint
