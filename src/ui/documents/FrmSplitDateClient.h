#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class FrmSplitDateClient;
}

namespace quorint {

class SplitDateClientModel;

// "Split date client": one pasted line of client data spread over the client's fields. It
// stays above the main window so the line can be copied from another program beside it.
class FrmSplitDateClient : public QDialog {
    Q_OBJECT

  public:
    explicit FrmSplitDateClient(SplitDateClientModel& model, QWidget* parent = nullptr);
    ~FrmSplitDateClient() override;

  private:
    std::unique_ptr<Ui::FrmSplitDateClient> ui_;
};

}  // namespace quorint
