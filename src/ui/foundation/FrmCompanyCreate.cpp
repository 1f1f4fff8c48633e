/*
 * Creates a company from a typed name and fiscal code. The model checks both, says which field to
 * focus and whether the company was made. On success the dialog emits its signal and closes. Both
 * fields select their whole text when they take focus.
 */
#include "ui/foundation/FrmCompanyCreate.h"

#include <QEvent>
#include <QTimer>

#include "ui_FrmCompanyCreate.h"

namespace quorint {

FrmCompanyCreate::FrmCompanyCreate(CompanyCreateModel& model, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::FrmCompanyCreate>()), model_(model) {
    ui_->setupUi(this);
    setWindowTitle(QString::fromUtf8(CompanyCreateModel::kTitle));
    // The filter is installed only on these two line edits, which the cast in eventFilter relies
    // on.
    for (QLineEdit* field : {ui_->txtNumeFirma, ui_->txtCUI}) {
        field->setMaxLength(CompanyCreateModel::kMaxLength);
        field->installEventFilter(this);
    }
    connect(ui_->cmdAdauga, &QPushButton::clicked, this, &FrmCompanyCreate::adauga);
}

FrmCompanyCreate::~FrmCompanyCreate() = default;

bool FrmCompanyCreate::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        // Deferred: a mouse click that gives the focus would otherwise place the cursor and
        // undo the selection straight away.
        auto* field = static_cast<QLineEdit*>(watched);
        QTimer::singleShot(0, field, &QLineEdit::selectAll);
    }
    return QDialog::eventFilter(watched, event);
}

void FrmCompanyCreate::adauga() {
    const CompanyCreateModel::Outcome outcome =
        model_.Adauga(ui_->txtNumeFirma->text().toStdString(), ui_->txtCUI->text().toStdString());
    // The model names the field to move the focus to. Focus::None leaves the focus where it is.
    switch (outcome.focus) {
        case CompanyCreateModel::Focus::Name:
            ui_->txtNumeFirma->setFocus();
            break;
        case CompanyCreateModel::Focus::FiscalCode:
            ui_->txtCUI->setFocus();
            break;
        case CompanyCreateModel::Focus::None:
            break;
    }
    // When nothing was created, the dialog stays open with the typed text.
    if (outcome.created) {
        emit companyCreated(outcome.company);
        accept();
    }
}

}  // namespace quorint
