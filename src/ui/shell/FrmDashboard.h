#pragma once

#include <QFrame>
#include <memory>

#include "core/documents/editor/DocumentEditor.h"

namespace Ui {
class FrmDashboard;
}

namespace quorint {

// The page of the main window shown while no document is open: the shortcuts to the daily
// work beside the dashboard picture.
class FrmDashboard : public QFrame {
    Q_OBJECT

  public:
    explicit FrmDashboard(QWidget* parent = nullptr);
    ~FrmDashboard() override;

    // The document buttons work once the company's documents can be written.
    void enableDocuments(bool enabled);
    void enableConfiguration(bool enabled);
    void enableReports(bool enabled);
    // The monthly chart takes the picture's place; the dashboard owns it from here on.
    void setChart(QWidget* chart);
    // What the program has to say of e-Factura, above the chart; nothing shown when empty.
    void showSpvNotice(const QString& text);

  signals:
    // "Proforma", "Aviz" and "Factura" do what their menu entries do.
    void documentRequested(quorint::DocumentEditor::EntryPoint entry);
    // "Configurare" does what its menu entry does.
    void configurationRequested();
    // "Rapoarte" does what its menu entry does.
    void reportsRequested();

  private:
    std::unique_ptr<Ui::FrmDashboard> ui_;
};

}  // namespace quorint
