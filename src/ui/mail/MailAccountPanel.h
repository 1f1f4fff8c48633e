#pragma once

#include <QWidget>
#include <memory>

#include "core/mail/MailKind.h"

namespace Ui {
class MailAccountPanel;
}

namespace quorint {

class MailAccountModel;

// The mail accounts of the configuration window ("CONFIGURARE TRANSMITERE EMAILURI !"): the
// three kinds, their fields and the test send "Aplica". It fills the window's SMTP tab.
class MailAccountPanel : public QWidget {
    Q_OBJECT

  public:
    // The model has been loaded (MailAccountModel::Incarca) and outlives the panel.
    explicit MailAccountPanel(MailAccountModel& model, QWidget* parent = nullptr);
    ~MailAccountPanel() override;

    // Shows the model's kind and fields again.
    void refresh();

  private:
    void choose(MailKind kind);
    void apply();
    void paintEmail();

    std::unique_ptr<Ui::MailAccountPanel> ui_;
    MailAccountModel& model_;
    // True while refresh() fills the widgets, so their change signals are not edits.
    bool filling_ = false;
};

}  // namespace quorint
