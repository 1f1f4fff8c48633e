#include "ui/collections/FrmSelIncasare.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QStyle>
#include <algorithm>

#include "core/documents/currency/Currencies.h"
#include "ui/collections/FrmIncasare.h"
#include "ui/platform/UiDates.h"
#include "ui/platform/ModelText.h"
#include "ui/platform/RomanianCalendar.h"
#include "ui/platform/WindowPlacement.h"
#include "ui_FrmSelIncasare.h"

namespace quorint {

namespace {

// The list's columns in the order of creation, widths in twips (0 hides a column).
struct ListColumn {
    const char* header;
    int twips;
    Qt::Alignment align;
};
constexpr ListColumn kColumns[] = {
    {"", 300, Qt::AlignLeft},
    {"IDFactura", 0, Qt::AlignLeft},
    {"Nr.crt", 700, Qt::AlignHCenter},
    {"Cumparator", 4800, Qt::AlignLeft},
    {"Curs valutar", 0, Qt::AlignHCenter},
    {"Serie factura", 1550, Qt::AlignHCenter},
    {"Data emiterii", 1260, Qt::AlignHCenter},
    {"Data scadentei", 0, Qt::AlignHCenter},
    {"Valoare fara TVA", 0, Qt::AlignRight},
    {"Moneda", 1290, Qt::AlignHCenter},
    {"Valoare factura", 1290, Qt::AlignRight},
    {"Rest de plata", 1290, Qt::AlignRight},
    {"Valoare de incasat", 1490, Qt::AlignRight},
};
constexpr int kTick = 0;
constexpr int kAmount = 12;

}  // namespace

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
    QStringList headers;
    for (const ListColumn& column : kColumns) headers << column.header;
    ui_->ListView1->setColumnCount(static_cast<int>(headers.size()));
    ui_->ListView1->setHeaderLabels(headers);
    // A shown column is never narrower than its caption in the font the screen uses.
    const QFontMetrics captions = ui_->ListView1->header()->fontMetrics();
    const int captionMargin = 2 * ui_->ListView1->style()->pixelMetric(QStyle::PM_HeaderMargin) +
                              ui_->ListView1->style()->pixelMetric(QStyle::PM_HeaderMarkSize);
    for (int c = 0; c < ui_->ListView1->columnCount(); ++c) {
        const int pixels = kColumns[c].twips / 15;
        ui_->ListView1->setColumnHidden(c, pixels == 0);
        ui_->ListView1->setColumnWidth(
            c, pixels == 0
                   ? 0
                   : std::max(pixels, captions.horizontalAdvance(headers[c]) + captionMargin));
    }
    // The tick box stands between "Rest de plata" and "Valoare de incasat".
    ui_->ListView1->header()->moveSection(kTick, 11);
    ui_->ListView1->header()->setSectionsClickable(true);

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
        for (auto* date : {ui_->dtpEmiseDe, ui_->dtpScadentaDe}) {
            date->setDate(UiDates::toQDate(model_.issuedFrom()));
        }
        for (auto* date : {ui_->dtpEmisePanaLa, ui_->dtpScadentaPanaLa}) {
            date->setDate(UiDates::toQDate(model_.issuedTo()));
        }
    }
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
    connect(ui_->optionCursFactura, &QRadioButton::toggled, this, [this](bool on) {
        model_.setOptionCursFactura(on);
        refreshRate();
    });
    connect(ui_->txtCautare, &QLineEdit::textChanged, this, [this](const QString& text) {
        model_.txtCautare_Change(text.toStdString());
        refreshList();
    });
    enableDates();
    connect(ui_->chkEmise, &QCheckBox::toggled, this, [this](bool on) {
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
    connect(ui_->ListView1, &QTreeWidget::itemChanged, this, &FrmSelIncasare::onItemChanged);
    connect(ui_->ListView1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item == nullptr || filling_) return;
        model_.selectRow(static_cast<std::size_t>(ui_->ListView1->indexOfTopLevelItem(item)));
        ui_->txtValDeIncasat->setText(ModelText::from(model_.txtValDeIncasat()));
        ui_->txtValDeIncasat->setEnabled(model_.editorVisible());
    });
    connect(ui_->txtValDeIncasat, &QLineEdit::textEdited, this, [this](const QString& text) {
        model_.txtValDeIncasat_Change(text.toStdString());
        if (model_.txtValDeIncasat() != text.toStdString()) {
            ui_->txtValDeIncasat->setText(ModelText::from(model_.txtValDeIncasat()));
        }
        if (const auto row = model_.selectedRow()) {
            const QSignalBlocker block(ui_->ListView1);
            ui_->ListView1->topLevelItem(static_cast<int>(*row))
                ->setText(kAmount, ModelText::from(model_.rows()[*row].valoareDeIncasat));
        }
        refreshTotal();
    });
    connect(ui_->ListView1->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        using Column = SelIncasareModel::Column;
        const std::optional<Column> sorted = column == 3    ? Column::Cumparator
                                             : column == 5  ? Column::SerieFactura
                                             : column == 6  ? Column::DataEmiterii
                                             : column == 10 ? Column::ValoareFactura
                                             : column == 11 ? std::optional(Column::RestDePlata)
                                                            : std::nullopt;
        if (!sorted) return;
        ascending_ = column == sortColumn_ ? !ascending_ : true;
        sortColumn_ = column;
        model_.sortBy(*sorted, ascending_);
        refreshList();
    });
    connect(ui_->cmdIncasare, &QPushButton::clicked, this, &FrmSelIncasare::openCollection);
    WindowPlacement::centre(*this);
}

FrmSelIncasare::~FrmSelIncasare() = default;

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

void FrmSelIncasare::refreshList() {
    filling_ = true;
    const QSignalBlocker block(ui_->ListView1);
    ui_->ListView1->clear();
    for (const InvoiceListRow& row : model_.rows()) {
        auto* item = new QTreeWidgetItem(ui_->ListView1);
        const std::string cells[] = {"",
                                     std::to_string(row.IDFactura),
                                     row.nrCrt,
                                     row.Cumparator,
                                     row.CursValutar,
                                     row.serieFactura,
                                     row.dataEmiterii,
                                     row.dataScadentei,
                                     row.valoareFaraTva,
                                     row.Moneda,
                                     row.valoareFactura,
                                     row.restDePlata,
                                     row.valoareDeIncasat};
        for (int c = 0; c < ui_->ListView1->columnCount(); ++c) {
            item->setText(c, ModelText::from(cells[c]));
            item->setTextAlignment(c, kColumns[c].align | Qt::AlignVCenter);
        }
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(kTick, row.ticked ? Qt::Checked : Qt::Unchecked);
    }
    filling_ = false;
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
    if (model_.optionCursBNR()) {
        const QSignalBlocker block(ui_->optionCursFactura);
        ui_->optionCursBNR->setChecked(true);
    }
    ui_->lblTotalValoareIncasare->setText(ModelText::from(model_.lblTotalValoareIncasare()));
}

void FrmSelIncasare::refreshTotal() {
    ui_->txtTotalValDeIncasat->setText(ModelText::from(model_.txtTotalValDeIncasat()));
}

void FrmSelIncasare::onItemChanged(QTreeWidgetItem* item, int column) {
    if (filling_ || column != kTick) return;
    const auto row = static_cast<std::size_t>(ui_->ListView1->indexOfTopLevelItem(item));
    model_.tick(row, item->checkState(kTick) == Qt::Checked);
    {
        const QSignalBlocker block(ui_->ListView1);
        for (int i = 0; i < ui_->ListView1->topLevelItemCount(); ++i) {
            const InvoiceListRow& shown = model_.rows()[static_cast<std::size_t>(i)];
            QTreeWidgetItem* other = ui_->ListView1->topLevelItem(i);
            other->setCheckState(kTick, shown.ticked ? Qt::Checked : Qt::Unchecked);
            other->setText(kAmount, ModelText::from(shown.valoareDeIncasat));
        }
        ui_->ListView1->setCurrentItem(item);
        ui_->ListView1->scrollToItem(item);
    }
    ui_->txtValDeIncasat->setText(ModelText::from(model_.txtValDeIncasat()));
    ui_->txtValDeIncasat->setEnabled(model_.editorVisible());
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
    if (!model_.cmdIncasare_Click()) {
        if (model_.rateVisible() && model_.optionCursBNR() && model_.txtCursValutar().empty()) {
            ui_->txtCursValutar->setFocus();
        }
        return;
    }
    FrmIncasare collection(db_, prompter_, clock_, model_, this);
    connect(&collection, &FrmIncasare::receiptSeriesWanted, this,
            &FrmSelIncasare::receiptSeriesWanted);
    const bool stored = collection.exec() == QDialog::Accepted;
    const std::int64_t id = collection.model().strIDIncasare();
    const bool receipt = collection.model().kind() == IncasareModel::kReceipt;
    model_.cboClientNume_Click();
    refreshList();
    if (!stored || !receipt) return;
    receipts_.offer(id, this);
}

}  // namespace quorint
