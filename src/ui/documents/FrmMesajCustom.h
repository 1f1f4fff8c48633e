#pragma once

#include <QDialog>
#include <memory>

#include "core/documents/registration/MesajCustomModel.h"

namespace Ui {
class FrmMesajCustom;
}

namespace quorint {

// Shown after a new document is stored: the PDF and the e-mail are produced from here, as
// often as the user likes, until "Inchide".
class FrmMesajCustom : public QDialog {
    Q_OBJECT

  public:
    explicit FrmMesajCustom(MesajCustomModel model, QWidget* parent = nullptr);
    ~FrmMesajCustom() override;

    // Each button works once the program can produce what it asks for.
    void setPdfAvailable(bool available);
    void setEmailAvailable(bool available);

  signals:
    // The action a button asks of the reports window; the dialog stays open.
    void actionRequested(quorint::MesajCustomModel::Next next);

  private:
    void click(MesajCustomModel::Button button);

    std::unique_ptr<Ui::FrmMesajCustom> ui_;
    MesajCustomModel model_;
};

}  // namespace quorint
