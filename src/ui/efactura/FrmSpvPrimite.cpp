/*
 * Lists the model's inbox rows in a tree, one top-level item per row, and passes each user action
 * to the model by row index. Rows are loaded on construction and again on each opening from the
 * menu. refresh asks the model to update behind a busy window and then refills the list. fill
 * keeps the chosen row by position, and showPdf maps the current item back to a model row, so the
 * list order must match model_.rows().
 */
#include "ui/efactura/FrmSpvPrimite.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTimer>

#include "core/efactura/spv/SpvInboxModel.h"
#include "ui/platform/BusyWindow.h"
#include "ui_FrmSpvPrimite.h"

namespace quorint {

namespace {

QString text(const std::string& value) { return QString::fromStdString(value); }

}  // namespace

FrmSpvPrimite::FrmSpvPrimite(SpvInboxModel& model, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::FrmSpvPrimite>()), model_(model) {
    ui_->setupUi(this);
    ui_->lstPrimite->installEventFilter(this);
    QHeaderView* header = ui_->lstPrimite->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Column 1, the supplier, takes the spare width, and the other columns fit their contents.
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    connect(ui_->cmdActualizeaza, &QPushButton::clicked, this, &FrmSpvPrimite::refresh);
    connect(ui_->cmdPDF, &QPushButton::clicked, this, &FrmSpvPrimite::showPdf);
    connect(ui_->lstPrimite, &QTreeWidget::itemDoubleClicked, this, &FrmSpvPrimite::showPdf);
    connect(ui_->lstPrimite, &QTreeWidget::currentItemChanged, this,
            [this] { ui_->cmdPDF->setEnabled(ui_->lstPrimite->currentItem() != nullptr); });
    connect(ui_->cmdSalveaza, &QPushButton::clicked, this, [this] { model_.cmdSalveaza_Click(); });
    connect(ui_->cmdInchide, &QPushButton::clicked, this, &QDialog::reject);
    model_.Incarca();
    fill();
}

FrmSpvPrimite::~FrmSpvPrimite() = default;

void FrmSpvPrimite::openFromMenu() {
    model_.Incarca();
    fill();
    // Shown first, then asked: the list kept is there while the system answers. Without an
    // authorisation nothing is asked and the window says where to give it.
    if (model_.autorizat()) QTimer::singleShot(0, this, &FrmSpvPrimite::refresh);
    exec();
}

void FrmSpvPrimite::refresh() {
    {
        // The busy window's scope ends before fill, so it is gone by the time the list is redrawn.
        const BusyWindow busy(this);
        model_.Actualizeaza();
    }
    fill();
}

void FrmSpvPrimite::fill() {
    // The choice is remembered by position, since clear deletes the items. For example, if row 7
    // was chosen and 5 rows come back, the clamp picks row 4. With nothing chosen the position is
    // -1, which clamps to the first row.
    const int chosen = ui_->lstPrimite->indexOfTopLevelItem(ui_->lstPrimite->currentItem());
    ui_->lstPrimite->clear();
    for (const SpvInboxModel::Row& row : model_.rows()) {
        auto* item = new QTreeWidgetItem(
            ui_->lstPrimite, {text(row.primita), text(row.furnizor), text(row.cifFurnizor),
                              text(row.factura), text(row.dataFactura), text(row.total)});
        // Column 5 is the total, aligned right.
        item->setTextAlignment(5, Qt::AlignRight | Qt::AlignVCenter);
    }
    const int count = ui_->lstPrimite->topLevelItemCount();
    if (count > 0) {
        ui_->lstPrimite->setCurrentItem(
            ui_->lstPrimite->topLevelItem(std::clamp(chosen, 0, count - 1)));
    }
    ui_->cmdPDF->setEnabled(count > 0);
    ui_->lblStare->setText(text(model_.stare()));
}

void FrmSpvPrimite::showPdf() {
    // No current item gives -1 and nothing happens. Otherwise the tree index is the model's row
    // index, because fill adds rows in the model's order.
    const int row = ui_->lstPrimite->indexOfTopLevelItem(ui_->lstPrimite->currentItem());
    if (row < 0) return;
    const BusyWindow busy(this);
    model_.cmdPDF_Click(static_cast<std::size_t>(row));
}

bool FrmSpvPrimite::eventFilter(QObject* watched, QEvent* event) {
    // Enter on the list opens the PDF and is consumed, so the dialog does not act on it as well.
    if (watched == ui_->lstPrimite && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            showPdf();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace quorint
