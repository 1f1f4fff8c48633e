#pragma once

#include <QFrame>
#include <memory>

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

  private:
    std::unique_ptr<Ui::FrmDashboard> ui_;
};

}  // namespace quorint
