/*
 * Lets the user pick a document for a derived document from a filtered list. Each filter control
 * writes its value into the DocumentSelectorModel and then calls relist, which rereads the
 * ListViewModel. ChosenRow reports the clicked row, and the model turns it into an optional chosen
 * id. The action button floats at the right edge of that row, following scrolling and resizing.
 * act hands the chosen id and DerivedDocuments to the model, then closes the dialog as accepted or
 * rejected. bind must run before anything else, since every control pointer starts null.
 */
#include "ui/documents/DocumentSelectorWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QTreeView>
#include <utility>

#include "core/documents/derived/DerivedDocuments.h"
#include "ui/platform/ChosenRow.h"
#include "ui/platform/RomanianCalendar.h"
#include "ui/platform/UiDates.h"
#include "ui/reports/ListViewModel.h"

namespace quorint {

namespace {

// The picker's date as the ISO text the model's range setters take.
std::string isoOf(const QDateEdit* picker) { return UiDates::iso(picker->date()); }

}  // namespace

DocumentSelectorWindow::DocumentSelectorWindow(DocumentSelectorModel model,
                                               DerivedDocuments& derived, QWidget* parent)
    : QDialog(parent), model_(std::move(model)), derived_(derived) {}

DocumentSelectorWindow::~DocumentSelectorWindow() = default;

void DocumentSelectorWindow::bind(const Controls& controls) {
    controls_ = controls;
    RomanianCalendar::apply(*this);
    setWindowTitle(QString::fromStdString(model_.caption()));
    controls_.action->setToolTip(QString::fromStdString(model_.actionTip()));
    // Hidden until a row is chosen; placeAction shows it.
    controls_.action->hide();

    for (const std::string& caption : DocumentSelectorModel::currencyCaptions()) {
        controls_.currency->addItem(QString::fromStdString(caption));
    }
    const std::pair<QDateEdit*, std::string> pickers[] = {
        {controls_.issuedFrom, model_.issuedFrom()},
        {controls_.issuedTo, model_.issuedTo()},
        {controls_.dueFrom, model_.dueFrom()},
        {controls_.dueTo, model_.dueTo()},
    };
    // The dates are set before the dateChanged connections below exist, so these initial writes
    // reach neither the model nor relist. The pickers stay disabled until their period box is
    // ticked.
    for (const auto& [picker, iso] : pickers) {
        picker->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        picker->setDate(UiDates::fromIso(iso));
        picker->setEnabled(false);
    }

    // Parented to the dialog, so Qt deletes it with the window.
    rows_ = new ListViewModel(model_.list(), this);
    controls_.list->setModel(rows_);
    controls_.list->setRootIsDecorated(false);
    controls_.list->setUniformRowHeights(true);
    // Only the Derivare purpose alternates row colours.
    controls_.list->setAlternatingRowColors(model_.purpose() ==
                                            DocumentSelectorModel::Purpose::Derivare);
    controls_.list->installEventFilter(this);
    rows_->reread();
    rows_->shape(*controls_.list);

    connect(controls_.currency, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        model_.setCurrency(text.toStdString());
        relist();
    });
    connect(controls_.issued, &QCheckBox::toggled, this, [this](bool ticked) {
        model_.setIssuedPeriod(ticked);
        relist();
    });
    connect(controls_.due, &QCheckBox::toggled, this, [this](bool ticked) {
        model_.setDuePeriod(ticked);
        relist();
    });
    for (QDateEdit* picker : {controls_.issuedFrom, controls_.issuedTo}) {
        connect(picker, &QDateEdit::dateChanged, this, [this] {
            model_.setIssuedRange(isoOf(controls_.issuedFrom), isoOf(controls_.issuedTo));
            relist();
        });
    }
    for (QDateEdit* picker : {controls_.dueFrom, controls_.dueTo}) {
        connect(picker, &QDateEdit::dateChanged, this, [this] {
            model_.setDueRange(isoOf(controls_.dueFrom), isoOf(controls_.dueTo));
            relist();
        });
    }
    connect(controls_.search, &QLineEdit::textChanged, this, [this](const QString& text) {
        model_.setSearch(text.toStdString());
        relist();
    });
    // ChosenRow works through three lookups: row to id, id back to row, and the first column the
    // list shows.
    choice_ = new ChosenRow(
        *controls_.list, [this](int row) { return rows_->idAt(row); },
        [this](std::int64_t id) { return rows_->rowOf(id); },
        [this] { return rows_->firstShownColumn(); });
    connect(choice_, &ChosenRow::changed, this, &DocumentSelectorWindow::rowClicked);
    // The row is chosen first so that act finds chosen_ set. If the model rejects the row, act
    // does nothing.
    connect(controls_.list, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        rowClicked(index.row());
        act();
    });
    connect(controls_.action, &QToolButton::clicked, this, &DocumentSelectorWindow::act);
    connect(controls_.list->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &DocumentSelectorWindow::placeAction);
    // Enter in the list runs the action on its row, never a default button of the form.
    for (QPushButton* button : findChildren<QPushButton*>()) button->setAutoDefault(false);
}

void DocumentSelectorWindow::relist() {
    // Ticking one period box unticks the other; a box enables only its own pickers.
    for (QCheckBox* box : {controls_.issued, controls_.due}) box->blockSignals(true);
    controls_.issued->setChecked(model_.issuedPeriod());
    controls_.due->setChecked(model_.duePeriod());
    for (QCheckBox* box : {controls_.issued, controls_.due}) box->blockSignals(false);
    controls_.issuedFrom->setEnabled(model_.issuedPeriod());
    controls_.issuedTo->setEnabled(model_.issuedPeriod());
    controls_.dueFrom->setEnabled(model_.duePeriod());
    controls_.dueTo->setEnabled(model_.duePeriod());
    // The chosen row keeps its button where the list now shows it, or loses it.
    rows_->reread();
    rows_->shape(*controls_.list);
}

void DocumentSelectorWindow::rowClicked(int row) {
    // A row the model will not choose, or a negative row, clears the choice and sets chosenRow_ to
    // -1.
    chosen_ = row >= 0 ? model_.choose(static_cast<std::size_t>(row)) : std::nullopt;
    chosenRow_ = chosen_ ? row : -1;
    placeAction();
}

void DocumentSelectorWindow::placeAction() {
    if (!chosen_) {
        controls_.action->hide();
        return;
    }
    // The row's place, read on a column the list shows: a hidden one has none.
    const QHeaderView* header = controls_.list->header();
    // This scans to the first unhidden column and stops at the last one. For example, with four
    // columns and 0 and 1 hidden, it uses column 2.
    int shownColumn = 0;
    while (shownColumn + 1 < header->count() && header->isSectionHidden(shownColumn)) ++shownColumn;
    const QRect rect = controls_.list->visualRect(rows_->index(chosenRow_, shownColumn));
    const QRect viewport = controls_.list->viewport()->rect();
    // The row scrolled out of sight takes its button with it.
    if (!viewport.intersects(QRect(viewport.left(), rect.top(), viewport.width(), rect.height()))) {
        controls_.action->hide();
        return;
    }
    const QPoint topRight =
        controls_.list->viewport()->mapTo(this, QPoint(viewport.right(), rect.top()));
    controls_.action->resize(controls_.action->sizeHint());
    // The button sits flush with the viewport's right edge and is centred on the row. A 24-pixel
    // row with a 20-pixel button puts it 2 pixels below the row's top.
    controls_.action->move(topRight.x() - controls_.action->width(),
                           topRight.y() + (rect.height() - controls_.action->height()) / 2);
    controls_.action->setEnabled(true);
    controls_.action->show();
    controls_.action->raise();
}

void DocumentSelectorWindow::act() {
    if (!chosen_) return;
    // The button is disabled first, so it takes no clicks while the model acts.
    controls_.action->setEnabled(false);
    // Kept for acted(), which the caller reads after the dialog closes.
    acted_ = model_.act(derived_, *chosen_);
    if (acted_) {
        accept();
    } else {
        reject();
    }
}

bool DocumentSelectorWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == controls_.list && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter is consumed even when no row could be chosen, so it never reaches the dialog's
            // own handling.
            if (choice_->chooseCurrent()) act();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void DocumentSelectorWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // A resize can arrive before bind has filled controls_.
    if (controls_.action != nullptr) placeAction();
}

}  // namespace quorint
