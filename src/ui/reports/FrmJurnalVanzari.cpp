/*
 * Shows the sales journal for a period. The two date pickers and the show button feed
 * SalesJournalModel::setPeriod; ReportViewModel then reads the journal again into the list, and a
 * summary line counts the invoices and gives their total. openFromMenu loads the model and copies
 * its period into the pickers before the window goes modal.
 */
#include "ui/reports/FrmJurnalVanzari.h"

#include <QDate>

#include "core/reports/journal/SalesJournalModel.h"
#include "core/text/AmountText.h"
#include "ui/platform/BusyWindow.h"
#include "ui/platform/RomanianCalendar.h"
#include "ui/platform/UiDates.h"
#include "ui/reports/ReportViewModel.h"
#include "ui_FrmJurnalVanzari.h"

namespace quorint {

FrmJurnalVanzari::FrmJurnalVanzari(SalesJournalModel& model, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::FrmJurnalVanzari>()), model_(model) {
    ui_->setupUi(this);
    RomanianCalendar::apply(*this);
    rows_ = new ReportViewModel(model_.journal(), this);
    ui_->lvJurnal->setModel(rows_);
    for (QDateEdit* picker : {ui_->dtpDeLa, ui_->dtpPanaLa}) {
        connect(picker, &QDateEdit::dateChanged, this, [this] {
            // Both pickers share this handler, so a change to either one sends the period as both
            // pickers now hold it.
            if (!placing_) readPeriod();
        });
    }
    connect(ui_->cmdAfiseaza, &QPushButton::clicked, this, &FrmJurnalVanzari::readPeriod);
    BusyWindow::onClick(ui_->cmdPDF, [this] { model_.cmdPDF_Click(); });
    BusyWindow::onClick(ui_->cmdExport, [this] { model_.cmdExport_Click(); });
    connect(ui_->cmdInchide, &QPushButton::clicked, this, &QDialog::reject);
}

FrmJurnalVanzari::~FrmJurnalVanzari() = default;

void FrmJurnalVanzari::openFromMenu() {
    {
        const BusyWindow busy(this);
        model_.Form_Load();
        // Without placing_, setting the first picker would send a period made of the new start and
        // the old end, and the second picker would then send it again.
        placing_ = true;
        ui_->dtpDeLa->setDate(UiDates::fromIso(model_.from()));
        ui_->dtpPanaLa->setDate(UiDates::fromIso(model_.to()));
        placing_ = false;
        // The busy window closes at the end of this block, so it is gone before exec starts the
        // modal loop.
        reread();
    }
    ui_->dtpDeLa->setFocus();
    exec();
}

void FrmJurnalVanzari::readPeriod() {
    const BusyWindow busy(this);
    model_.setPeriod(UiDates::iso(ui_->dtpDeLa->date()), UiDates::iso(ui_->dtpPanaLa->date()));
    reread();
}

void FrmJurnalVanzari::reread() {
    rows_->reread();
    rows_->shape(*ui_->lvJurnal);
    const SalesJournal& journal = model_.journal();
    const std::size_t invoices = journal.rows().size();
    // Invoices are counted by the journal's rows. For example, 3 rows give "3 facturi, total
    // <amount> lei", 1 row takes the singular "factura", and 0 rows show the no-invoice message
    // without a total.
    ui_->lblRezumat->setText(invoices == 0
                                 ? QStringLiteral("Nicio factura in perioada aleasa")
                                 : QString::number(invoices) +
                                       (invoices == 1 ? QStringLiteral(" factura, total ")
                                                      : QStringLiteral(" facturi, total ")) +
                                       QString::fromStdString(AmountText::format(
                                           journal.total(), journal.valuePattern())) +
                                       QStringLiteral(" lei"));
}

}  // namespace quorint
