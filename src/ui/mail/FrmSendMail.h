#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class FrmSendMail;
}

namespace quorint {

class SendMailModel;

// "Trimite email": the prefilled document mail; the dialog stays open after a send.
class FrmSendMail : public QDialog {
    Q_OBJECT

  public:
    // The model has been opened (SendMailModel::Deschide) and outlives the dialog.
    explicit FrmSendMail(SendMailModel& model, QWidget* parent = nullptr);
    ~FrmSendMail() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void paintRecipient();
    void send();

    std::unique_ptr<Ui::FrmSendMail> ui_;
    SendMailModel& model_;
};

}  // namespace quorint
