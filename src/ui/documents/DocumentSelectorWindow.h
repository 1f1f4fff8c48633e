#pragma once

#include <QDialog>
#include <cstdint>
#include <optional>

#include "core/documents/derived/DocumentSelectorModel.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QToolButton;
class QTreeView;

namespace quorint {

class ChosenRow;
class DerivedDocuments;
class ListViewModel;

// What the two selection windows of derived documents share: the filters over the list, the
// list itself, and the action button that stands beside the chosen row. A click on a data row
// shows it; a double click, Enter on a row or the button runs the action, which brings the
// chosen document into the editor and closes the window.
class DocumentSelectorWindow : public QDialog {
    Q_OBJECT

  public:
    // The controls of the window's form, by role.
    struct Controls {
        QComboBox* currency;
        QCheckBox* issued;
        QDateEdit* issuedFrom;
        QDateEdit* issuedTo;
        QCheckBox* due;
        QDateEdit* dueFrom;
        QDateEdit* dueTo;
        QLineEdit* search;
        QTreeView* list;
        QToolButton* action;
    };

    // The controls of a selection form: both forms name them alike.
    template <typename Form>
    static Controls controlsOf(const Form& form, QToolButton* action) {
        return {.currency = form.cboMoneda,
                .issued = form.chkEmise,
                .issuedFrom = form.DTPicker1,
                .issuedTo = form.DTPicker2,
                .due = form.chkScadenta,
                .dueFrom = form.DTPicker3,
                .dueTo = form.DTPicker4,
                .search = form.txtCautare,
                .list = form.ListView1,
                .action = action};
    }

    ~DocumentSelectorWindow() override;

    DocumentSelectorModel& model() { return model_; }
    // Whether the action brought a document into the editor.
    bool acted() const { return acted_; }

  protected:
    DocumentSelectorWindow(DocumentSelectorModel model, DerivedDocuments& derived, QWidget* parent);
    // Connects the form's controls; called once the form is set up.
    void bind(const Controls& controls);
    // The list read again after a change of its rows or columns (a tab).
    void relist();

    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void rowClicked(int row);
    void placeAction();
    void act();

    DocumentSelectorModel model_;
    DerivedDocuments& derived_;
    Controls controls_{};
    ListViewModel* rows_ = nullptr;
    ChosenRow* choice_ = nullptr;
    std::optional<std::int64_t> chosen_;
    int chosenRow_ = -1;
    bool acted_ = false;
};

}  // namespace quorint
