/*
 * Qt page that shows a DocumentEditor model and forwards user input to it. User edits reach the
 * model through the signal lambdas set up in the constructor and the connect* helpers. The show*
 * methods then copy the model's state back into the widgets. While they write, the showing_ flag
 * or a QSignalBlocker keeps change signals from feeding that text back into the model. eventFilter
 * routes the page's raw events: it filters keys in numeric boxes, turns double-clicks and label
 * clicks into actions, and decides where keys go while the name lists are open. Results leave the
 * page through the registered and configurationRequested signals.
 */
#include "ui/documents/DocumentEditorPage.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolTip>
#include <algorithm>
#include <chrono>

#include "core/documents/advance/AvansTvaLaIncasareModel.h"
#include "core/documents/currency/Currencies.h"
#include "core/documents/currency/CurrencyModel.h"
#include "core/documents/discount/DiscountModel.h"
#include "core/documents/lines/LineColumns.h"
#include "core/documents/parties/ClientSection.h"
#include "core/documents/parties/SplitDateClientModel.h"
#include "core/efactura/AnafFill.h"
#include "core/text/KeyFilter.h"
#include "ui/documents/FrmAvansTvaLaIncasare.h"
#include "ui/documents/FrmDiscount.h"
#include "ui/documents/FrmModificaProdus.h"
#include "ui/documents/FrmPreluareCursBnr.h"
#include "ui/documents/FrmSplitDateClient.h"
#include "ui/platform/BusyWindow.h"
#include "ui/platform/ModelText.h"
#include "ui/platform/RomanianCalendar.h"
#include "ui/platform/SearchCompleter.h"
#include "ui/platform/UiDates.h"
#include "ui_DocumentEditorPage.h"

namespace quorint {

namespace {

// Every widget text reaches the model through this UTF-8 conversion.
std::string ss(const QString& text) { return text.toStdString(); }

// A twip is 1/1440 inch; the editor's measures are given for a 96 dpi screen.
int pixels(int twips) { return twips / 15; }

// Left, and any value the switch does not name, fall through to left alignment. Right and left are
// also centred vertically; Centre centres both ways.
Qt::Alignment alignmentOf(LineColumns::Align align) {
    switch (align) {
        case LineColumns::Align::Centre:
            return Qt::AlignCenter;
        case LineColumns::Align::Right:
            return Qt::AlignRight | Qt::AlignVCenter;
        case LineColumns::Align::Left:
            break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

// Tab indexes carried by configurationRequested: a click on the supplier name asks for the first
// tab, a click on the IBAN or bank label for the second.
constexpr int kSupplierTab = 0;
constexpr int kBankAccountsTab = 1;

}  // namespace

// setupUi must run before anything else here, since every ui_ widget pointer is created by it.
// companySettingsFile_ is kept only for the split window's availability check.
DocumentEditorPage::DocumentEditorPage(DocumentEditor& editor,
                                       std::filesystem::path companySettingsFile, QWidget* parent)
    : QWidget(parent),
      ui_(std::make_unique<Ui::DocumentEditorPage>()),
      editor_(editor),
      companySettingsFile_(std::move(companySettingsFile)) {
    ui_->setupUi(this);
    RomanianCalendar::apply(*this);
    // The warning stays hidden until showDocumentFrame finds that an existing document is being
    // modified.
    ui_->lblAvertizareModificare->hide();
    // "Cota TVA: ..." comes with the first line; its place is kept meanwhile, so that nothing
    // of the editor moves when it shows.
    QSizePolicy rateHeader = ui_->lblCotaTVA_Antet->sizePolicy();
    rateHeader.setRetainSizeWhenHidden(true);
    ui_->lblCotaTVA_Antet->setSizePolicy(rateHeader);
    ui_->lblAvertizareModificare->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));

    // Amounts line up digit under digit.
    QFont digits = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    for (QLineEdit* total : {ui_->txtTotalValoare, ui_->txtTotalTVA, ui_->txtTotalGENERAL}) {
        total->setFont(digits);
    }
    // The grand total already got the plain fixed font in the loop; this bold copy replaces it.
    digits.setBold(true);
    ui_->txtTotalGENERAL->setFont(digits);

    ui_->lblFurnizorNume->setToolTip(QStringLiteral(" Configurare date furnizor ! "));
    for (QLabel* label : {ui_->lblFurnizorIban, ui_->lblFurnizorBanca}) {
        label->setToolTip(QStringLiteral(" Configurare conturi bancare furnizor ! "));
    }
    // The pointing cursor hints that these labels act like buttons. Their mouse releases reach
    // eventFilter, which emits configurationRequested.
    for (QLabel* label : {ui_->lblFurnizorNume, ui_->lblFurnizorIban, ui_->lblFurnizorBanca}) {
        label->setCursor(Qt::PointingHandCursor);
        label->installEventFilter(this);
    }
    // A double-click on the client label opens the split-data window through eventFilter.
    ui_->lblClientNume->installEventFilter(this);
    for (QLineEdit* code : {ui_->txtClientCodFiscal, ui_->txtClientNrRegCom}) {
        // applyActivation may later replace this limit, but only with a positive activation value.
        code->setMaxLength(static_cast<int>(ClientSection::kCodeLimit));
    }
    ui_->txtNrDocument->installEventFilter(this);
    // Mouse tracking makes MouseMove arrive without a button held, so eventFilter can refresh the
    // number's balloon tooltip as the pointer moves.
    ui_->txtNrDocument->setMouseTracking(true);

    QHeaderView* header = ui_->ListView1->header();
    header->setStretchLastSection(false);
    header->setSectionsMovable(false);
    // The name takes what the fixed columns leave.
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    // The header uses the same per-column alignment that showLines gives each row, so titles sit
    // above their values.
    for (int column = 0; column < LineColumns::kCount; ++column) {
        ui_->ListView1->headerItem()->setTextAlignment(
            column, alignmentOf(LineColumns::kAlignment[static_cast<std::size_t>(column)]));
    }

    // Filled once here. showCurrency later selects an entry by caption text, so these captions
    // must match what the currency model reports.
    for (const std::string& caption : Currencies::captions()) {
        ui_->cboSelectieValuta->addItem(ModelText::from(caption));
    }
    ui_->cmdPreluareCurs->setToolTip(ModelText::from(CurrencyModel::kRefreshTip));
    // Hidden until setConverter supplies a factory and showCurrency finds the button allowed.
    ui_->cmdConvertor->hide();
    // activated fires only on a user choice, not on showCurrency's setCurrentText, so this handler
    // cannot loop.
    connect(ui_->cboSelectieValuta, &QComboBox::activated, this, [this](int index) {
        editor_.cboSelectieValuta_Click(ss(ui_->cboSelectieValuta->itemText(index)));
        showCurrency();
        showEntryRow();
        ui_->txtCantitate->setFocus();
    });
    connect(ui_->cmdPreluareCurs, &QToolButton::clicked, this, [this] {
        editor_.PreluareCurs();
        showCurrency();
    });
    // textEdited fires only on typing, so ModelText::show writing the rate back does not re-enter
    // the model.
    connect(ui_->txtCursValutar, &QLineEdit::textEdited, this,
            [this](const QString& text) { editor_.setTxtCursValutar(ss(text)); });
    ui_->txtCursValutar->installEventFilter(this);
    connect(ui_->cmdConvertor, &QToolButton::clicked, this, &DocumentEditorPage::openConverter);
    connectParties();
    connectEntryRow();
    connectList();
    connectVatOnCollection();
    installKeyFilters();
    connect(ui_->cmdInregistrare, &QPushButton::clicked, this,
            &DocumentEditorPage::registerDocument);
}

DocumentEditorPage::~DocumentEditorPage() = default;

void DocumentEditorPage::connectParties() {
    // Choosing a series can change the number and the list itself, so the whole frame is redrawn.
    connect(ui_->cboSerieDocument, &QComboBox::activated, this, [this](int index) {
        editor_.series().cboSerieDocument_Click(index);
        showDocumentFrame();
    });

    // Clients and products are found as every search finds names: "brasov" offers "Brașov".
    new SearchCompleter(*ui_->cboClientNume, QCompleter::PopupCompletion);
    new SearchCompleter(*ui_->cboProdus, QCompleter::PopupCompletion);
    // All three filters feed nameListEvent: the box takes typed keys, the drop-down view routes
    // keys back to the box, and the completer popup's Show event closes the full drop-down.
    for (QComboBox* name : {ui_->cboClientNume, ui_->cboProdus}) {
        name->installEventFilter(this);
        name->view()->installEventFilter(this);
        name->completer()->popup()->installEventFilter(this);
    }
    // Issuer and delegate names match regardless of case.
    auto caseInsensitive = [](QComboBox* combo, QCompleter::CompletionMode mode) {
        combo->completer()->setCaseSensitivity(Qt::CaseInsensitive);
        combo->completer()->setCompletionMode(mode);
    };
    // The issuer and the delegate are few: the typed start completes in place, where a folded
    // start would replace the letters the user typed.
    caseInsensitive(ui_->cboEmitentNume, QCompleter::InlineCompletion);
    caseInsensitive(ui_->cboDelegatNume, QCompleter::InlineCompletion);

    // editTextChanged also fires on programmatic text, hence the showing_ guard. A true result
    // from setName sounds a beep; the client fields and the delegate section are then redrawn from
    // the model.
    connect(ui_->cboClientNume, &QComboBox::editTextChanged, this, [this](const QString& text) {
        if (showing_) return;
        if (editor_.parties().client().setName(ss(text))) QApplication::beep();
        showClient();
        showDelegate();
    });
    // Each row pairs a box with the ClientRow field it writes, so a single lambda shape serves all
    // nine boxes.
    const std::pair<QLineEdit*, std::string ClientRow::*> details[] = {
        {ui_->txtClientJudet, &ClientRow::ClientJudet},
        {ui_->txtClientTara, &ClientRow::Tara},
        {ui_->txtClientCodFiscal, &ClientRow::ClientCodFiscal},
        {ui_->txtClientNrRegCom, &ClientRow::ClientNrRegCom},
        {ui_->txtClientIban, &ClientRow::ClientIban},
        {ui_->txtClientBanca, &ClientRow::ClientBanca},
        {ui_->txtClientTelefon, &ClientRow::ClientTelefon},
        {ui_->txtClientEmail, &ClientRow::ClientEmail},
        {ui_->txtObservatiiClient, &ClientRow::ClientObservatii},
    };
    for (const auto& [box, member] : details) {
        // The init-capture copies the member pointer, since a structured binding cannot be
        // captured directly before C++20.
        connect(box, &QLineEdit::textEdited, this, [this, member = member](const QString& text) {
            editor_.parties().client().details().*member = ss(text);
            // Uses the same rule as showClient: the display checkbox exists only while the client
            // has observations.
            ui_->chkAfisazaObservatiiClient->setVisible(
                !editor_.parties().client().fields().ClientObservatii.empty());
        });
    }
    // QPlainTextEdit has no textEdited signal. textChanged also fires on setPlainText from
    // showClient, so the guard is needed.
    connect(ui_->txtClientSediu, &QPlainTextEdit::textChanged, this, [this] {
        if (showing_) return;
        editor_.parties().client().details().ClientSediu = ss(ui_->txtClientSediu->toPlainText());
    });
    // toggled also fires on setChecked from showClient, so writes are skipped while showing.
    connect(ui_->chkAfisazaObservatiiClient, &QCheckBox::toggled, this, [this](bool checked) {
        if (!showing_) editor_.parties().client().details().ClientAfisazaObservatii = checked;
    });
    connect(ui_->chkClientPersoanaFizica, &QCheckBox::toggled, this, [this](bool checked) {
        if (!showing_) editor_.parties().client().details().PersoanaFizica = checked;
    });
    // Stays hidden unless setAnafFill supplies a non-null filler.
    ui_->cmdAnafClient->hide();
    connect(ui_->cmdAnafClient, &QPushButton::clicked, this, &DocumentEditorPage::preiaAnaf);
    // clicked fires only on user action, so showSwitches' setChecked cannot re-enter here.
    connect(ui_->checkAutoActualizareClienti, &QCheckBox::clicked, this, [this](bool checked) {
        editor_.parties().setClientsKept(checked);
        showClient();
        showDelegate();
    });

    connect(ui_->cboEmitentNume, &QComboBox::editTextChanged, this, [this](const QString& text) {
        if (showing_) return;
        if (editor_.parties().issuer().setName(ss(text))) QApplication::beep();
        showIssuer();
    });
    connect(ui_->txtEmitentCNP, &QLineEdit::textEdited, this,
            [this](const QString& text) { editor_.parties().issuer().setCNP(ss(text)); });
    connect(ui_->cboDelegatNume, &QComboBox::editTextChanged, this, [this](const QString& text) {
        if (showing_) return;
        if (editor_.parties().delegate().setName(ss(text))) QApplication::beep();
        showDelegate();
    });
    connect(ui_->txtDelegatCI, &QLineEdit::textEdited, this,
            [this](const QString& text) { editor_.parties().delegate().setCI(ss(text)); });
    connect(ui_->txtDelegatAuto, &QLineEdit::textEdited, this,
            [this](const QString& text) { editor_.parties().delegate().setAuto(ss(text)); });

    // setDate in showDates emits dateChanged, hence the guard. Redrawing afterwards shows whatever
    // the model derived from the new date.
    connect(ui_->DTPicker1, &QDateEdit::dateChanged, this, [this](const QDate& date) {
        if (showing_) return;
        editor_.parties().dates().setDocumentDate(UiDates::fromQDate(date));
        showDates();
    });
    connect(ui_->DTPicker2, &QDateEdit::dateChanged, this, [this](const QDate& date) {
        if (showing_) return;
        editor_.parties().dates().setDueDate(UiDates::fromQDate(date));
        showDates();
    });
    // The typed day count goes to the model as text. showDates then shows the due date the model
    // computed from it.
    connect(ui_->txtNrZileScadenta, &QLineEdit::textEdited, this, [this](const QString& text) {
        editor_.parties().dates().setDueDays(ss(text));
        showDates();
    });
    connect(ui_->txtAvizNr, &QPlainTextEdit::textChanged, this, [this] {
        if (!showing_) editor_.registration().setAvizNr(ss(ui_->txtAvizNr->toPlainText()));
    });

    // fillCombo and focus handling rewrite this text, so only user edits outside showing reach the
    // model.
    connect(ui_->cboObservatii, &QComboBox::editTextChanged, this, [this](const QString& text) {
        if (!showing_) editor_.parties().observations().setText(ss(text));
    });
    ui_->cboObservatii->installEventFilter(this);
    connect(ui_->checkAutoActualizareObservatii, &QCheckBox::clicked, this,
            [this](bool checked) { editor_.parties().setObservationsKept(checked); });
    // Redraws the entry row so the product box reflects the new setting.
    connect(ui_->checkAutoActualizareProduse, &QCheckBox::clicked, this, [this](bool checked) {
        editor_.parties().setProductsKept(checked);
        showEntryRow();
    });
}

void DocumentEditorPage::connectEntryRow() {
    // Same pattern as the client name: guard against programmatic text, beep on a true result,
    // redraw the row.
    connect(ui_->cboProdus, &QComboBox::editTextChanged, this, [this](const QString& text) {
        if (showing_) return;
        if (editor_.setProdus(ss(text))) QApplication::beep();
        showEntryRow();
    });
    // Each entry-row edit goes to the lines model, and showEntryRow then shows the values and VAT
    // it recomputed.
    connect(ui_->txtUM, &QLineEdit::textEdited, this, [this](const QString& text) {
        editor_.lines().setUM(ss(text));
        showEntryRow();
    });
    connect(ui_->txtCantitate, &QLineEdit::textEdited, this, [this](const QString& text) {
        editor_.lines().setCantitate(ss(text));
        showEntryRow();
    });
    connect(ui_->txtPretUM, &QLineEdit::textEdited, this, [this](const QString& text) {
        editor_.lines().setPretUM(ss(text));
        showEntryRow();
    });
    // The radios are wired to clicked, so showEntryRow's setChecked does not loop back here.
    connect(ui_->optPretIncTVA_Da, &QRadioButton::clicked, this, [this] {
        editor_.lines().setPretIncTVA(true);
        showEntryRow();
    });
    connect(ui_->optPretIncTVA_Nu, &QRadioButton::clicked, this, [this] {
        editor_.lines().setPretIncTVA(false);
        showEntryRow();
    });
    // The combo index maps directly onto the model's rate list, because showAll fills the combo
    // from lines().cboCotaTVA() in the same order.
    connect(ui_->cboCotaTVA, &QComboBox::activated, this, [this](int index) {
        editor_.lines().selectCotaTVA(static_cast<std::size_t>(index));
        showEntryRow();
    });
    connect(ui_->cmdAddProdus, &QPushButton::clicked, this, &DocumentEditorPage::addLine);
    connect(ui_->cmdDiscount, &QPushButton::clicked, this, &DocumentEditorPage::openDiscount);
    // Enter anywhere in the entry row adds the line. In the name's completion list it only
    // picks the product: the completer hands that Enter to the box while its list is up.
    for (QLineEdit* box :
         {ui_->cboProdus->lineEdit(), ui_->txtUM, ui_->txtCantitate, ui_->txtPretUM}) {
        connect(box, &QLineEdit::returnPressed, this, [this] {
            // Without this check, Enter that picks a product from the completion list would also
            // add the line.
            if (!ui_->cboProdus->completer()->popup()->isVisible()) addLine();
        });
    }
    // Enter on the VAT-rate combo also adds the line; eventFilter handles it.
    ui_->cboCotaTVA->installEventFilter(this);
}

void DocumentEditorPage::connectList() {
    QTreeWidget* list = ui_->ListView1;
    connect(list, &QTreeWidget::itemDoubleClicked, this,
            [this, list](QTreeWidgetItem* item) { editLine(list->indexOfTopLevelItem(item)); });
    // pos is in viewport coordinates. A click on empty space gives row -1, which editLine and
    // removeLine ignore.
    connect(list, &QWidget::customContextMenuRequested, this, [this, list](const QPoint& pos) {
        QTreeWidgetItem* item = list->itemAt(pos);
        showLineMenu(item != nullptr ? list->indexOfTopLevelItem(item) : -1,
                     list->viewport()->mapToGlobal(pos));
    });
    // The list's keyboard shortcuts (Menu, Shift+F10, Delete, Enter) are handled in eventFilter.
    list->installEventFilter(this);
    for (QLineEdit* total : {ui_->txtTotalValoare, ui_->txtTotalTVA, ui_->txtTotalGENERAL}) {
        total->installEventFilter(this);
        // Typing reaches this only after beginTotalCorrection has made the box writable. The box
        // pointer picks which total the text corrects.
        connect(total, &QLineEdit::textEdited, this, [this, total](const QString& text) {
            const auto which = total == ui_->txtTotalValoare ? LinesModel::Total::txtTotalValoare
                               : total == ui_->txtTotalTVA   ? LinesModel::Total::txtTotalTVA
                                                             : LinesModel::Total::txtTotalGENERAL;
            editor_.lines().setTotalText(which, ss(text));
            showTotals();
        });
        // Leaving the box ends the correction. endTotalCorrection ignores boxes that are
        // read-only, so focus changes on uncorrected totals do nothing.
        connect(total, &QLineEdit::editingFinished, this,
                [this, total] { endTotalCorrection(total); });
    }
}

void DocumentEditorPage::connectVatOnCollection() {
    connect(ui_->checkFacturaCuTvaLaIncasare, &QCheckBox::clicked, this, [this](bool checked) {
        editor_.vatOnCollection().setFacturaCuTvaLaIncasare(checked);
        showVatOnCollection();
    });
    connect(ui_->checkDataAvans, &QCheckBox::clicked, this, [this](bool checked) {
        editor_.vatOnCollection().setCheckDataAvans(checked);
        showVatOnCollection();
    });
    connect(ui_->checkDataLivrare, &QCheckBox::clicked, this, [this](bool checked) {
        editor_.vatOnCollection().setCheckDataLivrare(checked);
        showVatOnCollection();
    });
    // showVatOnCollection sets both dates, which emits dateChanged, so writes are skipped while it
    // runs.
    connect(ui_->DTPicker3, &QDateEdit::dateChanged, this, [this](const QDate& date) {
        if (!showing_) editor_.vatOnCollection().setDataAvans(UiDates::fromQDate(date));
    });
    connect(ui_->DTPicker4, &QDateEdit::dateChanged, this, [this](const QDate& date) {
        if (!showing_) editor_.vatOnCollection().setDataLivrare(UiDates::fromQDate(date));
    });
    connect(ui_->cmdAvans, &QPushButton::clicked, this, &DocumentEditorPage::openAdvance);
}

// The checkboxes are wired to clicked, so setChecked here does not call back. The date pickers
// rely on showing_ instead. Each date is enabled only while its checkbox is ticked.
void DocumentEditorPage::showVatOnCollection() {
    const TvaLaIncasareSection& vat = editor_.vatOnCollection();
    showing_ = true;
    ui_->checkFacturaCuTvaLaIncasare->setVisible(vat.checkVisible());
    ui_->checkFacturaCuTvaLaIncasare->setChecked(vat.checkFacturaCuTvaLaIncasare());
    ui_->fraElementeSuplimentare->setVisible(vat.frameVisible());
    ui_->cmdAvans->setVisible(vat.cmdAvansVisible());
    ui_->cmdAvans->setEnabled(vat.cmdAvansEnabled());
    ui_->checkDataAvans->setChecked(vat.checkDataAvans());
    ui_->checkDataLivrare->setChecked(vat.checkDataLivrare());
    ui_->DTPicker3->setDate(UiDates::toQDate(vat.dataAvans()));
    ui_->DTPicker4->setDate(UiDates::toQDate(vat.dataLivrare()));
    ui_->DTPicker3->setEnabled(vat.checkDataAvans());
    ui_->DTPicker4->setEnabled(vat.checkDataLivrare());
    showing_ = false;
}

// The discount starts from the selected row, or from no row when nothing is selected. The page is
// redrawn whether or not the dialog was accepted. A selected-product discount that was accepted
// leaves the last list line selected.
void DocumentEditorPage::openDiscount() {
    DiscountModel model(editor_, editor_.prompter());
    const int row = currentRow();
    model.Deschide(row >= 0 ? std::optional<std::size_t>(static_cast<std::size_t>(row))
                            : std::nullopt);
    FrmDiscount window(model, this);
    const bool added = window.exec() == QDialog::Accepted;
    showEntryRow();
    showLines();
    showSwitches();
    if (added && model.scope() == DiscountModel::Scope::ProdusSelectat) {
        QTreeWidget* list = ui_->ListView1;
        list->setCurrentItem(list->topLevelItem(list->topLevelItemCount() - 1), 1);
    }
}

// The dialog works directly on the advance section, and the page is not redrawn afterwards.
void DocumentEditorPage::openAdvance() {
    AvansTvaLaIncasareModel model(editor_.database(), editor_.vatOnCollection().advance(),
                                  editor_.prompter());
    FrmAvansTvaLaIncasare window(model, this);
    window.exec();
}

// eventFilter checks each printable key in these boxes against its numeric rule. The rate and
// document-number boxes get their filters elsewhere.
void DocumentEditorPage::installKeyFilters() {
    for (QLineEdit* box : {ui_->txtCantitate, ui_->txtPretUM, ui_->txtTotalValoare,
                           ui_->txtTotalTVA, ui_->txtTotalGENERAL, ui_->txtNrZileScadenta}) {
        box->installEventFilter(this);
    }
}

// The model opens first, so showAll draws the opened document. The model's result is passed on
// unchanged.
SeriesModel::Opening DocumentEditorPage::open(DocumentEditor::EntryPoint entry) {
    const SeriesModel::Opening opening = editor_.open(entry);
    showAll();
    ui_->cboClientNume->setFocus();
    return opening;
}

// The model rebuilds the supplier labels first, then each one is copied to its label.
void DocumentEditorPage::refreshSupplier() {
    editor_.Populeaza_Furnizor();
    const SupplierLabels& labels = editor_.parties().supplier().labels();
    ui_->lblFurnizorNume->setText(ModelText::from(labels.lblFurnizorNume));
    ui_->lblFurnizorSediu->setText(ModelText::from(labels.lblFurnizorSediu));
    ui_->lblFurnizorJudet->setText(ModelText::from(labels.lblFurnizorJudet));
    ui_->lblFurnizorCodFiscal->setText(ModelText::from(labels.lblFurnizorCodFiscal));
    ui_->lblFurnizorNrRegCom->setText(ModelText::from(labels.lblFurnizorNrRegCom));
    ui_->lblFurnizorIban->setText(ModelText::from(labels.lblFurnizorIban));
    ui_->lblFurnizorBanca->setText(ModelText::from(labels.lblFurnizorBanca));
    ui_->lblFurnizorCapitalSoc->setText(ModelText::from(labels.lblFurnizorCapitalSoc));
    ui_->lblFurnizorTelefon->setText(ModelText::from(labels.lblFurnizorTelefon));
    ui_->lblFurnizorEmail->setText(ModelText::from(labels.lblFurnizorEmail));
    ui_->lblFurnizorWeb->setText(ModelText::from(labels.lblFurnizorWeb));
    ui_->lblFurnizorPunctLucru->setText(ModelText::from(labels.lblFurnizorPunctLucru));
}

// The registration model is told whether the number is shown. A length of zero or less leaves the
// code boxes at ClientSection::kCodeLimit.
void DocumentEditorPage::applyActivation(const MainModel::Activation& activation) {
    ui_->txtNrDocument->setVisible(!activation.hideDocumentNumber);
    ui_->lblNrDocument->setVisible(!activation.hideDocumentNumber);
    editor_.registration().setNumberShown(!activation.hideDocumentNumber);
    if (activation.clientCodeMaxLength > 0) {
        ui_->txtClientCodFiscal->setMaxLength(activation.clientCodeMaxLength);
        ui_->txtClientNrRegCom->setMaxLength(activation.clientCodeMaxLength);
    }
}

// The converter button's visibility depends on converter_, so it is re-evaluated here.
void DocumentEditorPage::setConverter(ConverterFactory factory) {
    converter_ = std::move(factory);
    showCurrency();
}

// The factory builds a model whose price callback writes the unit price and redraws the row. The
// model lives until this method returns, which outlasts the modal window. The button stays
// disabled while the window is open.
void DocumentEditorPage::openConverter() {
    if (!converter_) return;
    const std::unique_ptr<PreluareCursBnrModel> model =
        converter_([this](const std::string& price) {
            editor_.lines().setPretUM(price);
            showEntryRow();
        });
    ui_->cmdConvertor->setEnabled(false);
    FrmPreluareCursBnr window(*model, this);
    window.exec();
    ui_->cmdConvertor->setEnabled(true);
    ui_->txtPretUM->setFocus();
}

// With no currency model, the choice and the rate are hidden and the labels keep their texts. The
// converter button still shows if a factory exists, with the default tip. The rate widgets show
// only when a currency exists and its rate is visible.
void DocumentEditorPage::showCurrency() {
    CurrencyModel* currency = editor_.currency();
    const bool shown = currency != nullptr;
    for (QWidget* widget :
         std::initializer_list<QWidget*>{ui_->lblSelectieValuta, ui_->cboSelectieValuta}) {
        widget->setVisible(shown);
    }
    const bool rate = shown && currency->rateVisible();
    for (QWidget* widget : std::initializer_list<QWidget*>{ui_->lblCursValutar, ui_->txtCursValutar,
                                                           ui_->cmdPreluareCurs}) {
        widget->setVisible(rate);
    }
    // Example: with converter_ set and currency null, !shown is true, so the button shows.
    ui_->cmdConvertor->setVisible(converter_ && (!shown || currency->converterEnabled()));
    ui_->cmdConvertor->setToolTip(
        ModelText::from(shown ? currency->converterTip() : CurrencyModel::kConverterTip));
    ui_->cboSelectieValuta->setEnabled(editor_.lines().currencyChoiceEnabled());
    if (!shown) return;
    ui_->cboSelectieValuta->setCurrentText(ModelText::from(currency->caption()));
    ModelText::show(ui_->txtCursValutar, currency->txtCursValutar());
    ui_->lblPretUM->setText(ModelText::from(currency->priceLabel()) + QStringLiteral(" *"));
    ui_->lblTotalValoare->setText(ModelText::from(currency->totalValueLabel()));
    ui_->lblTotalTVA->setText(ModelText::from(currency->totalVatLabel()));
    ui_->lblTotalGENERAL->setText(ModelText::from(currency->grandTotalLabel()));
}

void DocumentEditorPage::showDocument() { showAll(); }

// Order matters: cboCotaTVA is refilled before showEntryRow selects an index in it, and showLines
// runs after the entry row.
void DocumentEditorPage::showAll() {
    showDocumentFrame();
    showCurrency();
    showSwitches();
    showVatOnCollection();
    showClient();
    showIssuer();
    showDelegate();
    showDates();
    {
        // The blocker keeps textChanged from writing the shown number back through setAvizNr.
        const QSignalBlocker blocker(ui_->txtAvizNr);
        ui_->txtAvizNr->setPlainText(ModelText::from(editor_.registration().avizNr()));
    }
    // Every VAT-related input and total is shown only for a VAT payer.
    const bool payer = editor_.lines().platitorTVA();
    for (QWidget* widget :
         {static_cast<QWidget*>(ui_->lblIncludeTVA), static_cast<QWidget*>(ui_->optPretIncTVA_Da),
          static_cast<QWidget*>(ui_->optPretIncTVA_Nu), static_cast<QWidget*>(ui_->lblCotaTVA),
          static_cast<QWidget*>(ui_->cboCotaTVA), static_cast<QWidget*>(ui_->lblValoareTVA),
          static_cast<QWidget*>(ui_->txtValoareTVA), static_cast<QWidget*>(ui_->lblTotalValoare),
          static_cast<QWidget*>(ui_->txtTotalValoare), static_cast<QWidget*>(ui_->lblTotalTVA),
          static_cast<QWidget*>(ui_->txtTotalTVA)}) {
        widget->setVisible(payer);
    }
    ui_->lblValoare->setText(ModelText::from(editor_.lines().lblValoare()));
    {
        const QSignalBlocker blocker(ui_->cboCotaTVA);
        ui_->cboCotaTVA->clear();
        for (const std::string& item : editor_.lines().cboCotaTVA()) {
            ui_->cboCotaTVA->addItem(ModelText::from(item));
        }
    }
    showEntryRow();
    showLines();
    {
        showing_ = true;
        fillCombo(ui_->cboObservatii, editor_.parties().observations().items(),
                  editor_.parties().observations().text());
        showing_ = false;
    }
}

// The series list is refilled under a signal blocker, so clearing and re-adding items fires
// nothing. Adding a new document versus modifying one switches the warning, the frame title and
// the button caption; & marks the Alt mnemonic letter.
void DocumentEditorPage::showDocumentFrame() {
    const SeriesModel& series = editor_.series();
    ui_->frameDateDocument->setTitle(ModelText::from(series.documentType()));
    ui_->lblNumeTipDoc->setText(ModelText::from(series.title()));
    const QSignalBlocker blocker(ui_->cboSerieDocument);
    ui_->cboSerieDocument->clear();
    for (const std::string& item : series.seriesItems())
        ui_->cboSerieDocument->addItem(ModelText::from(item));
    ui_->cboSerieDocument->setCurrentIndex(series.selectedIndex());
    ui_->cboSerieDocument->setEnabled(series.seriesEnabled());
    ui_->txtNrDocument->setText(ModelText::from(series.number()));
    const bool adding = series.boolAddNewDocument();
    ui_->lblAvertizareModificare->setVisible(!adding);
    ui_->fraInregistrare->setTitle(adding ? QStringLiteral("(Inregistrare document)")
                                          : QStringLiteral("(Modificare document)"));
    ui_->cmdInregistrare->setText(adding ? QStringLiteral("Inre&gistrare")
                                         : QStringLiteral("Modifi&ca"));
}

// The index is cleared before the edit text is set, so the shown text need not be one of the
// items. Signals are blocked, so the name lambdas never see this change.
void DocumentEditorPage::fillCombo(QComboBox* combo, const std::vector<std::string>& items,
                                   const std::string& text) {
    const QSignalBlocker blocker(combo);
    combo->clear();
    for (const std::string& item : items) combo->addItem(ModelText::from(item));
    combo->setCurrentIndex(-1);
    combo->setEditText(ModelText::from(text));
}

// The switches are wired to clicked, so setChecked here does not reach the model.
void DocumentEditorPage::showSwitches() {
    PartiesModel& parties = editor_.parties();
    ui_->checkAutoActualizareClienti->setChecked(parties.client().kept());
    ui_->checkAutoActualizareProduse->setChecked(parties.product().kept());
    ui_->checkAutoActualizareObservatii->setChecked(parties.observations().kept());
}

// The client list is refilled only when its item count differs from the model's. Otherwise only
// the edit text is corrected, and only when it differs, so the caret is not disturbed while the
// user types.
void DocumentEditorPage::showClient() {
    ClientSection& client = editor_.parties().client();
    showing_ = true;
    if (ui_->cboClientNume->count() != static_cast<int>(client.items().size())) {
        fillCombo(ui_->cboClientNume, client.items(), client.name());
    } else if (ui_->cboClientNume->currentText() != ModelText::from(client.name())) {
        ui_->cboClientNume->setEditText(ModelText::from(client.name()));
    }
    const ClientRow& fields = client.fields();
    // Comparing first avoids a setPlainText that would reset the cursor and fire textChanged.
    if (ui_->txtClientSediu->toPlainText() != ModelText::from(fields.ClientSediu)) {
        ui_->txtClientSediu->setPlainText(ModelText::from(fields.ClientSediu));
    }
    ModelText::show(ui_->txtClientJudet, fields.ClientJudet);
    ModelText::show(ui_->txtClientTara, fields.Tara);
    ModelText::show(ui_->txtClientCodFiscal, fields.ClientCodFiscal);
    ui_->chkClientPersoanaFizica->setChecked(fields.PersoanaFizica);
    ModelText::show(ui_->txtClientNrRegCom, fields.ClientNrRegCom);
    ModelText::show(ui_->txtClientIban, fields.ClientIban);
    ModelText::show(ui_->txtClientBanca, fields.ClientBanca);
    ModelText::show(ui_->txtClientTelefon, fields.ClientTelefon);
    ModelText::show(ui_->txtClientEmail, fields.ClientEmail);
    ModelText::show(ui_->txtObservatiiClient, fields.ClientObservatii);
    ui_->chkAfisazaObservatiiClient->setChecked(fields.ClientAfisazaObservatii == true);
    ui_->chkAfisazaObservatiiClient->setVisible(!fields.ClientObservatii.empty());
    showing_ = false;
}

void DocumentEditorPage::showIssuer() {
    IssuerSection& issuer = editor_.parties().issuer();
    showing_ = true;
    if (ui_->cboEmitentNume->count() != static_cast<int>(issuer.items().size())) {
        fillCombo(ui_->cboEmitentNume, issuer.items(), issuer.name());
    } else if (ui_->cboEmitentNume->currentText() != ModelText::from(issuer.name())) {
        ui_->cboEmitentNume->setEditText(ModelText::from(issuer.name()));
    }
    ModelText::show(ui_->txtEmitentCNP, issuer.cnp());
    showing_ = false;
}

// Unlike client and issuer, the delegate list is compared item by item against the model's names,
// not just by count.
void DocumentEditorPage::showDelegate() {
    DelegateSection& delegate = editor_.parties().delegate();
    showing_ = true;
    QStringList shown;
    for (int i = 0; i < ui_->cboDelegatNume->count(); ++i) {
        shown << ui_->cboDelegatNume->itemText(i);
    }
    QStringList items;
    for (const std::string& item : delegate.items()) items << ModelText::from(item);
    if (shown != items) {
        fillCombo(ui_->cboDelegatNume, delegate.items(), delegate.name());
    } else if (ui_->cboDelegatNume->currentText() != ModelText::from(delegate.name())) {
        ui_->cboDelegatNume->setEditText(ModelText::from(delegate.name()));
    }
    ModelText::show(ui_->txtDelegatCI, delegate.ci());
    ModelText::show(ui_->txtDelegatAuto, delegate.vehicle());
    showing_ = false;
}

void DocumentEditorPage::showDates() {
    const DocumentDates& dates = editor_.parties().dates();
    showing_ = true;
    ui_->DTPicker1->setDate(UiDates::toQDate(dates.documentDate()));
    ui_->DTPicker2->setDate(UiDates::toQDate(dates.dueDate()));
    ModelText::show(ui_->txtNrZileScadenta, dates.dueDaysText());
    showing_ = false;
}

// The product list comes from the product section, but the shown text comes from the lines model.
// The radios and the rate combo are set without reaching the model: radios are wired to clicked,
// and the combo is blocked. No rate index shows an empty combo (-1).
void DocumentEditorPage::showEntryRow() {
    const LinesModel& lines = editor_.lines();
    showing_ = true;
    ProductSection& product = editor_.parties().product();
    if (ui_->cboProdus->count() != static_cast<int>(product.items().size())) {
        fillCombo(ui_->cboProdus, product.items(), lines.cboProdus());
    } else if (ui_->cboProdus->currentText() != ModelText::from(lines.cboProdus())) {
        ui_->cboProdus->setEditText(ModelText::from(lines.cboProdus()));
    }
    ModelText::show(ui_->txtUM, lines.txtUM());
    ModelText::show(ui_->txtCantitate, lines.txtCantitate());
    ModelText::show(ui_->txtPretUM, lines.txtPretUM());
    ModelText::show(ui_->txtValoare, lines.txtValoare());
    ModelText::show(ui_->txtValoareTVA, lines.txtValoareTVA());
    (lines.pretIncTVA() ? ui_->optPretIncTVA_Da : ui_->optPretIncTVA_Nu)->setChecked(true);
    {
        const QSignalBlocker blocker(ui_->cboCotaTVA);
        ui_->cboCotaTVA->setCurrentIndex(
            lines.cotaTVAIndex() ? static_cast<int>(*lines.cotaTVAIndex()) : -1);
    }
    showing_ = false;
}

// The selected row is read before clearing and restored after, clamped to the new size. Example:
// row 4 with 3 lines left selects row 2; no selection (-1) selects row 0.
void DocumentEditorPage::showLines() {
    const LinesModel& lines = editor_.lines();
    QTreeWidget* list = ui_->ListView1;
    const int current = currentRow();
    list->clear();
    for (const DocumentLine& line : lines.lines()) {
        auto* item = new QTreeWidgetItem(QStringList{
            ModelText::from(line.NrCrt), ModelText::from(line.ProdusDenumire),
            ModelText::from(line.ProdusUM), ModelText::from(line.ProdusCantitate),
            ModelText::from(line.ProdusPretUnitar), ModelText::from(line.ProdusValoareFaraTVA),
            ModelText::from(line.ProdusValoareTVA), ModelText::from(line.ProdusCotaTVA),
            ModelText::from(line.ProdusPretUnitarIncExcTVA)});
        for (int column = 0; column < LineColumns::kCount; ++column) {
            item->setTextAlignment(
                column, alignmentOf(LineColumns::kAlignment[static_cast<std::size_t>(column)]));
        }
        // Column 7 is greyed and carries a multiple-rate tooltip on every line.
        item->setForeground(7, QColor(198, 198, 198));
        item->setToolTip(7, QStringLiteral("Factura cu cota TVA multipla !"));
        list->addTopLevelItem(item);
    }
    // A zero width hides the column for the current VAT mode. Other widths are twips: 1500 gives
    // 100 pixels.
    const auto& widths = LineColumns::widths(lines.vatMode());
    for (int column = 0; column < LineColumns::kCount; ++column) {
        const int width = widths[static_cast<std::size_t>(column)];
        list->setColumnHidden(column, width == 0);
        if (width > 0) list->setColumnWidth(column, pixels(width));
    }
    if (list->topLevelItemCount() > 0) {
        const int row = std::clamp(current, 0, list->topLevelItemCount() - 1);
        list->setCurrentItem(list->topLevelItem(row), 1);
    }
    ui_->lblCotaTVA_Antet->setText(ModelText::from(lines.lblCotaTVA_Antet()));
    ui_->lblCotaTVA_Antet->setVisible(lines.lblCotaTVA_AntetVisible());
    ui_->cboSelectieValuta->setEnabled(lines.currencyChoiceEnabled());
    showTotals();
}

// The tip appears only while totals can be corrected: a bold title, then the text HTML-escaped
// with line breaks as <br>. Only the total the model reports as being corrected is made writable.
void DocumentEditorPage::showTotals() {
    const LinesModel& lines = editor_.lines();
    showing_ = true;
    ModelText::show(ui_->txtTotalValoare, lines.totalText(LinesModel::Total::txtTotalValoare));
    ModelText::show(ui_->txtTotalTVA, lines.totalText(LinesModel::Total::txtTotalTVA));
    ModelText::show(ui_->txtTotalGENERAL, lines.totalText(LinesModel::Total::txtTotalGENERAL));
    const QString tip = lines.totalsCorrectable()
                            ? QStringLiteral("<b>%1</b><br>%2")
                                  .arg(ModelText::from(LinesModel::kCorrectionTipTitle),
                                       ModelText::from(LinesModel::kCorrectionTipText)
                                           .toHtmlEscaped()
                                           .replace('\n', "<br>"))
                            : QString();
    const std::pair<QLineEdit*, LinesModel::Total> totals[] = {
        {ui_->txtTotalValoare, LinesModel::Total::txtTotalValoare},
        {ui_->txtTotalTVA, LinesModel::Total::txtTotalTVA},
        {ui_->txtTotalGENERAL, LinesModel::Total::txtTotalGENERAL},
    };
    for (const auto& [box, which] : totals) {
        box->setToolTip(tip);
        // A new or loaded document ends a correction the box never saw end.
        const bool editable = lines.correcting() == which;
        // Repaints only on a mismatch. A read-only box that should be editable, or a writable one
        // that should not, has isReadOnly equal to editable.
        if (box->isReadOnly() == editable) paintEditable(box, editable);
    }
    showing_ = false;
}

// Returns -1 when no line is selected.
int DocumentEditorPage::currentRow() const {
    QTreeWidgetItem* item = ui_->ListView1->currentItem();
    return item != nullptr ? ui_->ListView1->indexOfTopLevelItem(item) : -1;
}

// The row and list are redrawn before focusing, so focus lands on current values. With no field
// named, focus returns to the product box only when the line was added.
void DocumentEditorPage::addLine() {
    const LinesModel::Outcome outcome = editor_.lines().Adauga();
    showEntryRow();
    showLines();
    switch (outcome.focus) {
        case LinesModel::Field::cboProdus:
            ui_->cboProdus->setFocus();
            break;
        case LinesModel::Field::txtCantitate:
            ui_->txtCantitate->setFocus();
            break;
        case LinesModel::Field::txtPretUM:
            ui_->txtPretUM->setFocus();
            break;
        case LinesModel::Field::cboCotaTVA:
            ui_->cboCotaTVA->setFocus();
            break;
        case LinesModel::Field::None:
            if (outcome.done) ui_->cboProdus->setFocus();
            break;
    }
}

// A negative row (no line) is ignored. The dialog edits the lines model directly, so only the list
// is redrawn.
void DocumentEditorPage::editLine(int row) {
    if (row < 0) return;
    FrmModificaProdus window(editor_.lines(), static_cast<std::size_t>(row), this);
    window.exec();
    showLines();
}

// The list is redrawn only when Sterge reports a removal.
void DocumentEditorPage::removeLine(int row) {
    if (row < 0) return;
    if (editor_.lines().Sterge(static_cast<std::size_t>(row))) showLines();
}

// The menu deletes itself on close, and popup does not block. Entries come from the model: an
// empty entry is a separator, two are matched by name, and any other entry is the discount action.
// The row captured here may be -1, which the edit and remove actions ignore.
void DocumentEditorPage::showLineMenu(int row, const QPoint& globalPos) {
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const std::string_view entry : editor_.lines().lineMenu()) {
        if (entry.empty()) {
            menu->addSeparator();
        } else if (entry == "Modifica") {
            menu->addAction(QStringLiteral("&Modifica"), this, [this, row] { editLine(row); });
        } else if (entry == "Sterge") {
            menu->addAction(QStringLiteral("&Sterge"), this, [this, row] { removeLine(row); });
        } else {
            menu->addAction(QStringLiteral("&Aplica discount"), this,
                            &DocumentEditorPage::openDiscount);
        }
    }
    menu->popup(globalPos);
}

// Gives the point under the row at the left edge of column 1, scrolling first so the row's rect is
// on screen. Row -1, or no such row, falls back to the list's top-left corner.
QPoint DocumentEditorPage::belowRow(int row) {
    QTreeWidget* list = ui_->ListView1;
    QTreeWidgetItem* item = list->topLevelItem(row);
    if (item == nullptr) return list->mapToGlobal(QPoint(0, 0));
    list->scrollToItem(item);
    const QRect rect = list->visualItemRect(item);
    return list->viewport()->mapToGlobal(QPoint(list->columnViewportPosition(1), rect.bottom()));
}

// On success the whole page is redrawn before registered is emitted. On failure focus goes to the
// field the model names, and the frame is redrawn either way.
void DocumentEditorPage::registerDocument() {
    const RegistrationModel::Outcome outcome = editor_.cmdInregistrare_Click();
    if (outcome.done) {
        showAll();
        emit registered(outcome);
        return;
    }
    switch (outcome.focus) {
        case RegistrationModel::Focus::cboClientNume:
            ui_->cboClientNume->setFocus();
            break;
        case RegistrationModel::Focus::txtClientTara:
            ui_->txtClientTara->setFocus();
            break;
        case RegistrationModel::Focus::cboProdus:
            ui_->cboProdus->setFocus();
            break;
        case RegistrationModel::Focus::txtNrDocument:
            ui_->txtNrDocument->setFocus();
            break;
        case RegistrationModel::Focus::txtCursValutar:
            ui_->txtCursValutar->setFocus();
            break;
        case RegistrationModel::Focus::None:
            break;
    }
    showDocumentFrame();
}

// The button shows only when a filler is supplied; null hides it.
void DocumentEditorPage::setAnafFill(AnafFill* fill) {
    anaf_ = fill;
    ui_->cmdAnafClient->setVisible(fill != nullptr);
}

// The busy window lasts only for the lookup and closes on both exits. A failed lookup returns
// before redrawing.
void DocumentEditorPage::preiaAnaf() {
    if (!anaf_) return;
    {
        const BusyWindow busy(this);
        if (!anaf_->Completeaza(editor_.parties().client())) return;
    }
    showClient();
    showDelegate();
}

// Opens only when the settings file allows it. The client is redrawn only if the window was
// accepted.
void DocumentEditorPage::openSplitWindow() {
    if (!SplitDateClientModel::isAvailable(companySettingsFile_)) return;
    SplitDateClientModel model(editor_.parties().client());
    FrmSplitDateClient window(model, this);
    if (window.exec() == QDialog::Accepted) {
        showClient();
        showDelegate();
        ui_->txtClientSediu->setFocus();
    }
}

// The model decides whether a double-click unlocks the number; the box turns writable only if it
// did.
void DocumentEditorPage::beginNumberEdit() {
    editor_.series().txtNrDocument_DblClick();
    if (editor_.series().numberEditable()) paintEditable(ui_->txtNrDocument, true);
}

// Runs on every FocusOut, so a read-only box means no edit is in progress. If the model rejects
// the typed number, focus returns to the box.
void DocumentEditorPage::endNumberEdit() {
    if (ui_->txtNrDocument->isReadOnly()) return;
    paintEditable(ui_->txtNrDocument, false);
    if (!editor_.series().txtNrDocument_LostFocus(ss(ui_->txtNrDocument->text()))) {
        ui_->txtNrDocument->setFocus();
    }
}

// A writable box is painted red so a manual override stands out. Clearing the style sheet restores
// the normal look.
void DocumentEditorPage::paintEditable(QLineEdit* box, bool editable) {
    box->setReadOnly(!editable);
    box->setStyleSheet(editable ? QStringLiteral("background: red; color: rgb(255, 255, 225);")
                                : QString());
}

// The box pointer picks the total. showTotals unlocks it only when the model agrees to begin the
// correction.
void DocumentEditorPage::beginTotalCorrection(QLineEdit* box) {
    const auto which = box == ui_->txtTotalValoare ? LinesModel::Total::txtTotalValoare
                       : box == ui_->txtTotalTVA   ? LinesModel::Total::txtTotalTVA
                                                   : LinesModel::Total::txtTotalGENERAL;
    if (editor_.lines().beginCorrection(which)) showTotals();
}

// A read-only box has no correction open, so nothing is ended.
void DocumentEditorPage::endTotalCorrection(QLineEdit* box) {
    if (box->isReadOnly()) return;
    editor_.lines().endCorrection();
    showTotals();
}

// Returns true when a key has been consumed or rerouted. False lets normal delivery continue.
bool DocumentEditorPage::nameListEvent(QObject* watched, QEvent& event) {
    const QEvent::Type type = event.type();
    for (QComboBox* name : {ui_->cboClientNume, ui_->cboProdus}) {
        QAbstractItemView* list = name->view();
        // The box takes the keys and hands them to its text on its own.
        if (watched == name && type == QEvent::KeyPress) {
            const QString typed = static_cast<const QKeyEvent&>(event).text();
            const bool drops = name == ui_->cboClientNume
                                   ? editor_.parties().client().dropsDownOnKey()
                                   : editor_.parties().product().dropsDownOnKey();
            // Opens the full list on the first printable key if the model wants that. Returning
            // false still lets the key reach the box's text.
            if (drops && !typed.isEmpty() && typed[0].isPrint() && !list->isVisible()) {
                name->showPopup();
                // Nothing is picked until the user walks the list.
                list->setCurrentIndex(QModelIndex());
            }
            return false;
        }
        if (watched != list || (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)) {
            continue;
        }
        // The list is down for the user to see the names, not to take the typing: what edits
        // text goes on into the box; Tab, and Enter while no name is lit, close the list and
        // act as in the box; the arrows, and Enter on a name, stay with the list.
        const auto& key = static_cast<const QKeyEvent&>(event);
        const bool enter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
        const bool edits = (!key.text().isEmpty() && key.text()[0].isPrint()) ||
                           key.key() == Qt::Key_Backspace || key.key() == Qt::Key_Delete ||
                           key.key() == Qt::Key_Left || key.key() == Qt::Key_Right;
        const bool leaves = key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab ||
                            (enter && !list->currentIndex().isValid());
        if (!edits && !leaves) return false;
        // Accepting the ShortcutOverride makes the list receive the key as a KeyPress, which the
        // next pass then reroutes.
        if (type == QEvent::ShortcutOverride) {
            // Keeps the list's own Enter from taking the key before it arrives.
            event.accept();
            return true;
        }
        // A new event is sent because the original belongs to the delivery to the list, which
        // returning true then stops.
        QKeyEvent copy(key.type(), key.key(), key.modifiers(), key.text(), key.isAutoRepeat(),
                       static_cast<quint16>(key.count()));
        // Tab and unmatched Enter close the list and go to the box itself; editing keys go to its
        // line edit.
        if (leaves) name->hidePopup();
        QApplication::sendEvent(leaves ? static_cast<QWidget*>(name) : name->lineEdit(), &copy);
        return true;
    }
    for (QComboBox* name : {ui_->cboClientNume, ui_->cboProdus}) {
        // Once the typed start finds names, their shorter list replaces the whole one: one
        // list under the box at a time.
        if (watched == name->completer()->popup() && type == QEvent::Show &&
            name->view()->isVisible()) {
            name->hidePopup();
        }
    }
    return false;
}

// nameListEvent runs first, so keys it reroutes reach none of the handlers below.
bool DocumentEditorPage::eventFilter(QObject* watched, QEvent* event) {
    if (nameListEvent(watched, *event)) return true;
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonRelease) {
        if (watched == ui_->lblFurnizorNume) emit configurationRequested(kSupplierTab);
        if (watched == ui_->lblFurnizorIban || watched == ui_->lblFurnizorBanca) {
            emit configurationRequested(kBankAccountsTab);
        }
    }
    if (watched == ui_->txtNrDocument) {
        // The balloon is fetched from the model each time the pointer enters or moves, so it
        // follows the current number state.
        if (type == QEvent::MouseMove || type == QEvent::Enter) {
            const auto balloon = editor_.series().txtNrDocument_MouseMove();
            ui_->txtNrDocument->setToolTip(
                balloon ? QStringLiteral("<b>%1</b><br>%2")
                              .arg(ModelText::from(balloon->title), ModelText::from(balloon->text))
                        : QString());
        }
        if (type == QEvent::FocusOut) endNumberEdit();
    }
    if (type == QEvent::MouseButtonDblClick) {
        if (watched == ui_->txtNrDocument) beginNumberEdit();
        if (watched == ui_->lblClientNume) openSplitWindow();
        for (QLineEdit* total : {ui_->txtTotalValoare, ui_->txtTotalTVA, ui_->txtTotalGENERAL}) {
            if (watched == total) beginTotalCorrection(total);
        }
    }
    // On focus in and out the model may rewrite the observation text. It is shown under a blocker
    // so editTextChanged does not send it back.
    if (watched == ui_->cboObservatii && (type == QEvent::FocusIn || type == QEvent::FocusOut)) {
        ObservationsSection& observations = editor_.parties().observations();
        if (type == QEvent::FocusIn) {
            observations.focusIn();
        } else {
            observations.focusOut();
        }
        const QSignalBlocker blocker(ui_->cboObservatii);
        ui_->cboObservatii->setEditText(ModelText::from(observations.text()));
    }
    if (type == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Enter on the rate combo adds the line and is consumed, so the combo does not act on it.
        if (watched == ui_->cboCotaTVA &&
            (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            addLine();
            return true;
        }
        if (watched == ui_->ListView1) {
            const bool shiftF10 =
                key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier;
            if (key->key() == Qt::Key_Menu || shiftF10) {
                showLineMenu(currentRow(), belowRow(currentRow()));
                return true;
            }
            if (key->key() == Qt::Key_Delete) {
                removeLine(currentRow());
                return true;
            }
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                editLine(currentRow());
                return true;
            }
            // Other list keys keep their default handling.
            return QWidget::eventFilter(watched, event);
        }
        auto* box = qobject_cast<QLineEdit*>(watched);
        const QString typed = key->text();
        // Only single printable characters are filtered. Backspace, arrows and other keys pass
        // untouched.
        if (box == nullptr || typed.size() != 1 || !typed[0].isPrint()) {
            return QWidget::eventFilter(watched, event);
        }
        const char32_t character = typed[0].unicode();
        const auto caret = static_cast<std::size_t>(box->cursorPosition());
        // Returning true swallows the key: the due-days box takes digits only.
        if (box == ui_->txtNrZileScadenta) return !typed[0].isDigit();
        if (box == ui_->txtCursValutar) {
            // The rate and the document number use the shared numeric rule, with the current text
            // and caret.
            return !KeyFilter::acceptNumeric(character, ss(box->text()), caret);
        }
        if (box == ui_->txtNrDocument) {
            return !KeyFilter::acceptNumeric(character, ss(box->text()), caret);
        }
        const std::pair<QLineEdit*, LinesModel::NumericBox> boxes[] = {
            {ui_->txtCantitate, LinesModel::NumericBox::txtCantitate},
            {ui_->txtPretUM, LinesModel::NumericBox::txtPretUM},
            {ui_->txtTotalValoare, LinesModel::NumericBox::txtTotalValoare},
            {ui_->txtTotalTVA, LinesModel::NumericBox::txtTotalTVA},
            {ui_->txtTotalGENERAL, LinesModel::NumericBox::txtTotalGENERAL},
        };
        // Line and total boxes ask the lines model, which knows each box's numeric format.
        for (const auto& [numeric, which] : boxes) {
            if (box == numeric) return !editor_.lines().acceptsKey(which, character, caret);
        }
    }
    if (watched == ui_->ListView1 && type == QEvent::ContextMenu &&
        static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard) {
        // The Menu key has already opened the menu at the current line.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace quorint
