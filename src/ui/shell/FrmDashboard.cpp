/*
 * Sets up the dashboard page from its form and turns its buttons into signals: each document
 * button emits documentRequested with its own entry point, while Configurare and Rapoarte emit
 * their own signals. The owning window enables each group once it can serve it, may place a chart
 * in the picture area, and sets the e-Factura notice.
 */
#include "ui/shell/FrmDashboard.h"

#include <QVBoxLayout>

#include "ui_FrmDashboard.h"

namespace quorint {

FrmDashboard::FrmDashboard(QWidget* parent)
    : QFrame(parent), ui_(std::make_unique<Ui::FrmDashboard>()) {
    ui_->setupUi(this);
    using Entry = DocumentEditor::EntryPoint;
    const std::pair<QPushButton*, Entry> buttons[] = {
        {ui_->cmdProforma, Entry::Mnu_factura_proforma},
        {ui_->cmdAviz, Entry::Mnu_aviz},
        {ui_->cmdFactura, Entry::Mnu_factura},
    };
    for (const auto& [button, entry] : buttons) {
        connect(button, &QPushButton::clicked, this,
                [this, entry = entry] { emit documentRequested(entry); });
    }
    connect(ui_->cmdConfigurare, &QPushButton::clicked, this,
            &FrmDashboard::configurationRequested);
    connect(ui_->cmdRapoarte, &QPushButton::clicked, this, &FrmDashboard::reportsRequested);
}

FrmDashboard::~FrmDashboard() = default;

void FrmDashboard::enableDocuments(bool enabled) {
    ui_->cmdProforma->setEnabled(enabled);
    ui_->cmdAviz->setEnabled(enabled);
    ui_->cmdFactura->setEnabled(enabled);
}

void FrmDashboard::enableConfiguration(bool enabled) { ui_->cmdConfigurare->setEnabled(enabled); }

void FrmDashboard::enableReports(bool enabled) { ui_->cmdRapoarte->setEnabled(enabled); }

void FrmDashboard::setChart(QWidget* chart) {
    // The layout is set on picDashboard itself, so with zero margins the chart fills that area
    // edge to edge.
    auto* layout = new QVBoxLayout(ui_->picDashboard);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(chart);
}

void FrmDashboard::showSpvNotice(const QString& text) {
    ui_->lblSpv->setText(text);
    // An empty text hides the label rather than leaving a blank line.
    ui_->lblSpv->setVisible(!text.isEmpty());
}

}  // namespace quorint
