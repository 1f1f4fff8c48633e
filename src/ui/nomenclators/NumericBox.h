#pragma once

#include <QObject>

class QLineEdit;

namespace quorint {

// An amount box: it takes only the keys the numeric key filter accepts, and selects its text
// when it takes the focus.
class NumericBox : public QObject {
    Q_OBJECT

  public:
    // Watches `box` for as long as it lives.
    static void install(QLineEdit& box);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    explicit NumericBox(QLineEdit& box);
};

}  // namespace quorint
