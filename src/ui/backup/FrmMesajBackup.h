#pragma once

#include <QDialog>
#include <functional>
#include <memory>

#include "core/backup/MesajBackupModel.h"

namespace Ui {
class FrmMesajBackup;
}

namespace quorint {

// frmMesajBackup over MesajBackupModel: the reminder to turn a backup on.
class FrmMesajBackup : public QDialog {
    Q_OBJECT

  public:
    // `configure` opens the configuration window on its backup tab; the reminder stays open.
    FrmMesajBackup(MesajBackupModel& model, std::function<void()> configure,
                   QWidget* parent = nullptr);
    ~FrmMesajBackup() override;

    // ShowfrmMesajBackup: shows the window (not modal) unless the model says otherwise.
    void ShowfrmMesajBackup();

  private:
    std::unique_ptr<Ui::FrmMesajBackup> ui_;
    MesajBackupModel& model_;
};

}  // namespace quorint
