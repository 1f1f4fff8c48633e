/*
 * Shows the client ageing list of an AgeingModel in a modal dialog and runs its commands from the
 * buttons. The list reaches the tree view through a ReportViewModel, and a ChosenRow maps the
 * chosen view row to a client index. refresh() refreshes the model first, then has the view model
 * read its rows and columns again, then sizes the columns. The button handlers pass chosen() to
 * the model's commands, hand the results to the two callbacks given at construction, and refresh
 * after a reminder goes out. chosen() gives the client count when no client row is chosen.
 */
#include "ui/reports/FrmSolduriClienti.h"

#include <QInputDialog>
#include <memory>

#include "core/mail/SendMailModel.h"
#include "core/reports/ageing/AgeingModel.h"
#include "ui/platform/BusyWindow.h"
#include "ui/platform/ChosenRow.h"
#include "ui/reports/ReportViewModel.h"
#include "ui_FrmSolduriClienti.h"

namespace quorint {

FrmSolduriClienti::FrmSolduriClienti(AgeingModel& model, MailOpener sendMail,
                                     StatementOpener openStatement, QWidget* parent)
    : QDialog(parent),
      ui_(std::make_unique<Ui::FrmSolduriClienti>()),
      model_(model),
      sendMail_(std::move(sendMail)),
      openStatement_(std::move(openStatement)) {
    ui_->setupUi(this);
    rows_ = new ReportViewModel(model_.list(), this);
    ui_->lvSolduri->setModel(rows_);
    // A row stands for the client listed on it; the empty and totals rows for none.
    const auto clients = [this] { return static_cast<int>(model_.list().rows().size()); };
    choice_ = new ChosenRow(
        *ui_->lvSolduri,
        [clients](int row) -> std::optional<std::int64_t> {
            // A row's index is its client's id; rows past the clients, such as totals, have none.
            // With 3 clients, row 3 gives nullopt.
            if (row < 0 || row >= clients()) return std::nullopt;
            return row;
        },
        [clients](std::int64_t id) { return id < clients() ? static_cast<int>(id) : -1; },
        [] { return 1; });
    connect(ui_->cmdReciteste, &QPushButton::clicked, this, &FrmSolduriClienti::refresh);
    connect(ui_->cmdFisaClient, &QPushButton::clicked, this, [this] {
        const std::optional<std::string> client = model_.cmdFisaClient_Click(chosen());
        // Nothing opens when the model names no client or when no statement callback was given.
        if (client && openStatement_) openStatement_(*client);
    });
    connect(ui_->cmdMemento, &QPushButton::clicked, this, [this] {
        std::optional<PaymentReminders::Prepared> prepared;
        {
            // The busy window is scoped to this block, so it closes before the send dialog is
            // shown.
            const BusyWindow busy(this);
            prepared = model_.cmdMemento_Click(chosen());
        }
        if (!prepared) return;
        // The opened mail is owned here and destroyed when the handler ends, after sendMail_ has
        // returned.
        const std::unique_ptr<SendMailModel> mail = model_.reminders().open(*prepared);
        if (sendMail_) sendMail_(*mail);
        // Reloads the list after the reminder, so the list matches the model's state after
        // sending.
        refresh();
    });
    connect(ui_->cmdMementoToti, &QPushButton::clicked, this, [this] {
        model_.cmdMementoToti_Click();
        refresh();
    });
    connect(ui_->cmdTextMemento, &QPushButton::clicked, this, &FrmSolduriClienti::editReminderText);
    BusyWindow::onClick(ui_->cmdPDF, [this] { model_.cmdPDF_Click(); });
    BusyWindow::onClick(ui_->cmdExport, [this] { model_.cmdExport_Click(); });
    // Closing rejects the dialog, which ends the exec() in openFromMenu().
    connect(ui_->cmdInchide, &QPushButton::clicked, this, &QDialog::reject);
}

FrmSolduriClienti::~FrmSolduriClienti() = default;

void FrmSolduriClienti::openFromMenu() {
    // Loads the list before the dialog shows, so it opens on current data.
    refresh();
    // The list is reached with Tab, which chooses its first row: nothing acts on a row before
    // the user has come to the list.
    ui_->cmdReciteste->setFocus();
    exec();
}

void FrmSolduriClienti::refresh() {
    const BusyWindow busy(this);
    // The model is refreshed before the view model rereads, and shape runs last because it sizes
    // the columns just read.
    model_.refresh();
    rows_->reread();
    rows_->shape(*ui_->lvSolduri);
    ui_->lblData->setText(
        QStringLiteral("Rest de plata al facturilor pe zile de la scadenta, "
                       "in moneda fiecarei facturi"));
}

std::size_t FrmSolduriClienti::chosen() const {
    // ChosenRow gives a negative row when nothing is chosen; with 5 clients that case becomes 5.
    const int row = choice_->row();
    // No row is past the list's clients, which the model tells.
    return row < 0 ? model_.list().rows().size() : static_cast<std::size_t>(row);
}

// The stored text uses CRLF line ends, and the dialog edits it with LF ones. The text is converted
// on the way in and back on the way out.
void FrmSolduriClienti::editReminderText() {
    PaymentReminders& reminders = model_.reminders();
    bool accepted = false;
    const QString text = QInputDialog::getMultiLineText(
        this, QString::fromUtf8(PaymentReminders::kTitle),
        QStringLiteral("Textul trimis clientilor cu mementoul de plata:"),
        QString::fromStdString(reminders.defaultText())
            .replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
        &accepted);
    // Cancel leaves the stored reminder text as it was.
    if (!accepted) return;
    reminders.setDefaultText(
        QString(text).replace(QStringLiteral("\n"), QStringLiteral("\r\n")).toStdString());
}

}  // namespace quorint
