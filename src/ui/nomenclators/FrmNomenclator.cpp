/*
 * A modal window with two tabs, clients and products, whose lists, search boxes, price filters and
 * row buttons all forward to one NomenclatorModel. Each user action calls the model's matching
 * handler and then refresh(). refresh() resets both table models, sizes the columns, replays the
 * remembered chosen row into the model and shows or hides the row buttons. ChosenRow objects keep
 * the chosen client and product by ID across list rebuilds, and refreshing_ keeps the views' own
 * selection signals out of the model while the lists are rewritten. The edit, import and rate
 * replacement windows open modally from here, and the lists are read again when those windows
 * report changes.
 */
#include "ui/nomenclators/FrmNomenclator.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QSignalBlocker>
#include <QTimer>
#include <algorithm>

#include "ui/nomenclators/FrmEditClientNomenclator.h"
#include "ui/nomenclators/FrmEditProdusNomenclator.h"
#include "ui/nomenclators/FrmImportNomenclator.h"
#include "ui/nomenclators/FrmInlocuireMultiplaTVA.h"
#include "ui/nomenclators/ListTableModel.h"
#include "ui/nomenclators/NumericBox.h"
#include "ui/platform/ChosenRow.h"
#include "ui_FrmNomenclator.h"

namespace quorint {

namespace {

using Tab = NomenclatorModel::Tab;

}  // namespace

FrmNomenclator::FrmNomenclator(Database& db, Prompter& prompter, QWidget* parent)
    : QDialog(parent),
      db_(db),
      prompter_(prompter),
      ui_(std::make_unique<Ui::FrmNomenclator>()),
      model_(db, prompter) {
    ui_->setupUi(this);
    setWindowTitle(QString::fromUtf8(NomenclatorModel::kCaption));

    // The client columns come from a static of the model and the product columns from the model
    // instance; both tables read rows on demand through these callbacks instead of holding copies.
    clients_ = new ListTableModel(
        []() -> const std::vector<ListColumn>& { return NomenclatorModel::clientColumns(); },
        [this] { return model_.clients().size(); },
        [this](std::size_t row) { return model_.clientCells(row); }, this);
    products_ = new ListTableModel(
        [this]() -> const std::vector<ListColumn>& { return model_.productColumns(); },
        [this] { return model_.products().size(); },
        [this](std::size_t row) { return model_.productCells(row); }, this);
    ui_->ListView1->setModel(clients_);
    ui_->ListView2->setModel(products_);
    for (QTableView* list : {ui_->ListView1, ui_->ListView2}) {
        list->verticalHeader()->hide();
        list->horizontalHeader()->setSectionsClickable(true);
        // This filter turns Enter, Delete and the Menu key on a list into row actions.
        list->installEventFilter(this);
    }
    // No button of the window answers Enter: Enter in a list modifies its row instead.
    for (QPushButton* button : findChildren<QPushButton*>()) button->setAutoDefault(false);
    // The price filter boxes take only numeric keys and select their text on focus.
    NumericBox::install(*ui_->txtPretMin);
    NumericBox::install(*ui_->txtPretMax);
    for (QLineEdit* search :
         {ui_->txtCautare, ui_->txtCautareProdus, ui_->txtPretMin, ui_->txtPretMax}) {
        // Focus or a mouse press in any of these boxes clears the chosen rows and hides the row
        // buttons, through eventFilter.
        search->installEventFilter(this);
    }

    connect(ui_->TabStrip1, &QTabWidget::currentChanged, this, &FrmNomenclator::tabChanged);
    // Each change of a search or price box refilters in the model, then both lists are redrawn.
    connect(ui_->txtCautare, &QLineEdit::textChanged, this, [this](const QString& text) {
        model_.txtCautare_Change(text.toStdString());
        refresh();
    });
    connect(ui_->txtCautareProdus, &QLineEdit::textChanged, this, [this](const QString& text) {
        model_.txtCautareProdus_Change(text.toStdString());
        refresh();
    });
    connect(ui_->txtPretMin, &QLineEdit::textChanged, this, [this](const QString& text) {
        model_.txtPretMin_Change(text.toStdString());
        refresh();
    });
    connect(ui_->txtPretMax, &QLineEdit::textChanged, this, [this](const QString& text) {
        model_.txtPretMax_Change(text.toStdString());
        refresh();
    });
    // A header click passes the column index to the model's column handler, and the list is then
    // read again.
    connect(ui_->ListView1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int section) {
                model_.ListView1_ColumnClick(static_cast<std::size_t>(section));
                refresh();
            });
    connect(ui_->ListView2->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int section) {
                model_.ListView2_ColumnClick(static_cast<std::size_t>(section));
                refresh();
            });
    // The key column is hidden: the current item sits on the running number.
    constexpr int kShownColumn = 1;
    // These callbacks map a view row to its ID and back; the reverse lookup gives -1 when a
    // rebuilt list no longer holds the ID, and ChosenRow then drops the choice.
    clientChoice_ = new ChosenRow(
        *ui_->ListView1,
        [this](int row) -> std::optional<std::int64_t> {
            // A row outside the current list gives no ID, so an index left over from an older,
            // longer list is never read.
            if (row < 0 || static_cast<std::size_t>(row) >= model_.clients().size()) return {};
            return model_.clients()[static_cast<std::size_t>(row)].ID;
        },
        [this](std::int64_t id) {
            const auto& rows = model_.clients();
            const auto found = std::find_if(rows.begin(), rows.end(),
                                            [id](const auto& line) { return line.ID == id; });
            return found == rows.end() ? -1 : static_cast<int>(found - rows.begin());
        },
        [] { return kShownColumn; });
    productChoice_ = new ChosenRow(
        *ui_->ListView2,
        [this](int row) -> std::optional<std::int64_t> {
            if (row < 0 || static_cast<std::size_t>(row) >= model_.products().size()) return {};
            return model_.products()[static_cast<std::size_t>(row)].ID;
        },
        [this](std::int64_t id) {
            const auto& rows = model_.products();
            const auto found = std::find_if(rows.begin(), rows.end(),
                                            [id](const auto& line) { return line.ID == id; });
            return found == rows.end() ? -1 : static_cast<int>(found - rows.begin());
        },
        [] { return kShownColumn; });
    connect(clientChoice_, &ChosenRow::changed, this, [this](int row) {
        // Choice changes raised while refresh() resets the views are ignored here; refresh()
        // replays the choice itself once both lists are rebuilt.
        if (refreshing_) return;
        if (row >= 0) {
            model_.ListView1_Click(static_cast<std::size_t>(row));
        } else {
            // A cleared client choice hides the modify and delete buttons.
            model_.hideRowButtons();
        }
        refreshButtons();
    });
    connect(productChoice_, &ChosenRow::changed, this, [this] {
        if (!refreshing_) productSelectionChanged();
    });
    // Selection changes on the product list reach the model as well as changes of the current row,
    // so the model gets every selected row.
    connect(ui_->ListView2->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &FrmNomenclator::productSelectionChanged);
    connect(ui_->ListView1, &QTableView::doubleClicked, this, [this] { editClient(false); });
    connect(ui_->ListView2, &QTableView::doubleClicked, this, [this] { editProduct(false); });
    connect(ui_->ListView2, &QWidget::customContextMenuRequested, this,
            &FrmNomenclator::showProductMenu);
    connect(ui_->cmdAdaugaClient, &QPushButton::clicked, this, [this] { editClient(true); });
    connect(ui_->cmdModificaClient, &QPushButton::clicked, this, [this] { editClient(false); });
    connect(ui_->cmdStergeClient, &QPushButton::clicked, this, &FrmNomenclator::deleteRow);
    connect(ui_->cmdAdaugaProdus, &QPushButton::clicked, this, [this] { editProduct(true); });
    connect(ui_->cmdModificaProdus, &QPushButton::clicked, this, [this] { editProduct(false); });
    connect(ui_->cmdStergeProdus, &QPushButton::clicked, this, &FrmNomenclator::deleteRow);
    connect(ui_->cmdInlocuireTVA, &QPushButton::clicked, this, &FrmNomenclator::replaceRates);
    connect(ui_->cmdImportClienti, &QPushButton::clicked, this,
            [this] { importFile(Tab::Clienti); });
    connect(ui_->cmdImportProduse, &QPushButton::clicked, this,
            [this] { importFile(Tab::Produse); });
    // Both lists are filled once all the connections are in place.
    refresh();
}

FrmNomenclator::~FrmNomenclator() {
    // The views outlive the window model (QDialog's destructor hides them, and hiding asks for
    // their headers): they let go of the lists first.
    ui_->ListView1->setModel(nullptr);
    ui_->ListView2->setModel(nullptr);
}

// The window lives on the stack for the modal exec(), and the AnafFill pointer reaches each client
// edit window it opens.
void FrmNomenclator::open(Database& db, Prompter& prompter, NomenclatorModel::Tab tab,
                          QWidget* parent, AnafFill* anaf) {
    FrmNomenclator window(db, prompter, parent);
    window.setAnafFill(anaf);
    window.showTab(tab);
    window.exec();
}

void FrmNomenclator::showTab(NomenclatorModel::Tab tab) {
    {
        // The tab switch is made silently so tabChanged does not run (it would clear the boxes and
        // call TabStrip_Click); Deschide opens the tab instead.
        const QSignalBlocker blocker(ui_->TabStrip1);
        ui_->TabStrip1->setCurrentIndex(tab == Tab::Clienti ? 0 : 1);
    }
    model_.Deschide(tab);
    refresh();
    (tab == Tab::Clienti ? ui_->txtCautare : ui_->txtCautareProdus)->setFocus();
}

void FrmNomenclator::forgetChoices() {
    clientChoice_->forget();
    productChoice_->forget();
}

void FrmNomenclator::tabChanged(int index) {
    // Both chosen rows are dropped before the model switches tabs.
    forgetChoices();
    // The boxes are emptied without each rebuilding the lists; the model rebuilds them once.
    for (QLineEdit* box :
         {ui_->txtCautare, ui_->txtCautareProdus, ui_->txtPretMin, ui_->txtPretMax}) {
        const QSignalBlocker blocker(box);
        box->clear();
    }
    model_.TabStrip_Click(index == 0 ? Tab::Clienti : Tab::Produse);
    refresh();
}

void FrmNomenclator::refresh() {
    // Each reset makes ChosenRow move the current row back to the chosen ID. The signals this
    // raises must not reach the model until both lists are rebuilt.
    refreshing_ = true;
    clients_->refresh();
    clients_->shape(*ui_->ListView1);
    products_->refresh();
    products_->shape(*ui_->ListView2);
    refreshing_ = false;
    // Only the shown tab's choice is replayed. This keeps the model's button row on that tab's
    // chosen row, whose index may have moved after filtering or sorting.
    if (model_.tab() == Tab::Clienti) {
        if (const int row = clientChoice_->row(); row >= 0) {
            model_.ListView1_Click(static_cast<std::size_t>(row));
        }
    } else if (productChoice_->row() >= 0) {
        productSelectionChanged();
    }
    refreshButtons();
}

void FrmNomenclator::refreshButtons() {
    // Modify and Delete show only on the tab shown, and only when the model has a row for the
    // buttons.
    const bool shown = model_.buttonRow().has_value();
    const bool clients = model_.tab() == Tab::Clienti;
    ui_->cmdModificaClient->setVisible(shown && clients);
    ui_->cmdStergeClient->setVisible(shown && clients);
    ui_->cmdModificaProdus->setVisible(shown && !clients);
    ui_->cmdStergeProdus->setVisible(shown && !clients);
}

void FrmNomenclator::productSelectionChanged() {
    if (refreshing_) return;
    std::vector<std::size_t> selected;
    for (const QModelIndex& row : ui_->ListView2->selectionModel()->selectedRows()) {
        selected.push_back(static_cast<std::size_t>(row.row()));
    }
    const int chosen = productChoice_->row();
    // With no chosen product, the list size is passed as a row past the end; for example, 250 for
    // a list of 250 rows.
    model_.ListView2_Click(std::move(selected), chosen >= 0 ? static_cast<std::size_t>(chosen)
                                                            : model_.products().size());
    refreshButtons();
}

void FrmNomenclator::editClient(bool adding) {
    // Modifying needs the model's button row, which indexes the current filtered list. The ID is
    // read before the edit window opens.
    if (!adding && !model_.buttonRow()) return;
    std::optional<std::int64_t> id;
    if (!adding) id = model_.clients()[*model_.buttonRow()].ID;
    FrmEditClientNomenclator edit(db_, prompter_, id, this);
    edit.setAnafFill(anaf_);
    if (edit.exec() != QDialog::Accepted) return;
    // The model reads the client list again only after an accepted edit; a cancelled edit leaves
    // the list as it was.
    model_.Populeaza_ListView1();
    refresh();
}

void FrmNomenclator::editProduct(bool adding) {
    if (!adding && !model_.buttonRow()) return;
    std::optional<std::int64_t> id;
    if (!adding) id = model_.products()[*model_.buttonRow()].ID;
    FrmEditProdusNomenclator edit(db_, prompter_, id, this);
    if (edit.exec() != QDialog::Accepted) return;
    model_.Populeaza_ListView2();
    refresh();
}

void FrmNomenclator::deleteRow() {
    // The delete handler of the tab shown reports whether a row was removed, and only then are the
    // lists redrawn.
    const bool deleted = model_.tab() == Tab::Clienti ? model_.cmdStergeClient_Click()
                                                      : model_.cmdStergeProdus_Click();
    if (deleted) refresh();
}

void FrmNomenclator::replaceRates() {
    // The model decides whether rates can be replaced at all. The dialog gets the model itself so
    // that it works on the rows selected in the product list.
    if (!model_.canReplaceRates()) return;
    FrmInlocuireMultiplaTVA replace(db_, prompter_, model_, this);
    replace.exec();
    // The lists are redrawn after every close of the dialog, accepted or not.
    refresh();
}

void FrmNomenclator::importFile(NomenclatorModel::Tab tab) {
    const bool clients = tab == Tab::Clienti;
    FrmImportNomenclator window(
        db_, prompter_,
        clients ? NomenclatorImportModel::Kind::Clienti : NomenclatorImportModel::Kind::Produse,
        this);
    window.exec();
    // The model reads that tab's list again only when the import window reports rows imported.
    if (!window.imported()) return;
    clients ? model_.Populeaza_ListView1() : model_.Populeaza_ListView2();
    refresh();
}

void FrmNomenclator::showProductMenu(const QPoint& at) {
    QMenu menu(this);
    // This one menu serves the product list for a right click, the Menu key and Shift+F10.
    menu.addAction(QStringLiteral("&Inlocuire multipla cota TVA"), this,
                   &FrmNomenclator::replaceRates);
    menu.exec(ui_->ListView2->viewport()->mapToGlobal(at));
}

bool FrmNomenclator::eventFilter(QObject* watched, QEvent* event) {
    auto* list = qobject_cast<QTableView*>(watched);
    // Key presses on either list become row actions, and they are consumed; everything the filter
    // does not consume goes on to QDialog.
    if (list != nullptr && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool menuKey = key->key() == Qt::Key_Menu ||
                             (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier);
        if (menuKey && list == ui_->ListView2) {
            // The menu opens under the current row, or at the viewport's corner when there is no
            // current row and the rectangle is invalid.
            const QRect row = list->visualRect(list->currentIndex());
            showProductMenu(row.isValid() ? row.bottomLeft() : QPoint(0, 0));
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter modifies the row the model has buttons for, and it is consumed even when there
            // is no such row.
            list == ui_->ListView1 ? editClient(false) : editProduct(false);
            return true;
        }
        if (key->key() == Qt::Key_Delete) {
            // deleteRow acts on the tab shown, which is the tab of the list that has the focus.
            deleteRow();
            return true;
        }
    } else if (list != nullptr && event->type() == QEvent::ContextMenu) {
        // The Menu key has opened the menu at the current row already.
        return static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard;
    } else if (list == nullptr &&
               (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress)) {
        // The only non-list widgets watched here are the search and price boxes, so focusing or
        // clicking one drops both choices and hides the row buttons.
        forgetChoices();
        model_.hideRowButtons();
        refreshButtons();
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace quorint
