#pragma once

#include <QWidget>
#include <memory>

#include "core/backup/BackupSettingsModel.h"

class QCheckBox;

namespace Ui {
class BackupPanel;
}

namespace quorint {

// The folder and recipient of the configuration window's "Backup" tab over
// BackupSettingsModel, beside the tab's two backup boxes, which it follows.
class BackupPanel : public QWidget {
    Q_OBJECT

  public:
    BackupPanel(BackupSettingsModel& model, QCheckBox* localBox, QCheckBox* emailBox,
                QWidget* parent = nullptr);
    ~BackupPanel() override;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void refresh();

    std::unique_ptr<Ui::BackupPanel> ui_;
    BackupSettingsModel& model_;
    QCheckBox* localBox_;
    QCheckBox* emailBox_;
};

}  // namespace quorint
