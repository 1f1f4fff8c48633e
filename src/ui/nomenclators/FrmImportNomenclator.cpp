/*
 * Imports clients or products from a CSV file. The user chooses the file, its encoding and
 * separator, sees its first rows, maps each model field to a file column through one combo per
 * field, imports, and reads a result list. Every control change goes to the
 * NomenclatorImportModel, and the window then reads back what it shows through refresh().
 * refresh() redraws the file label, the encoding and separator choices, the problem label, the
 * preview, the mapping combos and the summary. The combos are created once from the model's
 * fields, but their items are rebuilt on each refresh. In each combo, index 0 means no column and
 * index k means column k-1.
 */
#include "ui/nomenclators/FrmImportNomenclator.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <array>
#include <string_view>

#include "ui_FrmImportNomenclator.h"

namespace quorint {

namespace {

// The Alt letter of each field's label, apart from those of the window's own controls (f, c,
// s, p, u, i, h) and from one another on each kind of import.
struct Mnemonic {
    std::string_view field;
    char letter;
};

// Searched by field name in labelOf. A letter may repeat across the two kinds, e.g. 'd' for
// ClientCodFiscal and DenumireProdus.
constexpr std::array kMnemonics{
    Mnemonic{"ClientNume", 'n'},     Mnemonic{"ClientCodFiscal", 'd'},
    Mnemonic{"ClientNrRegCom", 'r'}, Mnemonic{"ClientSediu", 'e'},
    Mnemonic{"ClientJudet", 'j'},    Mnemonic{"Tara", 't'},
    Mnemonic{"PersoanaFizica", 'z'}, Mnemonic{"ClientIban", 'b'},
    Mnemonic{"ClientBanca", 'a'},    Mnemonic{"ClientTelefon", 'l'},
    Mnemonic{"ClientEmail", 'm'},    Mnemonic{"ClientObservatii", 'o'},
    Mnemonic{"DenumireProdus", 'd'}, Mnemonic{"UM", 'm'},
    Mnemonic{"PretUnitar", 'r'},     Mnemonic{"PretUnitarIncExcTVA", 't'},
    Mnemonic{"CotaTVA", 'v'},        Mnemonic{"Moneda", 'n'},
};

// The field's caption with its Alt letter marked, "*" after a field every row needs.
QString labelOf(const ImportField& field, bool required) {
    // Built from data and size, so the caption needs no terminating null.
    QString caption =
        QString::fromUtf8(field.caption.data(), static_cast<qsizetype>(field.caption.size()));
    for (const Mnemonic& mnemonic : kMnemonics) {
        if (mnemonic.field != field.name) continue;
        // Marks the first case-insensitive occurrence of the letter. A caption "Cod fiscal" with
        // 'd' becomes "Co&d fiscal", then "Co&d fiscal *:" if required; if the letter is absent,
        // nothing is marked.
        const qsizetype at =
            caption.indexOf(QChar::fromLatin1(mnemonic.letter), 0, Qt::CaseInsensitive);
        if (at >= 0) caption.insert(at, QLatin1Char('&'));
    }
    return caption + (required ? QStringLiteral(" *:") : QStringLiteral(":"));
}

}  // namespace

FrmImportNomenclator::FrmImportNomenclator(Database& db, Prompter& prompter,
                                           NomenclatorImportModel::Kind kind, QWidget* parent)
    : QDialog(parent),
      ui_(std::make_unique<Ui::FrmImportNomenclator>()),
      model_(db, prompter, kind) {
    ui_->setupUi(this);
    setWindowTitle(QString::fromStdString(model_.caption()));
    for (const CsvEncoding::Encoding encoding : NomenclatorImportModel::encodings()) {
        ui_->cboCodificare->addItem(QString::fromStdString(CsvEncoding::name(encoding)));
    }
    for (const char separator : CsvReader::kSeparators) {
        ui_->cboSeparator->addItem(
            QString::fromStdString(NomenclatorImportModel::separatorName(separator)));
    }
    const auto& fields = model_.fields();
    for (std::size_t field = 0; field < fields.size(); ++field) {
        // Label and combo are children of fraCampuri, which deletes them; columns_ holds plain
        // pointers to the combos.
        auto* label = new QLabel(labelOf(fields[field], model_.required(field)), ui_->fraCampuri);
        auto* combo = new QComboBox(ui_->fraCampuri);
        // Named "cbo" plus the field name, e.g. "cboClientNume".
        combo->setObjectName(QStringLiteral("cbo") +
                             QString::fromUtf8(fields[field].name.data(),
                                               static_cast<qsizetype>(fields[field].name.size())));
        // The buddy makes the label's Alt letter focus its combo.
        label->setBuddy(combo);
        ui_->fields->addRow(label, combo);
        columns_.push_back(combo);
        connect(combo, &QComboBox::activated, this, [this, field](int index) {
            // Index 0 is "(nicio coloana)" and maps to no column; index 3, for example, maps to
            // column 2.
            model_.map(field, index <= 0 ? std::nullopt
                                         : std::optional<std::size_t>(
                                               static_cast<std::size_t>(index - 1)));
        });
    }
    // The mapping combos follow the preview in the tab order, before the result and buttons.
    QWidget* previous = ui_->tblPrevizualizare;
    for (QComboBox* combo : columns_) {
        setTabOrder(previous, combo);
        previous = combo;
    }
    setTabOrder(previous, ui_->lstRezultat);

    connect(ui_->cmdAlegeFisier, &QPushButton::clicked, this, &FrmImportNomenclator::chooseFile);
    connect(ui_->cboCodificare, &QComboBox::activated, this, [this](int index) {
        // The combo was filled from encodings() in this same order, so the index selects the same
        // entry; likewise kSeparators below.
        model_.setEncoding(NomenclatorImportModel::encodings()[static_cast<std::size_t>(index)]);
        refresh();
    });
    connect(ui_->cboSeparator, &QComboBox::activated, this, [this](int index) {
        model_.setSeparator(CsvReader::kSeparators[static_cast<std::size_t>(index)]);
        refresh();
    });
    connect(ui_->cmdImporta, &QPushButton::clicked, this, &FrmImportNomenclator::importRows);
    connect(ui_->cmdInchide, &QPushButton::clicked, this, &QDialog::reject);
    refresh();
}

FrmImportNomenclator::~FrmImportNomenclator() = default;

void FrmImportNomenclator::chooseFile() {
    // Nothing is redrawn when Alege_Fisier returns false.
    if (!model_.Alege_Fisier()) return;
    refresh();
    ui_->tblPrevizualizare->setFocus();
}

void FrmImportNomenclator::importRows() {
    const bool done = model_.Importa();
    // Set only by a done import that added rows, and never cleared, so a later import that adds
    // nothing keeps it true.
    if (done && model_.summary()->imported > 0) imported_ = true;
    refreshSummary();
    // The result list takes the focus only after a done import.
    if (done) ui_->lstRezultat->setFocus();
}

void FrmImportNomenclator::refresh() {
    const bool loaded = model_.loaded();
    ui_->lblFisier->setText(loaded ? QString::fromStdString(model_.file().string())
                                   : QStringLiteral("Niciun fisier ales."));
    // Encoding and separator can be changed only once a file is loaded.
    ui_->cboCodificare->setEnabled(loaded);
    ui_->cboSeparator->setEnabled(loaded);
    const auto& encodings = NomenclatorImportModel::encodings();
    // Selects the entry equal to the model's value; if none matches, the previous index stays.
    for (std::size_t i = 0; i < encodings.size(); ++i) {
        if (encodings[i] == model_.encoding())
            ui_->cboCodificare->setCurrentIndex(static_cast<int>(i));
    }
    for (std::size_t i = 0; i < CsvReader::kSeparators.size(); ++i) {
        if (CsvReader::kSeparators[i] == model_.separator()) {
            ui_->cboSeparator->setCurrentIndex(static_cast<int>(i));
        }
    }
    ui_->lblProblema->setText(QString::fromStdString(model_.problem()));
    // The problem label shows only with a file loaded and a non-empty problem.
    ui_->lblProblema->setVisible(loaded && !model_.problem().empty());
    refreshPreview();
    refreshMapping();
    refreshSummary();
}

void FrmImportNomenclator::refreshPreview() {
    QTableWidget* table = ui_->tblPrevizualizare;
    const auto& header = model_.header();
    const auto& rows = model_.rows();
    // At most kPreviewRows rows are shown, however many the file has.
    const std::size_t shown = std::min(rows.size(), NomenclatorImportModel::kPreviewRows);
    // clear() drops items and header labels, so both are set again below.
    table->clear();
    table->setColumnCount(static_cast<int>(header.size()));
    table->setRowCount(static_cast<int>(shown));
    QStringList captions;
    for (std::size_t column = 0; column < header.size(); ++column) {
        captions << QString::fromStdString(model_.columnName(column));
    }
    table->setHorizontalHeaderLabels(captions);
    QStringList numbers;
    for (std::size_t row = 0; row < shown; ++row) {
        numbers << QString::number(rows[row].row);
        for (std::size_t column = 0; column < header.size(); ++column) {
            // Each previewed row needs at least as many cells as the header has columns.
            table->setItem(static_cast<int>(row), static_cast<int>(column),
                           new QTableWidgetItem(QString::fromStdString(rows[row].cells[column])));
        }
    }
    // The rows carry the numbers the file's faults are told by.
    table->setVerticalHeaderLabels(numbers);
    table->resizeColumnsToContents();
    // The first cell is selected only when there is a row.
    if (shown > 0) table->setCurrentCell(0, 0);
}

void FrmImportNomenclator::refreshMapping() {
    // The leading "(nicio coloana)" shifts every column by one, matching the handler that maps
    // index k to column k-1.
    QStringList choices{QStringLiteral("(nicio coloana)")};
    for (std::size_t column = 0; column < model_.header().size(); ++column) {
        choices << QString::fromStdString(model_.columnName(column));
    }
    for (std::size_t field = 0; field < columns_.size(); ++field) {
        QComboBox* combo = columns_[field];
        // Items are rebuilt on each refresh, because the columns change with the file, encoding
        // and separator.
        combo->clear();
        combo->addItems(choices);
        const auto& column = model_.mapping()[field];
        // A mapped column 2 selects index 3; no mapping selects index 0.
        combo->setCurrentIndex(column ? static_cast<int>(*column) + 1 : 0);
    }
}

void FrmImportNomenclator::refreshSummary() {
    ui_->lstRezultat->clear();
    for (const std::string& line : model_.summaryLines()) {
        ui_->lstRezultat->addItem(QString::fromStdString(line));
    }
    // The first result line is selected only when there is one.
    if (ui_->lstRezultat->count() > 0) ui_->lstRezultat->setCurrentRow(0);
}

}  // namespace quorint
