#include "ui/shell/FrmDashboard.h"

#include "ui_FrmDashboard.h"

namespace quorint {

FrmDashboard::FrmDashboard(QWidget* parent)
    : QFrame(parent), ui_(std::make_unique<Ui::FrmDashboard>()) {
    ui_->setupUi(this);
}

FrmDashboard::~FrmDashboard() = default;

}  // namespace quorint
