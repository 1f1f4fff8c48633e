/*
 * A window for recurring invoices that owns its own FacturiRecurenteModel, built on the database,
 * prompter and clock. Edit widgets write straight into the model's Fields through a reference
 * taken once in the constructor. refreshFields() and refreshList() copy model state back into the
 * widgets. Buttons and keys call the model's actions and refresh only on success. start() must run
 * before the window shows, as open() does, because the constructor neither opens the model nor
 * fills the widgets. Issuing calls the issueDue callback and then rereads the list.
 */
#include "ui/documents/FrmFacturiRecurente.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <algorithm>

#include "ui/platform/RomanianCalendar.h"
#include "ui/platform/UiDates.h"
#include "ui_FrmFacturiRecurente.h"

namespace quorint {

namespace {

// The issue series combo: the invoice's own series first, then every invoice series.
constexpr int kOwnSeries = 0;

}  // namespace

FrmFacturiRecurente::FrmFacturiRecurente(Database& db, Prompter& prompter, const Clock& clock,
                                         std::function<void()> issueDue, QWidget* parent)
    : QDialog(parent),
      ui_(std::make_unique<Ui::FrmFacturiRecurente>()),
      model_(db, prompter, clock),
      issueDue_(std::move(issueDue)) {
    ui_->setupUi(this);
    RomanianCalendar::apply(*this);
    setWindowTitle(QString::fromUtf8(FacturiRecurenteModel::kCaption));
    QTableWidget* list = ui_->lstFacturiRecurente;
    QStringList captions;
    for (const std::string& caption : FacturiRecurenteModel::columns()) {
        captions << QString::fromStdString(caption);
    }
    // The column count comes from the model's captions, so a row's cells beyond it would have no
    // column.
    list->setColumnCount(static_cast<int>(captions.size()));
    list->setHorizontalHeaderLabels(captions);
    list->verticalHeader()->hide();
    // The filter on the list turns Delete into remove and Enter into choose.
    list->installEventFilter(this);

    // The reference stays valid as long as model_, which lives as long as the window. The
    // connections below use this as their context, so they end with it.
    FacturiRecurenteModel::Fields& fields = model_.fields();
    // These use textChanged, not textEdited, so the setText calls in refreshFields also write
    // their values back into fields.
    connect(ui_->txtSerieFactura, &QLineEdit::textChanged, this,
            [&fields](const QString& text) { fields.SerieFactura = text.toStdString(); });
    connect(ui_->txtNumarFactura, &QLineEdit::textChanged, this,
            [&fields](const QString& text) { fields.NumarFactura = text.toStdString(); });
    connect(ui_->txtZiuaLunii, &QLineEdit::textChanged, this,
            [&fields](const QString& text) { fields.ZiuaLunii = text.toStdString(); });
    connect(ui_->txtIntervalLuni, &QLineEdit::textChanged, this,
            [&fields](const QString& text) { fields.IntervalLuni = text.toStdString(); });
    // Index kOwnSeries is the "(seria facturii)" entry and stores an empty series; any other index
    // stores that item's text.
    connect(ui_->cboSerieEmitere, &QComboBox::activated, this, [this, &fields](int index) {
        fields.SerieEmitere = index == kOwnSeries
                                  ? std::string()
                                  : ui_->cboSerieEmitere->itemText(index).toStdString();
    });
    connect(ui_->chkTrimiteEmail, &QCheckBox::toggled, this,
            [&fields](bool ticked) { fields.TrimiteEmail = ticked; });
    connect(ui_->dtpDataInceput, &QDateEdit::dateChanged, this,
            [&fields](const QDate& date) { fields.DataInceput = UiDates::fromQDate(date); });
    // The end date is written only while its box is ticked, so moving the picker of an unticked
    // end date leaves the date empty.
    connect(ui_->dtpDataSfarsit, &QDateEdit::dateChanged, this, [this, &fields](const QDate& date) {
        if (ui_->chkDataSfarsit->isChecked()) fields.DataSfarsit = UiDates::fromQDate(date);
    });
    // Ticking stores the picker's current date, and unticking clears the end date to nullopt; the
    // picker is enabled only while ticked.
    connect(ui_->chkDataSfarsit, &QCheckBox::toggled, this, [this, &fields](bool ticked) {
        ui_->dtpDataSfarsit->setEnabled(ticked);
        fields.DataSfarsit =
            ticked ? std::optional(UiDates::fromQDate(ui_->dtpDataSfarsit->date())) : std::nullopt;
    });
    connect(ui_->cmdAdauga, &QPushButton::clicked, this, &FrmFacturiRecurente::add);
    connect(ui_->cmdModifica, &QPushButton::clicked, this, &FrmFacturiRecurente::modify);
    connect(list, &QTableWidget::cellDoubleClicked, this, &FrmFacturiRecurente::choose);
    connect(ui_->cmdSterge, &QPushButton::clicked, this, &FrmFacturiRecurente::remove);
    connect(ui_->cmdEmite, &QPushButton::clicked, this, &FrmFacturiRecurente::issue);
    connect(ui_->cmdInchide, &QPushButton::clicked, this, &QDialog::reject);
}

FrmFacturiRecurente::~FrmFacturiRecurente() = default;

void FrmFacturiRecurente::open(Database& db, Prompter& prompter, const Clock& clock,
                               std::function<void()> issueDue, std::optional<std::int64_t> invoice,
                               QWidget* parent) {
    // The window lives on the stack and exec blocks until it closes, so the model is gone once
    // open returns.
    FrmFacturiRecurente window(db, prompter, clock, std::move(issueDue), parent);
    window.start(invoice);
    window.exec();
}

void FrmFacturiRecurente::start(std::optional<std::int64_t> invoice) {
    model_.Deschide();
    // preset runs after Deschide, filling the given invoice into the freshly opened state.
    if (invoice) model_.preset(*invoice);
    refreshList();
    refreshFields();
    (invoice ? static_cast<QWidget*>(ui_->txtZiuaLunii) : ui_->txtSerieFactura)->setFocus();
}

void FrmFacturiRecurente::refreshFields() {
    // The fields are copied because the setText, setDate and setChecked calls below fire the
    // handlers that write into model_.fields(). For example, if the end box was ticked and the new
    // fields have no end date, setDate first writes the start date as end date into the model.
    // setChecked(false) then clears it again, while this copy still reads nullopt throughout.
    const FacturiRecurenteModel::Fields fields = model_.fields();
    // The combo is rebuilt each time from the model's current series list, starting with the
    // own-series entry.
    ui_->cboSerieEmitere->clear();
    ui_->cboSerieEmitere->addItem(QStringLiteral("(seria facturii)"));
    for (const std::string& series : model_.invoiceSeries()) {
        ui_->cboSerieEmitere->addItem(QString::fromStdString(series));
    }
    // findText gives -1 for an empty or unlisted series, and max lifts that to kOwnSeries. For
    // example, max(0, -1) = 0 selects "(seria facturii)".
    ui_->cboSerieEmitere->setCurrentIndex(
        std::max(kOwnSeries, ui_->cboSerieEmitere->findText(
                                 QString::fromStdString(fields.SerieEmitere), Qt::MatchExactly)));
    const auto chosen = model_.chosen();
    // Modifica is enabled only while the model has a chosen template.
    ui_->cmdModifica->setEnabled(chosen.has_value());
    QString title = QStringLiteral("Factura recurenta noua, facuta dupa o factura emisa");
    if (chosen) {
        const auto& lines = model_.lines();
        // The chosen ID is looked up in the list. If no line matches, the title for a new template
        // stays.
        const auto line = std::find_if(lines.begin(), lines.end(),
                                       [&](const auto& listed) { return listed.ID == *chosen; });
        if (line != lines.end()) {
            title = QStringLiteral(
                        "Factura recurenta nr. %1 (%2): Modifica o schimba, Adauga "
                        "face una noua")
                        .arg(QString::fromStdString(line->cells[0]),
                             QString::fromStdString(line->cells[1]));
        }
    }
    ui_->fraAdauga->setTitle(title);
    ui_->txtSerieFactura->setText(QString::fromStdString(fields.SerieFactura));
    ui_->txtNumarFactura->setText(QString::fromStdString(fields.NumarFactura));
    ui_->txtZiuaLunii->setText(QString::fromStdString(fields.ZiuaLunii));
    ui_->txtIntervalLuni->setText(QString::fromStdString(fields.IntervalLuni));
    ui_->chkTrimiteEmail->setChecked(fields.TrimiteEmail);
    ui_->dtpDataInceput->setDate(UiDates::toQDate(fields.DataInceput));
    // With no end date the picker shows the start date, so ticking the box later starts from it.
    ui_->dtpDataSfarsit->setDate(UiDates::toQDate(fields.DataSfarsit.value_or(fields.DataInceput)));
    ui_->chkDataSfarsit->setChecked(fields.DataSfarsit.has_value());
    ui_->dtpDataSfarsit->setEnabled(fields.DataSfarsit.has_value());
}

void FrmFacturiRecurente::refreshList() {
    QTableWidget* list = ui_->lstFacturiRecurente;
    const auto& lines = model_.lines();
    // setRowCount trims or grows the table to the model's lines. setItem replaces each cell, and
    // the table deletes any item it held there.
    list->setRowCount(static_cast<int>(lines.size()));
    for (std::size_t row = 0; row < lines.size(); ++row) {
        for (std::size_t column = 0; column < lines[row].cells.size(); ++column) {
            list->setItem(static_cast<int>(row), static_cast<int>(column),
                          new QTableWidgetItem(QString::fromStdString(lines[row].cells[column])));
        }
    }
    list->resizeColumnsToContents();
    if (!lines.empty()) {
        // The current row is clamped into the new range and column 1 is made current. For example,
        // row 5 of a list now 3 long becomes row 2, and -1 becomes 0.
        list->setCurrentCell(std::clamp(list->currentRow(), 0, list->rowCount() - 1), 1);
    }
    // Sterge is enabled only while the list has a line.
    ui_->cmdSterge->setEnabled(!lines.empty());
}

void FrmFacturiRecurente::add() {
    // Nothing changes when Adauga fails. On success the list is reread and its last row is made
    // current.
    if (!model_.Adauga()) return;
    refreshList();
    ui_->lstFacturiRecurente->setCurrentCell(ui_->lstFacturiRecurente->rowCount() - 1, 1);
}

void FrmFacturiRecurente::choose() {
    const int row = ui_->lstFacturiRecurente->currentRow();
    // A row must be current and accepted by alege before the fields are reloaded. Focus then lands
    // on the day of month with its text selected.
    if (row < 0 || !model_.alege(static_cast<std::size_t>(row))) return;
    refreshFields();
    ui_->txtZiuaLunii->setFocus();
    ui_->txtZiuaLunii->selectAll();
}

void FrmFacturiRecurente::modify() {
    // The row is read before Modifica and set again after the list is rebuilt.
    const int row = ui_->lstFacturiRecurente->currentRow();
    if (!model_.Modifica()) return;
    refreshList();
    refreshFields();
    if (row >= 0) ui_->lstFacturiRecurente->setCurrentCell(row, 1);
    ui_->lstFacturiRecurente->setFocus();
}

void FrmFacturiRecurente::remove() {
    const int row = ui_->lstFacturiRecurente->currentRow();
    // With no current row, or when Sterge refuses, the window is left as it was.
    if (row < 0 || !model_.Sterge(static_cast<std::size_t>(row))) return;
    refreshList();
    ui_->lstFacturiRecurente->setFocus();
}

void FrmFacturiRecurente::issue() {
    // issueDue_ may be empty; the list is reread either way.
    if (issueDue_) issueDue_();
    model_.Populeaza_Lista();
    refreshList();
}

bool FrmFacturiRecurente::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui_->lstFacturiRecurente && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
            case Qt::Key_Delete:
                remove();
                // Returning true keeps the key from the table's own handling.
                return true;
            // Enter on a row chooses it rather than pressing the default button, Adauga.
            case Qt::Key_Return:
            case Qt::Key_Enter:
                choose();
                return true;
            default:
                break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace quorint
