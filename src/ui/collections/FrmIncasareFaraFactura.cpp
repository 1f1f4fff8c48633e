/*
 * Shows IncasareFaraFacturaModel, a collection not tied to an invoice, as a dialog. Combos, the
 * auto-update box, the date and the rate button send their changes to the model at once and are
 * repainted by showClient, showRate or showSeries; the client fields, amount, description and rate
 * text are read back only by takeClient just before storing. The series is repainted each time the
 * visible window is activated, and a stored collection is offered to ReceiptActions before the
 * dialog is accepted.
 */
#include "ui/collections/FrmIncasareFaraFactura.h"

#include <QEvent>
#include <QSignalBlocker>

#include "core/documents/currency/Currencies.h"
#include "ui/platform/ModelText.h"
#include "ui/platform/RomanianCalendar.h"
#include "ui/platform/UiDates.h"
#include "ui/platform/WindowPlacement.h"
#include "ui_FrmIncasareFaraFactura.h"

namespace quorint {

FrmIncasareFaraFactura::FrmIncasareFaraFactura(Database& db, Prompter& prompter, const Clock& clock,
                                               const std::filesystem::path& companySettings,
                                               IncasareFaraFacturaModel::RateFetch fetch,
                                               ReceiptActions receipts, QWidget* parent)
    : QDialog(parent),
      ui_(std::make_unique<Ui::FrmIncasareFaraFactura>()),
      model_(db, prompter, clock, companySettings, std::move(fetch)),
      receipts_(std::move(receipts)) {
    ui_->setupUi(this);
    RomanianCalendar::apply(*this);
    // Loaded before the widgets read the currency, the auto-update flag, the date, the client and
    // the rate from the model.
    model_.Form_Load();
    {
        const QSignalBlocker block(ui_->cboSelectieValuta);
        for (const std::string& caption : Currencies::captions()) {
            ui_->cboSelectieValuta->addItem(ModelText::from(caption));
        }
        ui_->cboSelectieValuta->setCurrentText(ModelText::from(model_.currency()));
        const QSignalBlocker blockAuto(ui_->chkAutoActualizare);
        ui_->chkAutoActualizare->setChecked(model_.autoUpdate());
    }
    ui_->dtpData->setDate(UiDates::toQDate(model_.date()));
    showClient();
    showRate();

    connect(ui_->cboClientNume, &QComboBox::currentTextChanged, this, [this](const QString& name) {
        // showClient then repaints every client field from whatever client the model holds after
        // the change.
        model_.cboClientNume_Change(name.toStdString());
        showClient();
    });
    connect(ui_->chkAutoActualizare, &QCheckBox::toggled, this, [this](bool on) {
        // The client fields are repainted after the model takes the new flag.
        model_.chkAutoActualizare_Click(on);
        showClient();
    });
    connect(ui_->cboSelectieValuta, &QComboBox::currentTextChanged, this,
            [this](const QString& caption) {
                // A currency change can show or hide the rate row, so showRate runs after the
                // model takes it.
                model_.cboSelectieValuta_Click(caption.toStdString());
                showRate();
            });
    connect(ui_->cmdPreluareCurs, &QToolButton::clicked, this, [this] {
        // The model fetches the rate; showRate then shows the resulting text.
        model_.PreluareCurs();
        showRate();
    });
    connect(ui_->cboSerieChitanta, &QComboBox::activated, this, [this](int index) {
        model_.series().choose(index);
        showSeries();
    });
    connect(ui_->dtpData, &QDateEdit::dateChanged, this,
            [this](const QDate& date) { model_.setDate(UiDates::fromQDate(date)); });
    connect(ui_->cmdIncaseaza, &QPushButton::clicked, this, [this] {
        // takeClient copies the fields no handler follows into the model first, so what is stored
        // matches the screen.
        takeClient();
        // Disabled while storing so a click delivered meanwhile cannot store twice.
        ui_->cmdIncaseaza->setEnabled(false);
        const bool stored = model_.cmdIncaseaza_Click();
        ui_->cmdIncaseaza->setEnabled(true);
        if (!stored) return;
        // The receipt is offered by its new collection ID before accept, so its dialog runs over
        // this still-open window.
        receipts_.offer(model_.collectionId(), this);
        accept();
    });
    WindowPlacement::centre(*this);
}

FrmIncasareFaraFactura::~FrmIncasareFaraFactura() = default;

// The base handler runs first. On each activation of the visible window the model's Form_Activate
// runs and the series combo and number are repainted from the model; isVisible keeps an activation
// of a hidden dialog out. The signal is sent only after the repaint, when the model's answer asks
// for a series to be defined.
bool FrmIncasareFaraFactura::event(QEvent* event) {
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate && isVisible()) {
        const bool define = model_.Form_Activate();
        showSeries();
        if (define) emit receiptSeriesWanted();
    }
    return handled;
}

// Copies each client field and the amount, description and rate text from the screen into the
// model.
void FrmIncasareFaraFactura::takeClient() {
    ClientRow& client = model_.client();
    client.ClientNume = ui_->cboClientNume->currentText().toStdString();
    // left(250) keeps at most 250 UTF-16 units: a 300-character address is stored as its first
    // 250.
    client.ClientSediu = ui_->txtClientSediu->toPlainText().left(250).toStdString();
    client.ClientJudet = ui_->txtClientJudet->text().toStdString();
    client.ClientCodFiscal = ui_->txtClientCodFiscal->text().toStdString();
    client.ClientNrRegCom = ui_->txtClientNrRegCom->text().toStdString();
    client.ClientIban = ui_->txtClientIban->text().toStdString();
    client.ClientBanca = ui_->txtClientBanca->text().toStdString();
    client.ClientTelefon = ui_->txtClientTelefon->text().toStdString();
    client.ClientEmail = ui_->txtClientEmail->text().toStdString();
    model_.setAmount(ui_->txtValoare->text().toStdString());
    model_.setReprezentand(ui_->txtReprezentand->text().toStdString());
    model_.setTxtCursValutar(ui_->txtCursValutar->text().toStdString());
}

// Rebuilds the name list while keeping the shown name: clear would empty the edit text, so the
// model's name is taken first and set back after the items are added. The block keeps this from
// calling cboClientNume_Change again.
void FrmIncasareFaraFactura::showClient() {
    const ClientRow& client = model_.client();
    {
        const QSignalBlocker block(ui_->cboClientNume);
        const QString typed = ModelText::from(client.ClientNume);
        ui_->cboClientNume->clear();
        for (const std::string& name : model_.clientNames())
            ui_->cboClientNume->addItem(ModelText::from(name));
        ui_->cboClientNume->setEditText(typed);
    }
    ui_->txtClientSediu->setPlainText(ModelText::from(client.ClientSediu));
    ui_->txtClientJudet->setText(ModelText::from(client.ClientJudet));
    ui_->txtClientCodFiscal->setText(ModelText::from(client.ClientCodFiscal));
    ui_->txtClientNrRegCom->setText(ModelText::from(client.ClientNrRegCom));
    ui_->txtClientIban->setText(ModelText::from(client.ClientIban));
    ui_->txtClientBanca->setText(ModelText::from(client.ClientBanca));
    ui_->txtClientTelefon->setText(ModelText::from(client.ClientTelefon));
    ui_->txtClientEmail->setText(ModelText::from(client.ClientEmail));
}

void FrmIncasareFaraFactura::showSeries() {
    const QSignalBlocker block(ui_->cboSerieChitanta);
    ui_->cboSerieChitanta->clear();
    for (const std::string& series : model_.series().items()) {
        ui_->cboSerieChitanta->addItem(ModelText::from(series));
    }
    ui_->cboSerieChitanta->setCurrentIndex(model_.series().selected());
    // The number field shows the model's number for the series now selected.
    ui_->txtNrDocument->setText(ModelText::from(model_.series().number()));
}

// The label, rate field and fetch button show only when the model says a rate applies; the rate
// text is set even while hidden, so it is current whenever the row appears.
void FrmIncasareFaraFactura::showRate() {
    const bool foreign = model_.rateVisible();
    ui_->lblCurs->setVisible(foreign);
    ui_->txtCursValutar->setVisible(foreign);
    ui_->cmdPreluareCurs->setVisible(foreign);
    ui_->txtCursValutar->setText(ModelText::from(model_.txtCursValutar()));
}

}  // namespace quorint
