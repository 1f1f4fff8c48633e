#pragma once

#include <QDialog>
#include <QTimer>
#include <memory>

#include "core/foundation/registry/CompanyCreateModel.h"
#include "core/foundation/registry/SelectCompanyModel.h"

class QTreeWidgetItem;

namespace Ui {
class FrmSelectCompany;
}

namespace quorint {

// The company selection window. Accepted once a company has been opened; the caller reads
// the choice from the model.
class FrmSelectCompany : public QDialog {
    Q_OBJECT

  public:
    FrmSelectCompany(SelectCompanyModel& model, CompanyCreateModel& createModel,
                     QWidget* parent = nullptr);
    ~FrmSelectCompany() override;

    // True when a company was created while the window was up: the main window then opens
    // the configuration at its first activation.
    bool companyCreated() const { return companyCreated_; }

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void fillList();
    void fitColumns();
    int currentRow() const;
    int rowAt(const QPoint& viewportPos) const;
    // Where a menu opened from the keyboard appears: just under the row, scrolled into view.
    QPoint belowRow(int row);
    void showPopupMenu(int row, const QPoint& globalPos);
    void deschide(int row);
    void sterge(int row);
    void openCreateDialog();

    std::unique_ptr<Ui::FrmSelectCompany> ui_;
    SelectCompanyModel& model_;
    CompanyCreateModel& createModel_;
    bool createAtStart_ = false;
    bool shownOnce_ = false;
    bool companyCreated_ = false;
    // A left click waits out the double-click interval before its popup menu, so that the
    // second click of a double click still reaches the list.
    QTimer leftClickMenu_;
    int leftClickRow_ = -1;
    QPoint leftClickPos_;
    bool releaseEndsDoubleClick_ = false;
};

}  // namespace quorint
