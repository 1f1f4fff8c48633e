/*
 * A modal dialog over InlocuireMultiplaTVAModel. The constructor fills the rate box and the note
 * from the model, and it passes each rate the user picks back to the model. The replace button
 * runs the model's write while showing progress lines, and the dialog closes only when the model
 * reports success.
 */
#include "ui/nomenclators/FrmInlocuireMultiplaTVA.h"

#include <QCoreApplication>

#include "ui_FrmInlocuireMultiplaTVA.h"

namespace quorint {

FrmInlocuireMultiplaTVA::FrmInlocuireMultiplaTVA(Database& db, Prompter& prompter,
                                                 NomenclatorModel& list, QWidget* parent)
    : QDialog(parent),
      ui_(std::make_unique<Ui::FrmInlocuireMultiplaTVA>()),
      model_(db, prompter, list) {
    ui_->setupUi(this);
    setWindowTitle(QString::fromUtf8(InlocuireMultiplaTVAModel::kCaption));
    for (const auto& rate : model_.cboCotaTVA())
        ui_->cboCotaTVA->addItem(QString::fromStdString(rate));
    const auto selected = model_.selectedCotaTVA();
    // With no rate preselected, the box stays empty at index -1; otherwise the index matches the
    // model's list, since the items were added in that order.
    ui_->cboCotaTVA->setCurrentIndex(selected ? static_cast<int>(*selected) : -1);
    ui_->lblNota->setText(QString::fromStdString(model_.lblNota()));
    connect(ui_->cboCotaTVA, &QComboBox::activated, this,
            [this](int index) { model_.selectCotaTVA(static_cast<std::size_t>(index)); });
    connect(ui_->cmdInlocuieste, &QPushButton::clicked, this,
            &FrmInlocuireMultiplaTVA::inlocuieste);
}

FrmInlocuireMultiplaTVA::~FrmInlocuireMultiplaTVA() = default;

void FrmInlocuireMultiplaTVA::inlocuieste() {
    // The button stays disabled for the whole run and is enabled again below, whether or not the
    // model reports success.
    ui_->cmdInlocuieste->setEnabled(false);
    int written = 0;
    // The rows pass by as they are written; drawing every one of thousands would take longer
    // than writing them.
    const bool done = model_.cmdInlocuieste_Click([this, &written](const std::string& line) {
        // The counter is incremented before the test, so only rows 1, 101, 201 and so on are
        // shown, and the first row written appears at once.
        if (++written % 100 != 1) return;
        ui_->lblNota->setText(QString::fromStdString(line));
        // This repaints the label during the write without letting clicks or keys reach the window
        // while rows are still being written.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    ui_->cmdInlocuieste->setEnabled(true);
    // The model's note replaces the last progress line.
    ui_->lblNota->setText(QString::fromStdString(model_.lblNota()));
    if (done) accept();
}

}  // namespace quorint
