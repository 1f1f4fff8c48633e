#include "ui/nomenclators/FrmEditClientNomenclator.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <array>
#include <utility>

#include "ui_FrmEditClientNomenclator.h"

namespace quorint {

FrmEditClientNomenclator::FrmEditClientNomenclator(Database& db, Prompter& prompter,
                                                   std::optional<std::int64_t> id, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::FrmEditClientNomenclator>()), model_(db, prompter) {
    ui_->setupUi(this);
    if (id) model_.Modifica(*id);
    setWindowTitle(QString::fromStdString(model_.caption()));
    ui_->cmdAdauga->setText(QString::fromStdString(model_.buttonCaption()));

    const ClientRow& fields = model_.fields();
    const std::array lines{
        std::pair{ui_->txtClientNume, &ClientRow::ClientNume},
        std::pair{ui_->txtClientJudet, &ClientRow::ClientJudet},
        std::pair{ui_->txtClientCodFiscal, &ClientRow::ClientCodFiscal},
        std::pair{ui_->txtClientNrRegCom, &ClientRow::ClientNrRegCom},
        std::pair{ui_->txtClientIban, &ClientRow::ClientIban},
        std::pair{ui_->txtClientBanca, &ClientRow::ClientBanca},
        std::pair{ui_->txtClientTelefon, &ClientRow::ClientTelefon},
        std::pair{ui_->txtClientEmail, &ClientRow::ClientEmail},
        std::pair{ui_->txtClientObservatii, &ClientRow::ClientObservatii},
    };
    for (const auto& [line, member] : lines) {
        line->setText(QString::fromStdString(fields.*member));
        line->setMaxLength(static_cast<int>(EditClientNomenclatorModel::maxLength(member)));
        line->installEventFilter(this);
        connect(line, &QLineEdit::textChanged, this,
                [this, member](const QString& text) { model_.set(member, text.toStdString()); });
    }
    ui_->txtClientSediu->setPlainText(QString::fromStdString(fields.ClientSediu));
    ui_->txtClientSediu->installEventFilter(this);
    connect(ui_->txtClientSediu, &QPlainTextEdit::textChanged, this, [this] {
        if (!model_.set(&ClientRow::ClientSediu, ui_->txtClientSediu->toPlainText().toStdString()))
            return;
        QApplication::beep();
        const QSignalBlocker blocker(ui_->txtClientSediu);
        ui_->txtClientSediu->setPlainText(QString::fromStdString(model_.fields().ClientSediu));
        ui_->txtClientSediu->moveCursor(QTextCursor::End);
    });
    ui_->chkClientAfisazaObservatii->setChecked(fields.ClientAfisazaObservatii.value_or(false));
    connect(ui_->chkClientAfisazaObservatii, &QCheckBox::toggled, this,
            [this](bool checked) { model_.setAfisazaObservatii(checked); });
    connect(ui_->cmdAdauga, &QPushButton::clicked, this, &FrmEditClientNomenclator::adauga);
}

FrmEditClientNomenclator::~FrmEditClientNomenclator() = default;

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
        case Field::None:
            break;
    }
    if (outcome.done) accept();
}

}  // namespace quorint
