/*
 * A converter dialog over a PreluareCursBnrModel held by reference. Currency choice, rate fetch
 * and both edit boxes each call one model method and then refresh(). refresh() rewrites the
 * caption, labels and three boxes from the model and moves focus when the model asks for it.
 * Form_Load runs only once every connection exists, followed by the first refresh. Keys in the
 * rate and price boxes go through KeyFilter::acceptLight together with the box's whole current
 * text.
 */
#include "ui/documents/FrmPreluareCursBnr.h"

#include <QKeyEvent>

#include "core/text/KeyFilter.h"
#include "ui/platform/ModelText.h"
#include "ui_FrmPreluareCursBnr.h"

namespace quorint {

FrmPreluareCursBnr::FrmPreluareCursBnr(PreluareCursBnrModel& model, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::FrmPreluareCursBnr>()), model_(model) {
    ui_->setupUi(this);
    for (const auto& currency : PreluareCursBnrModel::currencies()) {
        ui_->cboValuta->addItem(ModelText::from(currency));
    }
    ui_->cmdPreluareCurs->setToolTip(ModelText::from(PreluareCursBnrModel::kRefreshTip));
    ui_->txtCurs->installEventFilter(this);
    ui_->txtPretValuta->installEventFilter(this);

    connect(ui_->cboValuta, &QComboBox::activated, this, [this](int index) {
        model_.cboValuta_Click(ui_->cboValuta->itemText(index).toStdString());
        refresh();
    });
    connect(ui_->cmdPreluareCurs, &QPushButton::clicked, this, [this] {
        model_.PreluareCurs();
        refresh();
    });
    connect(ui_->txtCurs, &QLineEdit::textEdited, this, [this](const QString& text) {
        model_.setTxtCurs(text.toStdString());
        refresh();
    });
    connect(ui_->txtPretValuta, &QLineEdit::textEdited, this, [this](const QString& text) {
        model_.setTxtPretValuta(text.toStdString());
        refresh();
    });
    connect(ui_->cmdInchide, &QPushButton::clicked, this, &QDialog::accept);

    // Loading waits until the widgets are filled and wired, so the first refresh shows the loaded
    // state.
    model_.Form_Load();
    refresh();
}

FrmPreluareCursBnr::~FrmPreluareCursBnr() = default;

bool FrmPreluareCursBnr::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString typed = key->text();
        // Printable means a single character from space upward, except DEL (0x7f). Backspace,
        // Enter and other controls pass straight to the box.
        const bool printable =
            typed.size() == 1 && typed.front() >= QChar(' ') && typed.front() != QChar(0x7f);
        const auto* box = static_cast<QLineEdit*>(watched);
        // acceptLight sees the key and the whole current text but not the cursor position.
        // Returning true drops the key.
        if (printable &&
            !KeyFilter::acceptLight(typed.front().unicode(), box->text().toStdString())) {
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FrmPreluareCursBnr::refresh() {
    setWindowTitle(ModelText::from(model_.caption()));
    ui_->cboValuta->setCurrentText(ModelText::from(model_.currency()));
    // The leading "&" makes the label's first character its accelerator.
    ui_->lblCurs->setText("&" + ModelText::from(model_.rateLabel()));
    // An empty price label from the model leaves the label's previous text in place.
    if (!model_.priceLabel().empty()) {
        ui_->lblPretValuta->setText("&" + ModelText::from(model_.priceLabel()));
    }
    ModelText::show(ui_->txtCurs, model_.txtCurs());
    ModelText::show(ui_->txtPretValuta, model_.txtPretValuta());
    ModelText::show(ui_->txtRezultat, model_.txtRezultat());
    // Focus moves to the price box only when the model asks, and only after all boxes have been
    // rewritten.
    if (model_.takeFocusToForeignPrice()) ui_->txtPretValuta->setFocus();
}

}  // namespace quorint
