#pragma once

#include <QDialog>
#include <QString>
#include <memory>
#include <optional>
#include <string>

namespace Ui {
class FrmParola;
}

namespace quorint {

// The password question of QtPrompter: a text, a field that hides what is typed, "OK" (Enter)
// and "Renunta" (Escape).
class FrmParola : public QDialog {
    Q_OBJECT

  public:
    FrmParola(const QString& text, const QString& title, QWidget* parent = nullptr);
    ~FrmParola() override;

    // Shows the dialog until it closes: the text typed after "OK", nothing after "Renunta".
    std::optional<std::string> ask();

  private:
    std::unique_ptr<Ui::FrmParola> ui_;
};

}  // namespace quorint
