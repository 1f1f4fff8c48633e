#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <string>

namespace Ui {
class FrmSolduriClienti;
}

namespace quorint {

class AgeingModel;
class ChosenRow;
class ReportViewModel;
class SendMailModel;

// The ageing window over AgeingModel: what every client owes by days past due, its PDF and CSV
// export, the statement of the chosen client, and the payment reminders: to the chosen client
// through the send dialog, or to every client with something past due after one question.
class FrmSolduriClienti : public QDialog {
    Q_OBJECT

  public:
    // Shows the send dialog of an opened mail.
    using MailOpener = std::function<void(SendMailModel&)>;
    // Shows the statement of the client of that name.
    using StatementOpener = std::function<void(const std::string& client)>;

    FrmSolduriClienti(AgeingModel& model, MailOpener sendMail, StatementOpener openStatement,
                      QWidget* parent = nullptr);
    ~FrmSolduriClienti() override;

    // The menu's entry: the list as it stands today; modal.
    void openFromMenu();

  private:
    void refresh();
    // The chosen row as a row of the model's list; past its clients when none is chosen.
    std::size_t chosen() const;
    void editReminderText();

    std::unique_ptr<Ui::FrmSolduriClienti> ui_;
    AgeingModel& model_;
    MailOpener sendMail_;
    StatementOpener openStatement_;
    ReportViewModel* rows_ = nullptr;
    ChosenRow* choice_ = nullptr;
};

}  // namespace quorint
