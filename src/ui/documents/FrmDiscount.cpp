/*
 * A modal form over a DiscountModel held by reference. Radio buttons pick the mode (percentage or
 * fixed amount) and the scope; each click goes to the model and is followed by refresh().
 * refresh() reads checks, visibility, enablement, captions and texts back from the model, so the
 * widgets keep no state of their own. Focus follows the field the model names, both at start and
 * after a failed Aplica. The event filter hands each printable key in the two number boxes to the
 * model to accept or refuse.
 */
#include "ui/documents/FrmDiscount.h"

#include <QKeyEvent>
#include <QSignalBlocker>

#include "ui/platform/ModelText.h"
#include "ui_FrmDiscount.h"

namespace quorint {

FrmDiscount::FrmDiscount(DiscountModel& model, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::FrmDiscount>()), model_(model) {
    ui_->setupUi(this);
    for (const std::string& item : model_.cboCotaTVA())
        ui_->cboCotaTVA->addItem(ModelText::from(item));
    ui_->txtProcent->installEventFilter(this);
    ui_->txtValoare->installEventFilter(this);

    // A mode change can show or hide the number boxes, so refresh runs before focus moves to the
    // field the model names.
    connect(ui_->optProcent, &QRadioButton::clicked, this, [this] {
        model_.setMode(DiscountModel::Mode::Procent);
        refresh();
        focusOn(model_.focus());
    });
    connect(ui_->optValoareFixa, &QRadioButton::clicked, this, [this] {
        model_.setMode(DiscountModel::Mode::ValoareFixa);
        refresh();
        focusOn(model_.focus());
    });
    // Scope clicks only refresh; focus stays where it is.
    connect(ui_->optProdusSelectat, &QRadioButton::clicked, this, [this] {
        model_.setScope(DiscountModel::Scope::ProdusSelectat);
        refresh();
    });
    connect(ui_->optTotalProduse, &QRadioButton::clicked, this, [this] {
        model_.setScope(DiscountModel::Scope::TotalProduse);
        refresh();
    });
    connect(ui_->txtProcent, &QLineEdit::textEdited, this, [this](const QString& text) {
        model_.setProcent(text.toStdString());
        refresh();
    });
    // The amount is passed on without a refresh, so the box keeps the user's text as typed.
    connect(ui_->txtValoare, &QLineEdit::textEdited, this,
            [this](const QString& text) { model_.setValoare(text.toStdString()); });
    // The combo index goes to the model as a position. The items were added in the order
    // cboCotaTVA() returned them, so the two line up.
    connect(ui_->cboCotaTVA, &QComboBox::activated, this,
            [this](int index) { model_.selectCotaTVA(static_cast<std::size_t>(index)); });
    connect(ui_->cmdAplica, &QPushButton::clicked, this, &FrmDiscount::apply);

    refresh();
    focusOn(model_.focus());
}

FrmDiscount::~FrmDiscount() = default;

void FrmDiscount::refresh() {
    const bool percent = model_.mode() == DiscountModel::Mode::Procent;
    ui_->optProcent->setChecked(percent);
    ui_->optValoareFixa->setChecked(!percent);
    ui_->optProcent->setEnabled(model_.procentEnabled());
    // The model's caption loses its first character and is prefixed with " &", which makes the
    // next character the accelerator. For example, a caption "&Suma" becomes "Suma" after mid(1)
    // and shows as " &Suma".
    ui_->optValoareFixa->setText(QStringLiteral(" &") +
                                 ModelText::from(model_.optValoareFixaCaption()).mid(1));
    ui_->txtProcent->setVisible(model_.procentVisible());
    ui_->lblProcent->setVisible(model_.procentVisible());
    ui_->txtValoare->setVisible(model_.valoareVisible());
    ModelText::show(ui_->txtProcent, model_.txtProcent());
    ModelText::show(ui_->txtValoare, model_.txtValoare());

    const bool selected = model_.scope() == DiscountModel::Scope::ProdusSelectat;
    ui_->optProdusSelectat->setChecked(selected);
    ui_->optTotalProduse->setChecked(!selected);
    ui_->optProdusSelectat->setEnabled(model_.produsSelectatEnabled());
    ui_->lblProdusSelectat->setText(ModelText::from(model_.lblProdusSelectat()));

    ui_->lblCotaTVA->setVisible(model_.cotaTVAVisible());
    ui_->cboCotaTVA->setVisible(model_.cotaTVAVisible());
    // The blocker silences the combo's signals while its index is set from the model, until
    // refresh returns.
    const QSignalBlocker blocker(ui_->cboCotaTVA);
    // An empty optional from the model becomes -1, which leaves the combo with no item selected.
    ui_->cboCotaTVA->setCurrentIndex(
        model_.cotaTVAIndex() ? static_cast<int>(*model_.cotaTVAIndex()) : -1);
}

void FrmDiscount::focusOn(DiscountModel::Field field) {
    switch (field) {
        case DiscountModel::Field::txtProcent:
            ui_->txtProcent->setFocus();
            break;
        case DiscountModel::Field::txtValoare:
            ui_->txtValoare->setFocus();
            break;
        // None leaves focus wherever it already is.
        case DiscountModel::Field::None:
            break;
    }
}

// On success the dialog closes. Otherwise focus goes to the field the outcome names, and the
// dialog stays open for another try.
void FrmDiscount::apply() {
    const DiscountModel::Outcome outcome = model_.Aplica();
    if (outcome.done) {
        accept();
        return;
    }
    focusOn(outcome.focus);
}

bool FrmDiscount::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString typed = key->text();
        // The filter is installed only on txtProcent and txtValoare, so watched is one of those
        // two line edits.
        auto* box = static_cast<QLineEdit*>(watched);
        if (typed.size() == 1 && typed[0].isPrint()) {
            // Any box other than txtProcent is taken as txtValoare, since only those two are
            // filtered.
            const auto field = box == ui_->txtProcent ? DiscountModel::Field::txtProcent
                                                      : DiscountModel::Field::txtValoare;
            return !model_.acceptsKey(field, typed[0].unicode(),
                                      static_cast<std::size_t>(box->cursorPosition()));
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace quorint
