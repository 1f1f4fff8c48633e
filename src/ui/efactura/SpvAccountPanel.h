#pragma once

#include <QWidget>
#include <memory>

namespace Ui {
class SpvAccountPanel;
}

namespace quorint {

class SpvAccountModel;

// The e-Factura tab of the configuration window over SpvAccountModel: the registered
// application's client ID, secret (typed hidden, never shown back) and redirect address,
// "Salveaza datele", "Autorizeaza" and where the company stands.
class SpvAccountPanel : public QWidget {
    Q_OBJECT

  public:
    explicit SpvAccountPanel(SpvAccountModel& model, QWidget* parent = nullptr);
    ~SpvAccountPanel() override;

    // The model's fields again; the secret field empty, its placeholder saying one is kept.
    void refresh();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    // The typed fields handed to the model.
    void take();

    std::unique_ptr<Ui::SpvAccountPanel> ui_;
    SpvAccountModel& model_;
};

}  // namespace quorint
