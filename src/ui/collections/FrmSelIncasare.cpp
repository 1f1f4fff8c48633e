/*
 * Lets the user pick invoices of one client to collect, over SelIncasareModel. Each filter
 * (client, currency, search text, issue or due period) goes to the model and refreshList then
 * rereads InvoiceListViewModel; its modelReset clears the amount editor and repaints the total.
 * Ticks arrive through the list model's ticked signal, and the amount editor writes back to the
 * model and repaints the rows. openCollection hands the model to a modal FrmIncasare and offers a
 * stored receipt to ReceiptActions.
 */
#include "ui/collections/FrmSelIncasare.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QShortcut>
#include <QSignalBlocker>

#include "core/documents/currency/Currencies.h"
#include "ui/collections/FrmIncasare.h"
#include "ui/collections/InvoiceListViewModel.h"
#include "ui/platform/ModelText.h"
#include "ui/platform/RomanianCalendar.h"
#include "ui/platform/UiDates.h"
#include "ui/platform/WindowPlacement.h"
#include "ui_FrmSelIncasare.h"

namespace quorint {

FrmSelIncasare::FrmSelIncasare(Database& db, Prompter& prompter, const Clock& clock,
                               const std::filesystem::path& companySettings,
                               SelIncasareModel::RateFetch fetch, ReceiptActions receipts,
                               QWidget* parent)
    : QDialog(parent),
      ui_(std::make_unique<Ui::FrmSelIncasare>()),
      db_(db),
      prompter_(prompter),
      clock_(clock),
      model_(db, prompter, clock, companySettings, std::move(fetch)),
      receipts_(std::move(receipts)) {
    ui_->setupUi(this);
    RomanianCalendar::apply(*this);
    // Form_Load comes before the combos and dates are filled from it and before the list model
    // reads its list.
    model_.Form_Load();
    {
        const QSignalBlocker blockClients(ui_->cboClientNume);
        const QSignalBlocker blockCurrency(ui_->cboSelectieValuta);
        for (const std::string& name : model_.clients())
            ui_->cboClientNume->addItem(ModelText::from(name));
        for (const std::string& caption : Currencies::captions()) {
            ui_->cboSelectieValuta->addItem(ModelText::from(caption));
        }
        ui_->cboSelectieValuta->setCurrentText(ModelText::from(model_.currency()));
        // Both periods start on the same range, taken from the model's issue dates.
        for (auto* date : {ui_->dtpEmiseDe, ui_->dtpScadentaDe}) {
            date->setDate(UiDates::toQDate(model_.issuedFrom()));
        }
        for (auto* date : {ui_->dtpEmisePanaLa, ui_->dtpScadentaPanaLa}) {
            date->setDate(UiDates::toQDate(model_.issuedTo()));
        }
    }
    // Built only after Form_Load, as its constructor takes the model's list.
    rows_ = std::make_unique<InvoiceListViewModel>(model_);
    ui_->ListView1->setModel(rows_.get());
    // Connected before the first refreshList, so even the first reset clears the editor and shows
    // the total.
    connect(rows_.get(), &QAbstractItemModel::modelReset, this, &FrmSelIncasare::listReset);
    refreshList();
    refreshRate();

    connect(ui_->cboClientNume, &QComboBox::currentIndexChanged, this, [this](int index) {
        model_.cboClientNume_Click(index);
        refreshList();
    });
    connect(ui_->cboSelectieValuta, &QComboBox::currentTextChanged, this,
            [this](const QString& caption) {
                model_.cboSelectieValuta_Click(caption.toStdString());
                refreshList();
                refreshRate();
            });
    connect(ui_->cmdPreluareCurs, &QToolButton::clicked, this, [this] {
        model_.PreluareCurs();
        refreshList();
        refreshRate();
    });
    connect(ui_->txtCursValutar, &QLineEdit::textEdited, this,
            [this](const QString& text) { model_.setTxtCursValutar(text.toStdString()); });
    // refreshRate repaints the rate captions, the BNR option and the total, which are read from
    // the model after the option changes.
    connect(ui_->optionCursFactura, &QRadioButton::toggled, this, [this](bool on) {
        model_.setOptionCursFactura(on);
        refreshRate();
    });
    connect(ui_->txtCautare, &QLineEdit::textChanged, this, [this](const QString& text) {
        model_.txtCautare_Change(text.toStdString());
        refreshList();
    });
    // Run once before the handlers, so the date fields start enabled to match the two boxes.
    enableDates();
    connect(ui_->chkEmise, &QCheckBox::toggled, this, [this](bool on) {
        // The periods exclude each other: with the due box ticked, ticking the issue box unticks
        // it, its own handler runs enableDates and datesChanged, and then this handler runs both
        // again.
        if (on) ui_->chkScadenta->setChecked(false);
        enableDates();
        datesChanged();
    });
    connect(ui_->chkScadenta, &QCheckBox::toggled, this, [this](bool on) {
        if (on) ui_->chkEmise->setChecked(false);
        enableDates();
        datesChanged();
    });
    for (auto* date :
         {ui_->dtpEmiseDe, ui_->dtpEmisePanaLa, ui_->dtpScadentaDe, ui_->dtpScadentaPanaLa}) {
        connect(date, &QDateEdit::dateChanged, this, [this] { datesChanged(); });
    }
    connect(rows_.get(), &InvoiceListViewModel::ticked, this, &FrmSelIncasare::ticked);
    // The row's box is off to the right and the keys leave the current cell on "Nr.crt":
    // Space ticks the current row whichever of its cells is current.
    auto* space = new QShortcut(QKeySequence(Qt::Key_Space), ui_->ListView1);
    space->setContext(Qt::WidgetShortcut);
    connect(space, &QShortcut::activated, this, [this] {
        const QModelIndex current = ui_->ListView1->currentIndex();
        if (!current.isValid()) return;
        const QModelIndex box =
            rows_->index(current.row(), static_cast<int>(SelIncasareModel::kTickColumn));
        // The state is read from the tick cell and the opposite written through setData, so a
        // Space press takes the same path as a click: model, repaint and the ticked signal.
        const bool ticked = box.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        rows_->setData(box, static_cast<int>(ticked ? Qt::Unchecked : Qt::Checked),
                       Qt::CheckStateRole);
    });
    connect(ui_->ListView1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                // Rows without an invoice ID are skipped; otherwise the model selects the row and
                // the editor shows its amount, enabled only when the model shows the editor.
                if (!current.isValid() || !rows_->idAt(current.row())) return;
                model_.selectRow(static_cast<std::size_t>(current.row()));
                ui_->txtValDeIncasat->setText(ModelText::from(model_.txtValDeIncasat()));
                ui_->txtValDeIncasat->setEnabled(model_.editorVisible());
            });
    connect(ui_->txtValDeIncasat, &QLineEdit::textEdited, this, [this](const QString& text) {
        model_.txtValDeIncasat_Change(text.toStdString());
        // The model may keep other text than was typed; the field is rewritten only when they
        // differ, so an accepted keystroke does not reset the caret.
        if (model_.txtValDeIncasat() != text.toStdString()) {
            ui_->txtValDeIncasat->setText(ModelText::from(model_.txtValDeIncasat()));
        }
        // The amount also shows in the list, so the rows and the total are repainted.
        rows_->ticksChanged();
        refreshTotal();
    });
    connect(ui_->cmdIncasare, &QPushButton::clicked, this, &FrmSelIncasare::openCollection);
    WindowPlacement::centre(*this);
}

FrmSelIncasare::~FrmSelIncasare() = default;

// One period reaches the model at a time, by case: issue ticked sends only the issue period, on;
// due ticked sends only the due period, on; neither ticked sends both, each off. The list is
// reread afterwards.
void FrmSelIncasare::datesChanged() {
    if (ui_->chkEmise->isChecked() || !ui_->chkScadenta->isChecked()) {
        model_.setIssuedPeriod(ui_->chkEmise->isChecked(),
                               UiDates::fromQDate(ui_->dtpEmiseDe->date()),
                               UiDates::fromQDate(ui_->dtpEmisePanaLa->date()));
    }
    if (!ui_->chkEmise->isChecked()) {
        model_.setDuePeriod(ui_->chkScadenta->isChecked(),
                            UiDates::fromQDate(ui_->dtpScadentaDe->date()),
                            UiDates::fromQDate(ui_->dtpScadentaPanaLa->date()));
    }
    refreshList();
}

void FrmSelIncasare::othersWrote(const std::set<std::string>& tables) {
    // A write to any tables other than these two is ignored.
    if (!tables.contains("tbldocumente") && !tables.contains("tblincasaridefalcate")) return;
    model_.othersWrote();
    refreshList();
    refreshTotal();
}

void FrmSelIncasare::refreshList() {
    // reread resets the list model, which by the connection in the constructor runs listReset.
    rows_->reread();
    rows_->shape(*ui_->ListView1);
}

void FrmSelIncasare::listReset() {
    ui_->txtValDeIncasat->clear();
    ui_->txtValDeIncasat->setEnabled(false);
    refreshTotal();
}

void FrmSelIncasare::refreshRate() {
    const bool foreign = model_.rateVisible();
    ui_->fraCursValutar->setVisible(foreign);
    ui_->txtCursValutar->setText(ModelText::from(model_.txtCursValutar()));
    ui_->optionCursBNR->setText(ModelText::from(model_.optionCursBNRCaption()));
    ui_->optionCursFactura->setText(ModelText::from(model_.optionCursFacturaCaption()));
    ui_->optionCursFactura->setEnabled(model_.optionCursFacturaEnabled());
    // The BNR option is set only when the model asks for it; the invoice-rate button is blocked
    // meanwhile so its being unticked does not call setOptionCursFactura back into the model.
    if (model_.optionCursBNR()) {
        const QSignalBlocker block(ui_->optionCursFactura);
        ui_->optionCursBNR->setChecked(true);
    }
    ui_->lblTotalValoareIncasare->setText(ModelText::from(model_.lblTotalValoareIncasare()));
}

void FrmSelIncasare::refreshTotal() {
    ui_->txtTotalValDeIncasat->setText(ModelText::from(model_.txtTotalValDeIncasat()));
}

// Makes the ticked row current on its tick cell; setCurrentIndex runs the currentChanged handler,
// which selects the row in the model before the editor reads it below.
void FrmSelIncasare::ticked(int row) {
    const QModelIndex tick = rows_->index(row, static_cast<int>(SelIncasareModel::kTickColumn));
    ui_->ListView1->setCurrentIndex(tick);
    ui_->ListView1->scrollTo(tick);
    ui_->txtValDeIncasat->setText(ModelText::from(model_.txtValDeIncasat()));
    ui_->txtValDeIncasat->setEnabled(model_.editorVisible());
    // When the editor is enabled it takes focus with its text selected, so a typed amount replaces
    // the shown one.
    if (model_.editorVisible()) {
        ui_->txtValDeIncasat->setFocus();
        ui_->txtValDeIncasat->selectAll();
    }
    refreshTotal();
    refreshRate();
}

void FrmSelIncasare::enableDates() {
    ui_->dtpEmiseDe->setEnabled(ui_->chkEmise->isChecked());
    ui_->dtpEmisePanaLa->setEnabled(ui_->chkEmise->isChecked());
    ui_->dtpScadentaDe->setEnabled(ui_->chkScadenta->isChecked());
    ui_->dtpScadentaPanaLa->setEnabled(ui_->chkScadenta->isChecked());
}

void FrmSelIncasare::openCollection() {
    // A refused start moves focus to the rate field only when a BNR rate applies and is still
    // empty.
    if (!model_.cmdIncasare_Click()) {
        if (model_.rateVisible() && model_.optionCursBNR() && model_.txtCursValutar().empty()) {
            ui_->txtCursValutar->setFocus();
        }
        return;
    }
    // The collection dialog uses model_ for its invoices and runs modally; its series request is
    // passed on as this window's own signal.
    FrmIncasare collection(db_, prompter_, clock_, model_, this);
    connect(&collection, &FrmIncasare::receiptSeriesWanted, this,
            &FrmSelIncasare::receiptSeriesWanted);
    const bool stored = collection.exec() == QDialog::Accepted;
    // The ID and kind are read before the list is reloaded, and the client is chosen again whether
    // or not anything was stored.
    const std::int64_t id = collection.model().collectionId();
    const bool receipt = collection.model().kind() == IncasareModel::kReceipt;
    model_.cboClientNume_Click();
    refreshList();
    // Only a stored receipt is offered; a cancelled dialog or another document kind ends here.
    if (!stored || !receipt) return;
    receipts_.offer(id, this);
}

}  // namespace quorint
