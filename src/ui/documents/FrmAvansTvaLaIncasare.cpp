/*
 * A modal form over an AvansTvaLaIncasareModel held by reference. The constructor opens the model,
 * fills the rate list and wires each widget to a model setter; refresh() then copies the model's
 * rate and texts back into the widgets. Edits to the collected value or to the rate refresh every
 * box. Edits to the base or the VAT box are only passed on, so the user's own figure stays as
 * typed. The event filter lets the model refuse each printable key before it reaches one of the
 * three boxes.
 */
#include "ui/documents/FrmAvansTvaLaIncasare.h"

#include <QKeyEvent>
#include <QTimer>

#include "ui/platform/ModelText.h"
#include "ui_FrmAvansTvaLaIncasare.h"

namespace quorint {

FrmAvansTvaLaIncasare::FrmAvansTvaLaIncasare(AvansTvaLaIncasareModel& model, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::FrmAvansTvaLaIncasare>()), model_(model) {
    ui_->setupUi(this);
    // Deschide runs before the rate list is read and before the first refresh, so both see the
    // opened model.
    model_.Deschide();
    for (const std::string& rate : model_.cboCotaTVA())
        ui_->cboCotaTVA->addItem(ModelText::from(rate));
    // The three boxes share one filter, which tells them apart by pointer.
    for (QLineEdit* box : {ui_->txtValoareIncasata, ui_->txtBazaIncasata, ui_->txtTvaIncasat}) {
        box->installEventFilter(this);
    }
    connect(ui_->txtValoareIncasata, &QLineEdit::textEdited, this, [this](const QString& text) {
        model_.setValoareIncasata(text.toStdString());
        refresh();
    });
    connect(ui_->cboCotaTVA, &QComboBox::activated, this, [this](int index) {
        model_.setCotaTVA(ui_->cboCotaTVA->itemText(index).toStdString());
        refresh();
    });
    // There is no refresh here, so the box keeps the user's text and cursor while the model takes
    // the typed base.
    connect(ui_->txtBazaIncasata, &QLineEdit::textEdited, this,
            [this](const QString& text) { model_.setBazaIncasata(text.toStdString()); });
    connect(ui_->txtTvaIncasat, &QLineEdit::textEdited, this,
            [this](const QString& text) { model_.setTvaIncasat(text.toStdString()); });
    connect(ui_->cmdSalveaza, &QPushButton::clicked, this, [this] {
        // The dialog closes only when Salveaza reports success; otherwise it stays open.
        if (model_.Salveaza()) accept();
    });
    refresh();
    ui_->txtValoareIncasata->setFocus();
}

FrmAvansTvaLaIncasare::~FrmAvansTvaLaIncasare() = default;

void FrmAvansTvaLaIncasare::refresh() {
    // findText yields -1 when the model's rate is not in the list, and setCurrentIndex(-1) then
    // shows no rate at all.
    const int index = ui_->cboCotaTVA->findText(ModelText::from(model_.cotaTVA()));
    ui_->cboCotaTVA->setCurrentIndex(index);
    ModelText::show(ui_->txtValoareIncasata, model_.txtValoareIncasata());
    ModelText::show(ui_->txtBazaIncasata, model_.txtBazaIncasata());
    ModelText::show(ui_->txtTvaIncasat, model_.txtTvaIncasat());
}

bool FrmAvansTvaLaIncasare::eventFilter(QObject* watched, QEvent* event) {
    auto* box = static_cast<QLineEdit*>(watched);
    if (event->type() == QEvent::FocusIn) {
        // The zero timer runs selectAll after the focus event has been handled. The box as context
        // object drops the call if the box is gone by then.
        QTimer::singleShot(0, box, &QLineEdit::selectAll);
    }
    if (event->type() == QEvent::KeyPress) {
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        // Only single printable characters go to the model. Backspace, arrows and shortcuts carry
        // no printable text and pass on untouched.
        if (typed.size() == 1 && typed[0].isPrint()) {
            const auto which =
                box == ui_->txtValoareIncasata ? AvansTvaLaIncasareModel::Box::txtValoareIncasata
                : box == ui_->txtBazaIncasata  ? AvansTvaLaIncasareModel::Box::txtBazaIncasata
                                               : AvansTvaLaIncasareModel::Box::txtTvaIncasat;
            // Returning true eats the key, so a key the model refuses never reaches the box. The
            // cursor position tells the model where the character would land.
            return !model_.acceptsKey(which, typed[0].unicode(),
                                      static_cast<std::size_t>(box->cursorPosition()));
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace quorint
