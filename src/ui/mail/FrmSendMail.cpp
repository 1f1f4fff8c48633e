/*
 * Shows a mail's recipient, subject, attachment line, message and the model's ipLine() from a
 * SendMailModel, and writes every edit straight back into the model, so the model holds what the
 * boxes show. The constructor fills the boxes before it connects any change signal, so the first
 * fill writes nothing back. The recipient's text turns red whenever the model judges it invalid.
 * Sending disables its button while the model sends and may then move the focus to the recipient.
 * A double click on the attachment line opens the file choice, and the other watched line edits
 * select their text on focus.
 */
#include "ui/mail/FrmSendMail.h"

#include <QEvent>
#include <QLineEdit>
#include <QTimer>

#include "core/mail/SendMailModel.h"
#include "ui_FrmSendMail.h"

namespace quorint {

FrmSendMail::FrmSendMail(SendMailModel& model, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::FrmSendMail>()), model_(model) {
    ui_->setupUi(this);
    ui_->cboSendTo->setEditText(QString::fromStdString(model_.recipient));
    ui_->txtSubiect->setText(QString::fromStdString(model_.subject));
    ui_->txtAttach->setText(QString::fromStdString(model_.attachmentLine()));
    // The message file keeps Windows line ends; the text box shows plain ones.
    ui_->txtMesajHTML->setPlainText(QString::fromStdString(model_.message)
                                        .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    ui_->lblIp->setText(QString::fromStdString(model_.ipLine()));
    paintRecipient();

    // The model's recipient is updated before paintRecipient(), so the colour follows the new
    // text's validity.
    connect(ui_->cboSendTo, &QComboBox::editTextChanged, this, [this](const QString& text) {
        model_.recipient = text.toStdString();
        paintRecipient();
    });
    connect(ui_->txtSubiect, &QLineEdit::textChanged, this,
            [this](const QString& text) { model_.subject = text.toStdString(); });
    // Turns the box's plain line ends back into Windows ones, the reverse of the fill above, so
    // "a\nb" is stored as "a\r\nb".
    connect(ui_->txtMesajHTML, &QPlainTextEdit::textChanged, this, [this] {
        model_.message = ui_->txtMesajHTML->toPlainText()
                             .replace(QStringLiteral("\n"), QStringLiteral("\r\n"))
                             .toStdString();
    });
    connect(ui_->cmdOpenFile, &QToolButton::clicked, this, [this] { model_.cmdOpenFile_Click(); });
    connect(ui_->cmdSend, &QPushButton::clicked, this, &FrmSendMail::send);
    // On txtAttach the filter only catches double clicks; the select-on-focus below skips it.
    ui_->txtAttach->installEventFilter(this);
    ui_->txtSubiect->installEventFilter(this);
    ui_->cboSendTo->lineEdit()->installEventFilter(this);
}

FrmSendMail::~FrmSendMail() = default;

bool FrmSendMail::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick && watched == ui_->txtAttach) {
        model_.cmdOpenFile_Click();
        // Returning true consumes the double click, so the line edit does not also handle it.
        return true;
    }
    if (event->type() == QEvent::FocusIn) {
        if (auto* edit = qobject_cast<QLineEdit*>(watched); edit && edit != ui_->txtAttach) {
            // After the click that gave the focus has placed the cursor.
            QTimer::singleShot(0, edit, &QLineEdit::selectAll);
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FrmSendMail::paintRecipient() {
    QPalette palette = ui_->cboSendTo->lineEdit()->palette();
    palette.setColor(QPalette::Text, model_.recipientValid() ? Qt::black : Qt::red);
    ui_->cboSendTo->lineEdit()->setPalette(palette);
}

void FrmSendMail::send() {
    // The button is re-enabled after cmdSend_Click returns, whatever the send did, because the
    // dialog stays open for further sends.
    ui_->cmdSend->setEnabled(false);
    model_.cmdSend_Click();
    ui_->cmdSend->setEnabled(true);
    if (model_.focusRecipient()) ui_->cboSendTo->setFocus();
}

}  // namespace quorint
