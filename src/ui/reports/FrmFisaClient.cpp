/*
 * A dialog over ClientStatementModel. prepare() loads the model and fills the client box and the
 * period. After that, each change of client, period or the all-period box runs readStatement,
 * which hands the choice to the model and redraws the view. placing_ is set while the code itself
 * fills the controls, so their signals do not each start a read. openFromMenu and openFor both
 * call prepare before exec; openFor then reads one client's statement at once.
 */
#include "ui/reports/FrmFisaClient.h"

#include <QCompleter>
#include <QDate>
#include <QLineEdit>

#include "core/reports/ageing/ClientStatementModel.h"
#include "core/text/AmountText.h"
#include "ui/platform/BusyWindow.h"
#include "ui/platform/RomanianCalendar.h"
#include "ui/platform/UiDates.h"
#include "ui/reports/ReportViewModel.h"
#include "ui_FrmFisaClient.h"

namespace quorint {

FrmFisaClient::FrmFisaClient(ClientStatementModel& model, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::FrmFisaClient>()), model_(model) {
    ui_->setupUi(this);
    RomanianCalendar::apply(*this);
    // The table model is built over the model's statement, and reread() refreshes it after each
    // change.
    rows_ = new ReportViewModel(model_.statement(), this);
    ui_->lvFisa->setModel(rows_);
    // A typed part of a name offers every client whose name holds it.
    ui_->cboClient->completer()->setFilterMode(Qt::MatchContains);
    ui_->cboClient->completer()->setCompletionMode(QCompleter::PopupCompletion);
    // activated is emitted only when the user picks or confirms an item.
    connect(ui_->cboClient, &QComboBox::activated, this, [this] {
        if (!placing_) readStatement();
    });
    connect(ui_->chkToataPerioada, &QCheckBox::toggled, this, [this](bool all) {
        ui_->dtpDeLa->setEnabled(!all);
        ui_->dtpPanaLa->setEnabled(!all);
        if (!placing_) readStatement();
    });
    for (QDateEdit* picker : {ui_->dtpDeLa, ui_->dtpPanaLa}) {
        connect(picker, &QDateEdit::dateChanged, this, [this] {
            if (!placing_) readStatement();
        });
    }
    // A click always comes from the user, so it reads without the placing_ check.
    connect(ui_->cmdAfiseaza, &QPushButton::clicked, this, &FrmFisaClient::readStatement);
    BusyWindow::onClick(ui_->cmdPDF, [this] { model_.cmdPDF_Click(); });
    BusyWindow::onClick(ui_->cmdExport, [this] { model_.cmdExport_Click(); });
    connect(ui_->cmdInchide, &QPushButton::clicked, this, &QDialog::reject);
}

FrmFisaClient::~FrmFisaClient() = default;

void FrmFisaClient::prepare() {
    const BusyWindow busy(this);
    model_.Form_Load();
    // setChecked and setDate below emit toggled and dateChanged; without placing_, each would
    // start a read on a half-filled form.
    placing_ = true;
    ui_->cboClient->clear();
    for (const std::string& client : model_.clients()) {
        ui_->cboClient->addItem(QString::fromStdString(client));
    }
    // No client is chosen when the dialog opens.
    ui_->cboClient->setCurrentIndex(-1);
    ui_->cboClient->setEditText({});
    ui_->chkToataPerioada->setChecked(false);
    ui_->dtpDeLa->setDate(UiDates::fromIso(model_.from()));
    ui_->dtpPanaLa->setDate(UiDates::fromIso(model_.to()));
    placing_ = false;
    reread();
}

void FrmFisaClient::openFromMenu() {
    prepare();
    ui_->cboClient->setFocus();
    exec();
}

void FrmFisaClient::openFor(const std::string& client) {
    prepare();
    placing_ = true;
    ui_->cboClient->setEditText(QString::fromStdString(client));
    placing_ = false;
    readStatement();
    ui_->lvFisa->setFocus();
    exec();
}

void FrmFisaClient::readStatement() {
    // The typed text is used rather than the list index, so a name typed by hand also reaches the
    // model.
    const std::string client = ui_->cboClient->currentText().trimmed().toStdString();
    const bool all = ui_->chkToataPerioada->isChecked();
    const BusyWindow busy(this);
    model_.choose(client, all ? std::string() : UiDates::iso(ui_->dtpDeLa->date()),
                  all ? std::string() : UiDates::iso(ui_->dtpPanaLa->date()));
    placing_ = true;
    // The box then shows the client the model settled on.
    ui_->cboClient->setEditText(QString::fromStdString(model_.client()));
    placing_ = false;
    reread();
}

void FrmFisaClient::reread() {
    rows_->reread();
    rows_->shape(*ui_->lvFisa);
    const ClientStatement& statement = model_.statement();
    QStringList balances;
    for (const ClientStatement::Part& part : statement.parts()) {
        balances << QString::fromStdString(
            part.currency + " " + AmountText::format(part.closing, statement.valuePattern()));
    }
    // Two currency parts in RON and EUR give "Sold final: RON <amount>, EUR <amount>". With no
    // parts and no overdue invoices, the label stays empty.
    QString text = balances.isEmpty()
                       ? QString()
                       : QStringLiteral("Sold final: ") + balances.join(QStringLiteral(", "));
    if (const std::size_t overdue = statement.overdueCount(); overdue > 0) {
        text += QStringLiteral("   Facturi cu scadenta depasita: ") + QString::number(overdue);
    }
    ui_->lblSold->setText(text);
}

}  // namespace quorint
