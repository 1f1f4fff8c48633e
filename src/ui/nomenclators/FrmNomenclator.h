#pragma once

#include <QDialog>
#include <memory>

#include "core/nomenclators/NomenclatorModel.h"

namespace Ui {
class FrmNomenclator;
}

class QTableView;

namespace quorint {

class AnafFill;
class ChosenRow;
class Database;
class ListTableModel;
class Prompter;

// The nomenclator window `frmNomenclator`: clients and products, bound to NomenclatorModel.
class FrmNomenclator : public QDialog {
    Q_OBJECT

  public:
    FrmNomenclator(Database& db, Prompter& prompter, QWidget* parent = nullptr);
    ~FrmNomenclator() override;

    // The menu entries "Clienti" and "Produse" of "Nomenclatoare": the window on `tab`, its
    // list just rebuilt, modal until closed. The client edit window fills a client from the
    // tax authority's register through `anaf` when there is one.
    static void open(Database& db, Prompter& prompter, NomenclatorModel::Tab tab,
                     QWidget* parent = nullptr, AnafFill* anaf = nullptr);
    // Shows `tab` with its list rebuilt, as open() does before the window shows.
    void showTab(NomenclatorModel::Tab tab);
    void setAnafFill(AnafFill* fill) { anaf_ = fill; }

    const NomenclatorModel& model() const { return model_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void tabChanged(int index);
    // Reads both lists again from the model; the buttons stay beside the chosen row of the tab
    // shown while the list still holds it.
    void refresh();
    // The user left the lists for a search box or another tab: no row is chosen.
    void forgetChoices();
    // Shows the row buttons where the model has them, the lists left as they are.
    void refreshButtons();
    void editClient(bool adding);
    void editProduct(bool adding);
    void deleteRow();
    void replaceRates();
    // The import window of the tab's nomenclator; its list is read again when rows came in.
    void importFile(NomenclatorModel::Tab tab);
    void showProductMenu(const QPoint& at);
    void productSelectionChanged();

    Database& db_;
    Prompter& prompter_;
    AnafFill* anaf_ = nullptr;
    std::unique_ptr<Ui::FrmNomenclator> ui_;
    NomenclatorModel model_;
    ListTableModel* clients_ = nullptr;
    ListTableModel* products_ = nullptr;
    // The rows the user chose, kept by their IDs while the lists are rebuilt.
    ChosenRow* clientChoice_ = nullptr;
    ChosenRow* productChoice_ = nullptr;
    // Set while the window writes the model's lists into the views, whose selection signals
    // would otherwise come back into the model.
    bool refreshing_ = false;
};

}  // namespace quorint
