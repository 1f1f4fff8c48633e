/*
 * Edits one product through an EditProdusNomenclatorModel: a new product, or the row with the
 * given id. The constructor fills the name, unit and price boxes, the VAT-included radio pair and
 * the currency and VAT rate combos from the model. The VAT widgets show only when the model's
 * platitorTVA() is true. The window's height comes from the model in twips. Each edit or choice
 * goes to a model setter. The add button works as in the client window: focus the field the
 * outcome names, and accept when done.
 */
#include "ui/nomenclators/FrmEditProdusNomenclator.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <algorithm>

#include "ui/nomenclators/NumericBox.h"
#include "ui_FrmEditProdusNomenclator.h"

namespace quorint {

namespace {

// The window's heights are given in twips, 15 a pixel at the 96 dots per inch they were drawn
// for.
constexpr int kTwipsPerPixel = 15;

}  // namespace

FrmEditProdusNomenclator::FrmEditProdusNomenclator(Database& db, Prompter& prompter,
                                                   std::optional<std::int64_t> id, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::FrmEditProdusNomenclator>()), model_(db, prompter) {
    ui_->setupUi(this);
    if (id) model_.Modifica(*id);
    setWindowTitle(QString::fromStdString(model_.caption()));
    ui_->cmdAdauga->setText(QString::fromStdString(model_.buttonCaption()));

    ui_->txtDenumireProdus->setText(QString::fromStdString(model_.txtDenumireProdus()));
    ui_->txtUM->setText(QString::fromStdString(model_.txtUM()));
    ui_->txtPretUnitar->setText(QString::fromStdString(model_.txtPretUnitar()));
    (model_.includeTVA() ? ui_->optDa : ui_->optNu)->setChecked(true);
    for (const auto& currency : EditProdusNomenclatorModel::cboMoneda()) {
        ui_->cboMoneda->addItem(QString::fromStdString(currency));
    }
    ui_->cboMoneda->setCurrentText(QString::fromStdString(model_.moneda()));
    // setCurrentText on a non-editable combo leaves the current item unchanged when nothing
    // matches, so an empty currency needs the index cleared explicitly.
    if (model_.moneda().empty()) ui_->cboMoneda->setCurrentIndex(-1);
    const auto& rates = model_.cboCotaTVA();
    for (const auto& rate : rates) ui_->cboCotaTVA->addItem(QString::fromStdString(rate));
    // Finds the model's rate among those offered. If rates are {"19","9"} and the model holds "5",
    // the index is -1, and the placeholder set below shows "5".
    const auto rate = std::find(rates.begin(), rates.end(), model_.cotaTVA());
    ui_->cboCotaTVA->setCurrentIndex(rate == rates.end() ? -1
                                                         : static_cast<int>(rate - rates.begin()));
    // A rate the list no longer offers still shows until another is chosen.
    ui_->cboCotaTVA->setPlaceholderText(QString::fromStdString(model_.cotaTVA()));

    // The VAT labels, radios and rate combo are hidden together for a non-payer.
    const bool payer = model_.platitorTVA();
    for (QWidget* vat : std::initializer_list<QWidget*>{ui_->lblIncludeTVA, ui_->optDa, ui_->optNu,
                                                        ui_->lblCotaTVA, ui_->cboCotaTVA}) {
        vat->setVisible(payer);
    }
    // For example, 4500 twips / 15 gives 300 pixels; the height never drops below the minimum size
    // hint.
    resize(width(), std::max(minimumSizeHint().height(), model_.heightTwips() / kTwipsPerPixel));

    connect(ui_->txtDenumireProdus, &QLineEdit::textEdited, this, [this](const QString& text) {
        // A true result means the model did not keep the text as typed: beep and show the model's
        // version. Because textEdited ignores programmatic changes, this setText does not re-enter
        // the handler.
        if (!model_.setDenumireProdus(text.toStdString())) return;
        QApplication::beep();
        ui_->txtDenumireProdus->setText(QString::fromStdString(model_.txtDenumireProdus()));
    });
    ui_->txtUM->setMaxLength(static_cast<int>(EditProdusNomenclatorModel::kUnitMaxCharacters));
    connect(ui_->txtUM, &QLineEdit::textChanged, this,
            [this](const QString& text) { model_.setUM(text.toStdString()); });
    ui_->txtPretUnitar->setMaxLength(
        static_cast<int>(EditProdusNomenclatorModel::kPriceMaxCharacters));
    NumericBox::install(*ui_->txtPretUnitar);
    connect(ui_->txtPretUnitar, &QLineEdit::textChanged, this,
            [this](const QString& text) { model_.setPretUnitar(text.toStdString()); });
    // Only optDa is connected: it toggles whenever either radio is chosen, and its state alone
    // gives includeTVA.
    connect(ui_->optDa, &QRadioButton::toggled, this,
            [this](bool checked) { model_.setIncludeTVA(checked); });
    // activated fires only on a user choice, not on the setCurrentIndex calls above. The index is
    // the position in the model's list, since the combo was filled in that order.
    connect(ui_->cboMoneda, &QComboBox::activated, this,
            [this](int index) { model_.selectMoneda(static_cast<std::size_t>(index)); });
    connect(ui_->cboCotaTVA, &QComboBox::activated, this,
            [this](int index) { model_.selectCotaTVA(static_cast<std::size_t>(index)); });
    // Only these two line edits are filtered, which the static_cast in eventFilter depends on.
    for (QLineEdit* line : {ui_->txtDenumireProdus, ui_->txtUM}) line->installEventFilter(this);
    connect(ui_->cmdAdauga, &QPushButton::clicked, this, &FrmEditProdusNomenclator::adauga);
}

FrmEditProdusNomenclator::~FrmEditProdusNomenclator() = default;

bool FrmEditProdusNomenclator::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        // Valid only because the filter is installed on line edits alone.
        auto* line = static_cast<QLineEdit*>(watched);
        QTimer::singleShot(0, line, &QLineEdit::selectAll);
    }
    return QDialog::eventFilter(watched, event);
}

void FrmEditProdusNomenclator::adauga() {
    using Field = EditProdusNomenclatorModel::Field;
    const auto outcome = model_.cmdAdauga_Click();
    switch (outcome.focus) {
        case Field::txtDenumireProdus:
            ui_->txtDenumireProdus->setFocus();
            break;
        case Field::txtUM:
            ui_->txtUM->setFocus();
            break;
        case Field::txtPretUnitar:
            ui_->txtPretUnitar->setFocus();
            break;
        case Field::cboCotaTVA:
            ui_->cboCotaTVA->setFocus();
            break;
        case Field::cboMoneda:
            ui_->cboMoneda->setFocus();
            break;
        case Field::None:
            break;
    }
    // Closes only on a done outcome; otherwise the dialog stays open with the focus on the field
    // to correct.
    if (outcome.done) accept();
}

}  // namespace quorint
