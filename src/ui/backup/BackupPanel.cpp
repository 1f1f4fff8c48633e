/*
 * Binds the backup settings page to BackupSettingsModel. Each edit goes to the model first, and
 * refresh then copies the model's whole state back into the widgets. Enabled states, the
 * recipient's colour and the shown values therefore always come from the model. The two check
 * boxes are passed in from outside this panel's form. Each time the panel is shown, the model is
 * reloaded with Incarca.
 */
#include "ui/backup/BackupPanel.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "ui_BackupPanel.h"

namespace quorint {

BackupPanel::BackupPanel(BackupSettingsModel& model, QCheckBox* localBox, QCheckBox* emailBox,
                         QWidget* parent)
    : QWidget(parent),
      ui_(std::make_unique<Ui::BackupPanel>()),
      model_(model),
      localBox_(localBox),
      emailBox_(emailBox) {
    ui_->setupUi(this);
    // clicked fires only on user action, not on setChecked, so refresh setting the box does not
    // feed back into the model.
    connect(localBox_, &QCheckBox::clicked, this, [this](bool ticked) {
        model_.setLocalBackup(ticked);
        refresh();
    });
    connect(ui_->cmdSelectieCale, &QPushButton::clicked, this, [this] {
        model_.SelectieCale();
        refresh();
    });
    connect(emailBox_, &QCheckBox::clicked, this, [this](bool ticked) {
        model_.setEmailBackup(ticked);
        refresh();
    });
    // textEdited fires only on typing, not on setText, so refresh writing the field does not loop
    // back here.
    connect(ui_->txtEmailBackup, &QLineEdit::textEdited, this, [this](const QString& text) {
        model_.setRecipient(text.toStdString());
        refresh();
    });
    // Stored when the field is left or Enter pressed, not at every key: a half-typed password
    // is never the one an archive goes out with.
    connect(ui_->txtParolaArhiva, &QLineEdit::editingFinished, this, [this] {
        const std::string typed = ui_->txtParolaArhiva->text().toStdString();
        // An unchanged password is not passed to the model again.
        if (typed != model_.archivePassword()) model_.setArchivePassword(typed);
        refresh();
    });
}

BackupPanel::~BackupPanel() = default;

void BackupPanel::showEvent(QShowEvent* event) {
    // Reloads before the base showEvent, so the fields hold the stored values when the panel
    // appears.
    model_.Incarca();
    refresh();
    QWidget::showEvent(event);
}

void BackupPanel::refresh() {
    localBox_->setChecked(model_.localBackup());
    emailBox_->setChecked(model_.emailBackup());
    ui_->txtCale->setText(QString::fromStdString(model_.folder()));
    ui_->txtCale->setEnabled(model_.folderEnabled());
    ui_->cmdSelectieCale->setEnabled(model_.folderEnabled());
    const QString recipient = QString::fromStdString(model_.recipient());
    // The text is replaced only when it differs, so typing does not lose its cursor position.
    if (ui_->txtEmailBackup->text() != recipient) ui_->txtEmailBackup->setText(recipient);
    ui_->txtEmailBackup->setEnabled(model_.recipientEnabled());
    // Red marks a recipient the model reports as not valid.
    ui_->txtEmailBackup->setStyleSheet(model_.recipientValid() ? "color: black;" : "color: red;");
    const QString archive = QString::fromStdString(model_.archivePassword());
    // Rewritten only when it differs, as with the recipient field.
    if (ui_->txtParolaArhiva->text() != archive) ui_->txtParolaArhiva->setText(archive);
    ui_->txtParolaArhiva->setEnabled(model_.archivePasswordEnabled());
}

}  // namespace quorint
