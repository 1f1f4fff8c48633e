/*
 * Lists the companies from the model and turns clicks and keys into opening, deleting or creating
 * one. A double click or Enter opens a row. A right click, the Menu key or Shift+F10 shows the
 * model's popup menu at once, while a left click shows it only after the double-click interval, so
 * a double click can cancel it. Creating goes through FrmCompanyCreate, and a success reloads the
 * model's list. Row numbers passed to the model are list positions, which fillList builds in the
 * model's order.
 */
#include "ui/foundation/FrmSelectCompany.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include "core/foundation/startup/StartUp.h"
#include "ui/foundation/FrmCompanyCreate.h"
#include "ui_FrmSelectCompany.h"

namespace quorint {

namespace {

// Column 0 is never given text and is hidden. The others show the number, the name and the fiscal
// code.
enum Column { kId = 0, kNumber = 1, kName = 2, kCui = 3, kColumnCount = 4 };

}  // namespace

FrmSelectCompany::FrmSelectCompany(SelectCompanyModel& model, CompanyCreateModel& createModel,
                                   QWidget* parent)
    : QDialog(parent),
      ui_(std::make_unique<Ui::FrmSelectCompany>()),
      model_(model),
      createModel_(createModel) {
    ui_->setupUi(this);
    setWindowTitle(QString::fromUtf8(SelectCompanyModel::kTitle));
    ui_->lblVersion->setText(QString::fromStdString(StartUp::versionCaption()));

    QTreeWidget* list = ui_->ListView1;
    QPalette palette = list->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, QColor(245, 245, 245));
    list->setPalette(palette);
    list->setColumnHidden(kId, true);
    for (int column = kNumber; column < kColumnCount; ++column) {
        list->headerItem()->setTextAlignment(column, Qt::AlignCenter);
    }
    list->header()->setSectionsMovable(false);
    list->installEventFilter(this);
    list->viewport()->installEventFilter(this);
    connect(list, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { deschide(ui_->ListView1->indexOfTopLevelItem(item)); });

    // A left-button release starts this timer and a double click stops it. A single click
    // therefore shows the menu one double-click interval later, while a double click opens the row
    // instead.
    leftClickMenu_.setSingleShot(true);
    leftClickMenu_.setInterval(QApplication::doubleClickInterval());
    connect(&leftClickMenu_, &QTimer::timeout, this,
            [this] { showPopupMenu(leftClickRow_, leftClickPos_); });

    // Load reports whether the create dialog should open as soon as the window is first shown.
    createAtStart_ = model_.Load();
    fillList();
}

FrmSelectCompany::~FrmSelectCompany() = default;

void FrmSelectCompany::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    fitColumns();
    // This runs on the first show only, so hiding and showing the window again does not reopen the
    // dialog.
    if (!shownOnce_) {
        shownOnce_ = true;
        if (createAtStart_) {
            // After the window is on screen, so the dialog opens over it.
            QTimer::singleShot(0, this, &FrmSelectCompany::openCreateDialog);
        }
    }
}

void FrmSelectCompany::fillList() {
    QTreeWidget* list = ui_->ListView1;
    list->clear();
    const std::vector<CompanyRow>& rows = model_.rows();
    for (const CompanyRow& row : rows) {
        auto* item = new QTreeWidgetItem(list);
        item->setText(kNumber, QString::fromStdString(row.number));
        item->setText(kName, QString::fromStdString(row.name));
        item->setText(kCui, QString::fromStdString(row.cui));
        // Real companies are shown in bold, and the demo and add rows are not.
        const bool companyRow = !row.isDemo && !row.isAddRow;
        for (int column = kNumber; column < kColumnCount; ++column) {
            item->setTextAlignment(column, Qt::AlignCenter);
            if (companyRow) {
                QFont font = item->font(column);
                font.setBold(true);
                item->setFont(column, font);
            }
        }
    }
    if (list->topLevelItemCount() > 0) {
        // On a shown column: from the hidden one the arrow keys would move the focus frame
        // and leave the highlight behind, and Enter would open a row the user does not see
        // as chosen.
        list->setCurrentItem(list->topLevelItem(0), kName);
    }
}

void FrmSelectCompany::fitColumns() {
    QTreeWidget* list = ui_->ListView1;
    const int width = list->viewport()->width();
    // Widths follow the viewport. At 600 px, the number column gets 36 px and the name column 282
    // px.
    list->setColumnWidth(kNumber, width * 6 / 100);
    list->setColumnWidth(kName, width * 47 / 100);
    // The last section stretches over the rest, its 47 % give or take a pixel of rounding.
}

int FrmSelectCompany::currentRow() const {
    const QTreeWidget* list = ui_->ListView1;
    const int row = list->indexOfTopLevelItem(list->currentItem());
    // No current item gives row 0, so callers always get a row index. On an empty list it is still
    // 0.
    return row >= 0 ? row : 0;
}

int FrmSelectCompany::rowAt(const QPoint& viewportPos) const {
    const QTreeWidget* list = ui_->ListView1;
    QTreeWidgetItem* item = list->itemAt(viewportPos);
    // A point below the last row falls back to the current row.
    return item != nullptr ? list->indexOfTopLevelItem(item) : currentRow();
}

bool FrmSelectCompany::eventFilter(QObject* watched, QEvent* event) {
    QTreeWidget* list = ui_->ListView1;
    if (watched == list->viewport()) {
        switch (event->type()) {
            case QEvent::Resize:
                fitColumns();
                break;
            case QEvent::MouseButtonDblClick:
                leftClickMenu_.stop();
                // The release that ends a double click must not start the menu timer.
                releaseEndsDoubleClick_ = true;
                break;
            case QEvent::MouseButtonRelease: {
                if (releaseEndsDoubleClick_) {
                    releaseEndsDoubleClick_ = false;
                    break;
                }
                if (list->topLevelItemCount() == 0) {
                    break;
                }
                const auto* mouse = static_cast<QMouseEvent*>(event);
                const int row = rowAt(mouse->position().toPoint());
                const QPoint globalPos = mouse->globalPosition().toPoint();
                // The left button delays the menu, and any other button shows it at once.
                if (mouse->button() == Qt::LeftButton) {
                    leftClickRow_ = row;
                    leftClickPos_ = globalPos;
                    leftClickMenu_.start();
                } else {
                    showPopupMenu(row, globalPos);
                }
                break;
            }
            default:
                break;
        }
    } else if (watched == list && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            deschide(currentRow());
            // Consumed, so the dialog's own Enter handling does not also act.
            return true;
        }
        const bool shiftF10 = key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier;
        if (key->key() == Qt::Key_Menu || shiftF10) {
            if (list->topLevelItemCount() > 0) {
                const int row = currentRow();
                showPopupMenu(row, belowRow(row));
            }
            // Consumed even on an empty list, so the key does nothing else there.
            return true;
        }
    } else if (watched == list && event->type() == QEvent::ContextMenu &&
               static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard) {
        // Some platforms follow the Menu key with this event as well; the key has already
        // opened the menu.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

QPoint FrmSelectCompany::belowRow(int row) {
    QTreeWidget* list = ui_->ListView1;
    QTreeWidgetItem* item = list->topLevelItem(row);
    // The row is scrolled into view first, so its rectangle is on screen. The menu then opens
    // under the row, at the name column's left edge.
    list->scrollToItem(item);
    const QRect rect = list->visualItemRect(item);
    return list->viewport()->mapToGlobal(
        QPoint(list->columnViewportPosition(kName), rect.bottom()));
}

void FrmSelectCompany::showPopupMenu(int row, const QPoint& globalPos) {
    const std::vector<SelectCompanyModel::MenuEntry> entries = model_.popupMenu(row);
    // Also skipped once the dialog is no longer visible, for instance when the delayed left-click
    // timer fires after the dialog has closed.
    if (entries.empty() || !isVisible()) {
        return;
    }
    auto* menu = new QMenu(this);
    // The menu is deleted when closed, so each popup leaves nothing behind.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const SelectCompanyModel::MenuEntry entry : entries) {
        switch (entry) {
            case SelectCompanyModel::MenuEntry::Deschide:
                // Each action captures the row it was built for.
                menu->addAction(QStringLiteral("&Deschide"), this, [this, row] { deschide(row); });
                break;
            case SelectCompanyModel::MenuEntry::Separator:
                menu->addSeparator();
                break;
            case SelectCompanyModel::MenuEntry::Sterge:
                menu->addAction(QStringLiteral("&Sterge"), this, [this, row] { sterge(row); });
                break;
            case SelectCompanyModel::MenuEntry::AdaugaFirma:
                menu->addAction(QStringLiteral("&Adauga firma"), this,
                                &FrmSelectCompany::openCreateDialog);
                break;
        }
    }
    menu->popup(globalPos);
}

void FrmSelectCompany::deschide(int row) {
    // Stopped so that a pending single-click menu does not open after Enter or a double click.
    leftClickMenu_.stop();
    // The dialog closes only when the model reports that the company was opened. Otherwise it
    // stays open for another choice.
    if (model_.Deschide(row)) {
        accept();
    }
}

void FrmSelectCompany::sterge(int row) {
    model_.Sterge(row);
    // Refilled from the model's rows after the delete, and the current row goes back to the first.
    fillList();
}

void FrmSelectCompany::openCreateDialog() {
    auto* dialog = new FrmCompanyCreate(createModel_, this);
    // The dialog is opened window-modal with open, not exec, and is deleted when closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &FrmCompanyCreate::companyCreated, this, [this] {
        // On each creation the list is reloaded from the model and refilled.
        companyCreated_ = true;
        model_.RefreshList();
        fillList();
    });
    dialog->open();
}

}  // namespace quorint
