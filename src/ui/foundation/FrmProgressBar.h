#pragma once

#include <QTimer>
#include <QWidget>
#include <memory>

namespace Ui {
class FrmProgressBar;
}

namespace quorint {

// The loading bar: a one-line window whose bar keeps moving while the program is busy
// choosing and opening a company.
class FrmProgressBar : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kStep = 5;
    static constexpr int kIntervalMs = 55;
    static constexpr int kOffScreenLeft = -100000;

    explicit FrmProgressBar(QWidget* parent = nullptr);
    ~FrmProgressBar() override;

    // Shown with the program's caption but far outside every screen: it exists while the
    // company is chosen, without covering the selection window.
    void showOffScreen();
    // Brought to the middle of the screen with the given caption while the company opens.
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
