#pragma once

#include <QTimer>
#include <QWidget>
#include <memory>

namespace Ui {
class FrmProgressBar;
}

namespace quorint {

// The loading bar: a one-line window whose bar keeps moving while the program opens the
// chosen company. It stays hidden while the company is chosen: a window parked off screen
// would be pulled back by window managers as a stray strip in a corner.
class FrmProgressBar : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kStep = 5;
    static constexpr int kIntervalMs = 55;

    explicit FrmProgressBar(QWidget* parent = nullptr);
    ~FrmProgressBar() override;

    // Shown in the middle of its screen with the given caption while the company opens.
    void showCentred(const QString& caption);

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void advance();

    std::unique_ptr<Ui::FrmProgressBar> ui_;
    QTimer timer_;
};

}  // namespace quorint
