/*
 * A dialog editing one row of a LinesModel through a ModificaProdusModel built on that lines model
 * and row. Each widget edit goes to a model setter and is followed by showFields(), which copies
 * the model's texts back into the widgets only where they differ. The showing_ flag marks those
 * updates, because the product combo's editTextChanged also fires on programmatic changes and must
 * not feed them back into the model. Keys in the quantity and price boxes are checked by the
 * LinesModel itself. Modifica and Sterge close the dialog only on success.
 */
#include "ui/documents/FrmModificaProdus.h"

#include <QApplication>
#include <QKeyEvent>

#include "core/documents/lines/LinesModel.h"
#include "ui/platform/ModelText.h"
#include "ui_FrmModificaProdus.h"

namespace quorint {

namespace {

std::string ss(const QString& text) { return text.toStdString(); }

}  // namespace

FrmModificaProdus::FrmModificaProdus(LinesModel& lines, std::size_t row, QWidget* parent)
    : QDialog(parent),
      ui_(std::make_unique<Ui::FrmModificaProdus>()),
      lines_(lines),
      model_(lines, row) {
    ui_->setupUi(this);
    // A maximum of zero items keeps the editable product combo from holding any list entries, so
    // only its edit text is used.
    ui_->cboProdus->setMaxCount(0);
    for (const std::string& item : lines.cboCotaTVA())
        ui_->cboCotaTVA->addItem(ModelText::from(item));

    // For a non-payer every VAT widget is hidden.
    const bool payer = model_.platitorTVA();
    for (QWidget* widget : std::initializer_list<QWidget*>{
             ui_->lblIncludeTVA, ui_->optPretIncTVA_Da, ui_->optPretIncTVA_Nu, ui_->lblCotaTVA,
             ui_->cboCotaTVA, ui_->lblValoareTVA, ui_->txtValoareTVA}) {
        widget->setVisible(payer);
    }
    // The label is read as UTF-8 with an explicit length, so its bytes need no terminating null.
    ui_->lblValoare->setText(QString::fromUtf8(model_.lblValoare().data(),
                                               static_cast<qsizetype>(model_.lblValoare().size())));

    connect(ui_->cboProdus, &QComboBox::editTextChanged, this, [this](const QString& text) {
        // Text set by showFields itself is ignored here, which breaks the loop between
        // editTextChanged and showFields.
        if (showing_) return;
        // When setProdus returns true a beep sounds, and the fields are shown again either way.
        if (model_.setProdus(ss(text))) QApplication::beep();
        showFields();
    });
    connect(ui_->txtUM, &QLineEdit::textEdited, this, [this](const QString& text) {
        model_.setUM(ss(text));
        showFields();
    });
    connect(ui_->txtCantitate, &QLineEdit::textEdited, this, [this](const QString& text) {
        model_.setCantitate(ss(text));
        showFields();
    });
    connect(ui_->txtPretUM, &QLineEdit::textEdited, this, [this](const QString& text) {
        model_.setPretUM(ss(text));
        showFields();
    });
    connect(ui_->optPretIncTVA_Da, &QRadioButton::clicked, this, [this] {
        model_.setPretIncTVA(true);
        showFields();
    });
    connect(ui_->optPretIncTVA_Nu, &QRadioButton::clicked, this, [this] {
        model_.setPretIncTVA(false);
        showFields();
    });
    connect(ui_->cboCotaTVA, &QComboBox::activated, this, [this](int index) {
        model_.selectCotaTVA(static_cast<std::size_t>(index));
        showFields();
    });
    // On failure focus moves to the field the outcome names; any other field leaves focus where it
    // is.
    connect(ui_->cmdModifica, &QPushButton::clicked, this, [this] {
        const LinesModel::Outcome outcome = model_.Modifica();
        if (outcome.done) {
            accept();
            return;
        }
        if (outcome.focus == LinesModel::Field::cboProdus) ui_->cboProdus->setFocus();
        if (outcome.focus == LinesModel::Field::txtCantitate) ui_->txtCantitate->setFocus();
        if (outcome.focus == LinesModel::Field::txtPretUM) ui_->txtPretUM->setFocus();
    });
    connect(ui_->cmdSterge, &QPushButton::clicked, this, [this] {
        if (model_.Sterge()) accept();
    });
    // Only quantity and price are filtered; the product and UM boxes take any key.
    for (QLineEdit* box : {ui_->txtCantitate, ui_->txtPretUM}) box->installEventFilter(this);
    showFields();
}

FrmModificaProdus::~FrmModificaProdus() = default;

void FrmModificaProdus::showFields() {
    showing_ = true;
    // Setting only a differing text keeps the cursor where it is and avoids another
    // editTextChanged.
    if (ui_->cboProdus->currentText() != ModelText::from(model_.cboProdus())) {
        ui_->cboProdus->setEditText(ModelText::from(model_.cboProdus()));
    }
    const auto set = [](QLineEdit* box, const std::string& text) {
        // A box already holding the model's text is left alone, so the box being typed in keeps
        // its cursor.
        if (box->text() != ModelText::from(text)) box->setText(ModelText::from(text));
    };
    set(ui_->txtUM, model_.txtUM());
    set(ui_->txtCantitate, model_.txtCantitate());
    set(ui_->txtPretUM, model_.txtPretUM());
    set(ui_->txtValoare, model_.txtValoare());
    set(ui_->txtValoareTVA, model_.txtValoareTVA());
    (model_.pretIncTVA() ? ui_->optPretIncTVA_Da : ui_->optPretIncTVA_Nu)->setChecked(true);
    // The line may carry a rate the list no longer offers; it still shows as the line has it.
    const int index = ui_->cboCotaTVA->findText(ModelText::from(model_.cboCotaTVA()));
    // A missing rate is appended so that the findText below finds it. An empty rate is not added.
    if (index < 0 && !model_.cboCotaTVA().empty()) {
        ui_->cboCotaTVA->addItem(ModelText::from(model_.cboCotaTVA()));
    }
    ui_->cboCotaTVA->setCurrentIndex(
        ui_->cboCotaTVA->findText(ModelText::from(model_.cboCotaTVA())));
    // From here on, user edits in the product combo reach the model again.
    showing_ = false;
}

bool FrmModificaProdus::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        // qobject_cast yields null for anything that is not a line edit, and such objects fall
        // through to the base filter.
        auto* box = qobject_cast<QLineEdit*>(watched);
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        if (box != nullptr && typed.size() == 1 && typed[0].isPrint()) {
            const auto which = box == ui_->txtCantitate ? LinesModel::NumericBox::txtCantitate
                                                        : LinesModel::NumericBox::txtPretUM;
            // The key is checked by the shared LinesModel rather than by model_; returning true
            // drops a refused key.
            return !lines_.acceptsKey(which, typed[0].unicode(),
                                      static_cast<std::size_t>(box->cursorPosition()));
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace quorint
