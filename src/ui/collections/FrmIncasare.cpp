/*
 * Shows IncasareModel as a dialog. The constructor loads the model, fills the kind list and the
 * first values, then routes each widget's edits into the model and calls refresh to paint the
 * model's state back. Combos are signal-blocked while they are repainted, so a programmatic change
 * does not echo back into the model. The collect button stores through the model and accepts on
 * success, otherwise moving focus to whichever of kind or number is still unset.
 */
#include "ui/collections/FrmIncasare.h"

#include <QSignalBlocker>

#include "ui/platform/ModelText.h"
#include "ui/platform/RomanianCalendar.h"
#include "ui/platform/UiDates.h"
#include "ui/platform/WindowPlacement.h"
#include "ui_FrmIncasare.h"

namespace quorint {

FrmIncasare::FrmIncasare(Database& db, Prompter& prompter, const Clock& clock,
                         SelIncasareModel& invoices, QWidget* parent)
    : QDialog(parent),
      ui_(std::make_unique<Ui::FrmIncasare>()),
      model_(db, prompter, clock, invoices) {
    ui_->setupUi(this);
    RomanianCalendar::apply(*this);
    // Form_Load comes first because the date, the amount and refresh below all read what it
    // loaded.
    model_.Form_Load();
    {
        const QSignalBlocker block(ui_->cboTipDocumentIncasare);
        for (const std::string& kind : IncasareModel::kinds()) {
            ui_->cboTipDocumentIncasare->addItem(ModelText::from(kind));
        }
    }
    ui_->dtpData->setDate(UiDates::toQDate(model_.date()));
    ui_->txtValoareIncasata->setText(ModelText::from(model_.txtValoareIncasata()));
    refresh();

    connect(ui_->cboTipDocumentIncasare, &QComboBox::currentTextChanged, this,
            [this](const QString& kind) {
                // define is true when the user agreed to define a receipt series now; refresh runs
                // first so the form shows the new kind before the signal opens the configuration
                // window.
                const bool define = model_.cboTipDocumentIncasare_Click(kind.toStdString());
                refresh();
                if (define) emit receiptSeriesWanted();
            });
    connect(ui_->cboSerieChitanta, &QComboBox::activated, this, [this](int index) {
        // The combo's index selects in the model's series list; refresh then shows the number
        // field as the model now has it.
        model_.series().choose(index);
        refresh();
    });
    connect(ui_->txtNrDocument, &QLineEdit::textEdited, this,
            [this](const QString& text) { model_.setTxtNrDocument(text.toStdString()); });
    connect(ui_->dtpData, &QDateEdit::dateChanged, this,
            [this](const QDate& date) { model_.setDate(UiDates::fromQDate(date)); });
    connect(ui_->cmdIncaseaza, &QPushButton::clicked, this, [this] {
        // Disabled while the model stores, so a click delivered meanwhile cannot start a second
        // store.
        ui_->cmdIncaseaza->setEnabled(false);
        const bool stored = model_.cmdIncaseaza_Click();
        ui_->cmdIncaseaza->setEnabled(true);
        if (stored) {
            accept();
        } else if (model_.kind() == IncasareModel::kNoKind) {
            ui_->cboTipDocumentIncasare->setFocus();
        } else if (model_.txtNrDocument().empty()) {
            ui_->txtNrDocument->setFocus();
        }
    });
    WindowPlacement::centre(*this);
}

FrmIncasare::~FrmIncasare() = default;

// Both combos are blocked so repainting them does not feed back into the handlers connected in the
// constructor.
void FrmIncasare::refresh() {
    const QSignalBlocker blockKind(ui_->cboTipDocumentIncasare);
    const QSignalBlocker blockSeries(ui_->cboSerieChitanta);
    ui_->cboTipDocumentIncasare->setCurrentText(ModelText::from(model_.kind()));
    // The label's mnemonic points at whichever field is in use: the series combo when series are
    // shown, the number field otherwise.
    ui_->lblSerie->setText(model_.seriesVisible() ? "&Serie:" : "&Serie / Nr.:");
    ui_->lblSerie->setBuddy(model_.seriesVisible() ? static_cast<QWidget*>(ui_->cboSerieChitanta)
                                                   : static_cast<QWidget*>(ui_->txtNrDocument));
    ui_->cboSerieChitanta->setVisible(model_.seriesVisible());
    // Cleared and refilled on every refresh, so the items always match the model's current list
    // before its selection is set.
    ui_->cboSerieChitanta->clear();
    for (const std::string& series : model_.series().items()) {
        ui_->cboSerieChitanta->addItem(ModelText::from(series));
    }
    ui_->cboSerieChitanta->setCurrentIndex(model_.series().selected());
    ui_->txtNrDocument->setReadOnly(!model_.numberEditable());
    ui_->txtNrDocument->setText(ModelText::from(model_.txtNrDocument()));
}

}  // namespace quorint
