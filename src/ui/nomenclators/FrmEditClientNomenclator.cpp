/*
 * Edits one client row through an EditClientNomenclatorModel: a new client, or the row with the
 * given id. Ten one-line boxes and the multi-line txtClientSediu are each tied to a ClientRow
 * member. Every change in them is passed to the model's set(). showFields() writes the model back
 * into the boxes, touching only those that differ. An optional AnafFill can fill the model, after
 * which the boxes are shown again. The add button lets the model validate and save, then focuses
 * the field the outcome names and closes the dialog when the outcome is done.
 */
#include "ui/nomenclators/FrmEditClientNomenclator.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <array>
#include <utility>

#include "core/efactura/AnafFill.h"
#include "ui/platform/BusyWindow.h"
#include "ui_FrmEditClientNomenclator.h"

namespace quorint {

namespace {

// The one-line boxes and the fields they show.
std::array<std::pair<QLineEdit*, std::string ClientRow::*>, 10> lineFields(
    const Ui::FrmEditClientNomenclator& ui) {
    // The count in the return type must equal the entries listed: a shorter list would leave null
    // pairs that the loops then dereference.
    return {{
        {ui.txtClientNume, &ClientRow::ClientNume},
        {ui.txtClientJudet, &ClientRow::ClientJudet},
        {ui.txtClientTara, &ClientRow::Tara},
        {ui.txtClientCodFiscal, &ClientRow::ClientCodFiscal},
        {ui.txtClientNrRegCom, &ClientRow::ClientNrRegCom},
        {ui.txtClientIban, &ClientRow::ClientIban},
        {ui.txtClientBanca, &ClientRow::ClientBanca},
        {ui.txtClientTelefon, &ClientRow::ClientTelefon},
        {ui.txtClientEmail, &ClientRow::ClientEmail},
        {ui.txtClientObservatii, &ClientRow::ClientObservatii},
    }};
}

}  // namespace

FrmEditClientNomenclator::FrmEditClientNomenclator(Database& db, Prompter& prompter,
                                                   std::optional<std::int64_t> id, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::FrmEditClientNomenclator>()), model_(db, prompter) {
    ui_->setupUi(this);
    // Loaded before the caption and button text are read, so both come from the model after the
    // load.
    if (id) model_.Modifica(*id);
    setWindowTitle(QString::fromStdString(model_.caption()));
    ui_->cmdAdauga->setText(QString::fromStdString(model_.buttonCaption()));

    for (const auto& [line, member] : lineFields(*ui_)) {
        // The model gives each member's limit, so the box cannot hold more than the model accepts.
        line->setMaxLength(static_cast<int>(EditClientNomenclatorModel::maxLength(member)));
        line->installEventFilter(this);
    }
    ui_->txtClientSediu->installEventFilter(this);
    ui_->chkClientAfisazaObservatii->setChecked(
        model_.fields().ClientAfisazaObservatii.value_or(false));
    ui_->chkClientPersoanaFizica->setChecked(model_.fields().PersoanaFizica);
    // Runs before the textChanged connections, so filling the boxes does not send the same text
    // back to the model.
    showFields();
    for (const auto& [line, member] : lineFields(*ui_)) {
        connect(line, &QLineEdit::textChanged, this, [this, member = member](const QString& text) {
            model_.set(member, text.toStdString());
        });
    }
    connect(ui_->txtClientSediu, &QPlainTextEdit::textChanged, this, [this] {
        // A true result means the model did not keep the text as typed; the box then beeps and
        // shows what the model holds.
        if (!model_.set(&ClientRow::ClientSediu, ui_->txtClientSediu->toPlainText().toStdString()))
            return;
        QApplication::beep();
        // Blocks the textChanged that setPlainText would emit, which would otherwise re-enter this
        // handler.
        const QSignalBlocker blocker(ui_->txtClientSediu);
        ui_->txtClientSediu->setPlainText(QString::fromStdString(model_.fields().ClientSediu));
        // setPlainText leaves the cursor at the start, so typing continues at the end.
        ui_->txtClientSediu->moveCursor(QTextCursor::End);
    });
    connect(ui_->chkClientAfisazaObservatii, &QCheckBox::toggled, this,
            [this](bool checked) { model_.setAfisazaObservatii(checked); });
    connect(ui_->chkClientPersoanaFizica, &QCheckBox::toggled, this,
            [this](bool checked) { model_.setPersoanaFizica(checked); });
    connect(ui_->cmdAdauga, &QPushButton::clicked, this, &FrmEditClientNomenclator::adauga);
    // Stays hidden until setAnafFill supplies a fill.
    ui_->cmdAnafClient->hide();
    connect(ui_->cmdAnafClient, &QPushButton::clicked, this, &FrmEditClientNomenclator::preiaAnaf);
}

FrmEditClientNomenclator::~FrmEditClientNomenclator() = default;

void FrmEditClientNomenclator::setAnafFill(AnafFill* fill) {
    anaf_ = fill;
    ui_->cmdAnafClient->setVisible(fill != nullptr);
}

void FrmEditClientNomenclator::preiaAnaf() {
    if (!anaf_) return;
    {
        // The busy window closes when this block ends, on both paths. When Completeaza returns
        // false the boxes are left as they were.
        const BusyWindow busy(this);
        if (!anaf_->Completeaza(model_)) return;
    }
    showFields();
}

void FrmEditClientNomenclator::showFields() {
    const ClientRow& fields = model_.fields();
    for (const auto& [line, member] : lineFields(*ui_)) {
        // Only boxes that differ are rewritten, so an unchanged box keeps its cursor and selection
        // and emits no textChanged.
        if (line->text().toStdString() != fields.*member) {
            line->setText(QString::fromStdString(fields.*member));
        }
    }
    if (ui_->txtClientSediu->toPlainText().toStdString() != fields.ClientSediu) {
        ui_->txtClientSediu->setPlainText(QString::fromStdString(fields.ClientSediu));
    }
}

bool FrmEditClientNomenclator::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        // Deferred: a mouse click that gives the focus would otherwise place the cursor and
        // undo the selection straight away.
        if (auto* line = qobject_cast<QLineEdit*>(watched)) {
            QTimer::singleShot(0, line, &QLineEdit::selectAll);
        } else if (auto* text = qobject_cast<QPlainTextEdit*>(watched)) {
            QTimer::singleShot(0, text, &QPlainTextEdit::selectAll);
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FrmEditClientNomenclator::adauga() {
    using Field = EditClientNomenclatorModel::Field;
    const auto outcome = model_.cmdAdauga_Click();
    // Each field the outcome can name maps to its widget; None leaves the focus where it is.
    switch (outcome.focus) {
        case Field::txtClientNume:
            ui_->txtClientNume->setFocus();
            break;
        case Field::txtClientSediu:
            ui_->txtClientSediu->setFocus();
            break;
        case Field::txtClientJudet:
            ui_->txtClientJudet->setFocus();
            break;
        case Field::txtClientCodFiscal:
            ui_->txtClientCodFiscal->setFocus();
            break;
        case Field::txtClientTara:
            ui_->txtClientTara->setFocus();
            break;
        case Field::None:
            break;
    }
    // Closes only on a done outcome; otherwise the dialog stays open with the focus on the field
    // to correct.
    if (outcome.done) accept();
}

}  // namespace quorint
