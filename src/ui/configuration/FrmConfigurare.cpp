/*
 * Edits the configuration dialog's tabs over ConfigurationModel and CompanyPictures. The
 * constructor calls one bind method per tab, which connects widget signals to the matching
 * sub-model (supplier, series, VAT rates, settings). Widgets never hold state of their own: after
 * a change, the matching refresh method repaints them from the model. openOn loads the model once
 * and calls refreshAll. The event filter turns clicks and keys on the picture labels, and Delete
 * on the lists, into model calls. Closing goes through done and the model's Inchide. endProgram
 * marks a forced end, emits programMustEnd and accepts.
 */
#include "ui/configuration/FrmConfigurare.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <array>
#include <map>
#include <utility>

#include "core/efactura/AnafFill.h"
#include "ui/platform/BusyWindow.h"
#include "ui/platform/ModelText.h"
#include "ui_FrmConfigurare.h"

namespace quorint {

namespace {

using Field = SupplierModel::Field;
using Tab = ConfigurationModel::Tab;

// Models take std::string. toStdString gives the UTF-8 bytes of the text.
std::string str(const QString& text) { return text.toStdString(); }

}  // namespace

FrmConfigurare::FrmConfigurare(ConfigurationModel& model, CompanyPictures& pictures,
                               QWidget* parent)
    : QDialog(parent),
      ui_(std::make_unique<Ui::FrmConfigurare>()),
      model_(model),
      pictures_(pictures) {
    ui_->setupUi(this);
    // Only line edits that exist at this point get the filter, which selects their text on focus.
    // Panels added later through the set*Panel methods are not included.
    for (QLineEdit* field : findChildren<QLineEdit*>()) field->installEventFilter(this);
    for (QLabel* picture : {ui_->picLogo, ui_->picStampila}) picture->installEventFilter(this);
    // Tab changes made by the user go to the model. showTab blocks this signal while it sets the
    // index itself, so a switch made in code is not reported twice.
    connect(ui_->tabConfigurare, &QTabWidget::currentChanged, this, [this](int index) {
        // The cast assumes Tab's values follow the tab widget's page order, as does the reverse
        // cast in showTab.
        model_.setTab(static_cast<Tab>(index));
        setWindowTitle(ModelText::from(model_.title()));
    });
    connect(ui_->cmdSMTP, &QPushButton::clicked, this, [this] { showTab(Tab::Smtp); });
    // These calls only connect signals and fill fixed combo lists. Nothing shows model data until
    // openOn calls refreshAll.
    bindSupplier();
    bindAccounts();
    bindSeries();
    bindVatRates();
    bindSettings();
}

FrmConfigurare::~FrmConfigurare() = default;

// The panel is reparented to the SMTP tab and placed at the top of its layout, so it is destroyed
// along with the dialog.
void FrmConfigurare::setMailPanel(QWidget* panel) {
    panel->setParent(ui_->tabSmtp);
    ui_->laySmtpTab->insertWidget(0, panel);
}

void FrmConfigurare::setSpvPanel(QWidget* panel) {
    panel->setParent(ui_->tabSpv);
    ui_->laySpvTab->insertWidget(0, panel);
}

void FrmConfigurare::setBackupPanel(
    const std::function<QWidget*(QCheckBox* local, QCheckBox* email)>& make) {
    // The factory gets the tab's own two backup check boxes, so the panel can follow them. The
    // panel is appended at the end of the backup group.
    QWidget* panel = make(ui_->chkLocalBackup, ui_->chkEmailBackup);
    panel->setParent(ui_->grpBackup);
    ui_->layGrpBackup->addWidget(panel);
}

void FrmConfigurare::setCompanyPasswordPanel(
    const std::function<QWidget*(std::function<void()> end)>& make) {
    // The panel's "end" callback is endProgram. A password change therefore closes this window the
    // way a forced restart does, with programEnding_ set before done runs.
    QWidget* panel = make([this] { endProgram(); });
    panel->setParent(ui_->tabBackup);
    // indexOf gives the backup group's slot in the tab layout, and +1 puts the panel directly
    // under it.
    ui_->layBackup->insertWidget(ui_->layBackup->indexOf(ui_->grpBackup) + 1, panel);
}

void FrmConfigurare::openOn(Tab tab) {
    // The model loads only on the first opening. Later openings show whatever it still holds, so
    // edits from an earlier opening in the same run remain.
    if (!model_.loaded()) model_.load();
    refreshAll();
    showTab(tab);
}

// openOn must run first, because it loads the model that openSeriesOf then adjusts. refreshSeries
// repaints only the series tab with the chosen type.
void FrmConfigurare::openOnSeriesOf(const QString& seriesType) {
    openOn(Tab::Serii);
    model_.openSeriesOf(str(seriesType));
    refreshSeries();
    ui_->txtSerie->setFocus();
}

void FrmConfigurare::showTab(Tab tab) {
    model_.setTab(tab);
    // Blocks currentChanged, so the connected lambda does not call setTab and set the title a
    // second time.
    const QSignalBlocker blocker(ui_->tabConfigurare);
    ui_->tabConfigurare->setCurrentIndex(static_cast<int>(tab));
    setWindowTitle(ModelText::from(model_.title()));
}

void FrmConfigurare::done(int result) {
    // If Inchide returns false, the window stays open and nothing is repainted. Otherwise the
    // accounts and rates are repainted from the model as Inchide left it, and then the dialog
    // closes. programEnding_ tells Inchide whether this is a forced end.
    if (!model_.Inchide(programEnding_)) return;
    refreshAccounts();
    refreshVatRates();
    QDialog::done(result);
}

bool FrmConfigurare::eventFilter(QObject* watched, QEvent* event) {
    // Anything other than picLogo counts as the stamp. The lambda is only called after checking
    // that the object is one of the two labels.
    const auto kindOf = [this](QObject* object) {
        return object == ui_->picLogo ? CompanyPictures::Kind::Logo
                                      : CompanyPictures::Kind::Stampila;
    };
    // The filter is installed on exactly three kinds of object: the two picture labels, the lists
    // registered in rowDeletes_, and line edits. The last branch relies on this when it casts
    // anything else to QLineEdit.
    if (watched == ui_->picLogo || watched == ui_->picStampila) {
        // Any mouse button release acts. The left button imports a picture; right, middle and
        // others delete it.
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            pictureAction(kindOf(watched), mouse->button() == Qt::LeftButton);
            return true;
        }
        // Space, Return and Enter import and Delete removes, so the labels can be used without a
        // mouse. Other keys fall through to the base handler.
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
                pictureAction(kindOf(watched), true);
                return true;
            }
            if (key == Qt::Key_Delete) {
                pictureAction(kindOf(watched), false);
                return true;
            }
        }
    } else if (const auto found = rowDeletes_.find(watched); found != rowDeletes_.end()) {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
            found->second();
            return true;
        }
    } else if (event->type() == QEvent::FocusIn) {
        // Deferred: a click that gives the focus would otherwise undo the selection.
        QTimer::singleShot(0, static_cast<QLineEdit*>(watched), &QLineEdit::selectAll);
    }
    // Unconsumed events, including FocusIn, continue to the widget, so focus still moves normally.
    return QDialog::eventFilter(watched, event);
}

// The server boxes are refilled only from here. refreshSettings leaves them alone, so a server
// address typed but not saved survives other setting changes.
void FrmConfigurare::refreshAll() {
    refreshSupplier();
    refreshPictures();
    refreshAccounts();
    refreshSeries();
    refreshVatRates();
    refreshSettings();
    refreshServerFields();
}

// Supplier ------------------------------------------------------------------------------------

namespace {

// Built anew on each call. bindSupplier and refreshSupplier walk the same list, so the boxes that
// write to the model and the boxes that are repainted are the same set.
std::array<std::pair<Field, QLineEdit*>, SupplierModel::kFieldCount> supplierFields(
    Ui::FrmConfigurare& ui) {
    return {{{Field::FurnizorNume, ui.txtFurnizorNume},
             {Field::FurnizorSediu, ui.txtFurnizorSediu},
             {Field::FurnizorJudet, ui.txtFurnizorJudet},
             {Field::FurnizorCodFiscal, ui.txtFurnizorCodFiscal},
             {Field::FurnizorNrRegCom, ui.txtFurnizorNrRegCom},
             {Field::FurnizorCapitalSoc, ui.txtFurnizorCapitalSoc},
             {Field::FurnizorTelefon, ui.txtFurnizorTelefon},
             {Field::FurnizorEmail, ui.txtFurnizorEmail},
             {Field::FurnizorWeb, ui.txtFurnizorWeb},
             {Field::FurnizorPunctLucru, ui.txtFurnizorPunctLucru},
             {Field::FurnizorWatermark, ui.txtFurnizorWatermark}}};
}

}  // namespace

void FrmConfigurare::bindSupplier() {
    SupplierModel& supplier = model_.supplier();
    for (const auto& [field, edit] : supplierFields(*ui_)) {
        // The init-capture copies `field` because structured bindings cannot be captured directly
        // before C++20.
        connect(edit, &QLineEdit::textEdited, this, [this, field = field](const QString& text) {
            model_.supplier().setText(field, str(text));
            // Repainting after each keystroke shows the text as the model keeps it and recolours
            // the email box as it becomes valid or invalid.
            refreshSupplier();
        });
    }
    // Changing whether the company pays VAT triggers a full repaint, because the VAT-on-receipt
    // frame's enabled state is read from tvaLaIncasareEnabled().
    connect(ui_->optPlatitorTVADa, &QRadioButton::clicked, this, [this, &supplier] {
        supplier.setPlatitorTVA(true);
        refreshSupplier();
    });
    connect(ui_->optPlatitorTVANu, &QRadioButton::clicked, this, [this, &supplier] {
        supplier.setPlatitorTVA(false);
        refreshSupplier();
    });
    // These two choices change no other widget, so no repaint follows.
    connect(ui_->optTvaLaIncasareDa, &QRadioButton::clicked, this,
            [&supplier] { supplier.setTvaLaIncasare(true); });
    connect(ui_->optTvaLaIncasareNu, &QRadioButton::clicked, this,
            [&supplier] { supplier.setTvaLaIncasare(false); });
    // The button stays hidden until setAnafFill passes a non-null fill.
    ui_->cmdAnafFurnizor->hide();
    connect(ui_->cmdAnafFurnizor, &QPushButton::clicked, this, [this, &supplier] {
        if (!anaf_) return;
        {
            // The inner block destroys the BusyWindow before refreshSupplier runs, so it does not
            // cover the repaint.
            const BusyWindow busy(this);
            anaf_->Completeaza(supplier);
        }
        refreshSupplier();
    });
    connect(ui_->cmdSalvare, &QPushButton::clicked, this, [this, &supplier] {
        // Saving may ask for the accounts to be set up. In that case the dialog jumps to the
        // accounts tab. showTab sets the title before showAccountsForSetup runs, so the title is
        // read again afterwards.
        const SupplierModel::SaveOutcome outcome = supplier.Salvare();
        refreshSupplier();
        if (outcome.configureAccounts) {
            showTab(Tab::Conturi);
            model_.showAccountsForSetup();
            setWindowTitle(ModelText::from(model_.title()));
        }
    });
}

void FrmConfigurare::setAnafFill(AnafFill* fill) {
    anaf_ = fill;
    ui_->cmdAnafFurnizor->setVisible(fill != nullptr);
}

void FrmConfigurare::refreshSupplier() {
    const SupplierModel& supplier = model_.supplier();
    for (const auto& [field, edit] : supplierFields(*ui_)) {
        ModelText::show(edit, supplier.text(field));
    }
    // Only a non-empty address that fails emailLooksValid is shown in red. An empty box keeps its
    // normal style.
    ui_->txtFurnizorEmail->setStyleSheet(supplier.emailLooksValid() ||
                                                 supplier.text(Field::FurnizorEmail).empty()
                                             ? QString()
                                             : QStringLiteral("color: red"));
    ui_->optPlatitorTVADa->setChecked(supplier.platitorTVA());
    ui_->optPlatitorTVANu->setChecked(!supplier.platitorTVA());
    ui_->optTvaLaIncasareDa->setChecked(supplier.tvaLaIncasare());
    ui_->optTvaLaIncasareNu->setChecked(!supplier.tvaLaIncasare());
    ui_->fraTvaLaIncasare->setEnabled(supplier.tvaLaIncasareEnabled());
}

// import true calls Import and false calls Sterge. The pictures are repainted in both cases, so a
// cancelled import simply shows the old state.
void FrmConfigurare::pictureAction(CompanyPictures::Kind kind, bool import) {
    if (import) {
        pictures_.Import(kind);
    } else {
        pictures_.Sterge(kind);
    }
    refreshPictures();
}

void FrmConfigurare::refreshPictures() {
    for (const auto& [kind, label] :
         {std::pair{CompanyPictures::Kind::Logo, ui_->picLogo},
          std::pair{CompanyPictures::Kind::Stampila, ui_->picStampila}}) {
        // A picture is loaded only when the model gives a file and that file exists. A missing or
        // unreadable file leaves the pixmap null, which clears the label.
        const auto file = pictures_.fileOf(kind);
        QPixmap pixmap;
        if (file && pictures_.exists(kind)) pixmap.load(QString::fromStdString(file->string()));
        // The picture is scaled into the label's minimum size, keeping its proportions. For
        // example, 400×200 into 100×100 gives 100×50.
        label->setPixmap(pixmap.isNull() ? QPixmap()
                                         : pixmap.scaled(label->minimumSize(), Qt::KeepAspectRatio,
                                                         Qt::SmoothTransformation));
    }
}

// Accounts ------------------------------------------------------------------------------------

void FrmConfigurare::bindAccounts() {
    SupplierModel& supplier = model_.supplier();
    // IBAN and bank text go to the model without a repaint. They are read back when an account is
    // added.
    connect(ui_->txtIban, &QLineEdit::textEdited, this,
            [&supplier](const QString& text) { supplier.setIban(str(text)); });
    connect(ui_->txtBanca, &QLineEdit::textEdited, this,
            [&supplier](const QString& text) { supplier.setBanca(str(text)); });
    connect(ui_->cmdAdaugaCont, &QPushButton::clicked, this, [this, &supplier] {
        // A rejected account moves the focus to the box the model names. refreshAccounts then
        // shows what the model kept.
        const SupplierModel::Outcome outcome = supplier.AdaugaCont();
        if (outcome.focus == SupplierModel::Focus::Iban) ui_->txtIban->setFocus();
        if (outcome.focus == SupplierModel::Focus::Banca) ui_->txtBanca->setFocus();
        refreshAccounts();
    });
    bindList(
        ui_->ListViewConturi,
        [this, &supplier](std::size_t row) {
            supplier.selectAccount(row);
            // Only the marks change: the clicked item stays in place.
            QTreeWidget* list = ui_->ListViewConturi;
            // Rows map to accounts by index, so this relies on the list being in
            // supplier.accounts() order, as refreshAccounts builds it.
            for (int i = 0; i < list->topLevelItemCount(); ++i) {
                list->topLevelItem(i)->setText(
                    0, ModelText::from(
                           supplier.accounts()[static_cast<std::size_t>(i)].FurnizorContIbanActiv));
            }
        },
        [&supplier](std::size_t row) { return supplier.accountDeletable(row); },
        [this, &supplier](std::size_t row) {
            supplier.StergeCont(row);
            refreshAccounts();
        });
    // There are five extra-account boxes, found by name txtContFurnizorExtra1 to
    // txtContFurnizorExtra5. The block number given to the model is 1-based.
    for (int block = 1; block <= 5; ++block) {
        auto* edit = findChild<QLineEdit*>(QStringLiteral("txtContFurnizorExtra%1").arg(block));
        connect(edit, &QLineEdit::textEdited, this, [&supplier, block](const QString& text) {
            supplier.setExtraAccount(block, str(text));
        });
    }
}

void FrmConfigurare::refreshAccounts() {
    const SupplierModel& supplier = model_.supplier();
    ModelText::show(ui_->txtIban, supplier.iban());
    ModelText::show(ui_->txtBanca, supplier.banca());
    // clear() deletes every item along with any row's Sterge button, so a button never outlives
    // its row.
    ui_->ListViewConturi->clear();
    for (const SupplierAccountRow& row : supplier.accounts()) {
        // The tree takes ownership of each new item. The fourth, empty column is the slot for the
        // row's Sterge button.
        new QTreeWidgetItem(ui_->ListViewConturi, {ModelText::from(row.FurnizorContIbanActiv),
                                                   ModelText::from(row.FurnizorIban),
                                                   ModelText::from(row.FurnizorBanca), QString()});
    }
    // Whole IBANs and bank names; the last column keeps the row's button.
    for (int column = 0; column < 3; ++column) ui_->ListViewConturi->resizeColumnToContents(column);
    for (int block = 1; block <= 5; ++block) {
        auto* edit = findChild<QLineEdit*>(QStringLiteral("txtContFurnizorExtra%1").arg(block));
        ModelText::show(edit, supplier.extraAccount(block));
    }
}

// The callbacks are copied into the lambdas and into rowDeletes_, keyed by the list. Binding the
// same list twice would replace its Delete handler but add a second pair of click connections.
void FrmConfigurare::bindList(QTreeWidget* list, const std::function<void(std::size_t)>& chosen,
                              const std::function<bool(std::size_t)>& deletable,
                              const std::function<void(std::size_t)>& remove) {
    list->installEventFilter(this);
    const auto choose = [this, list, chosen, deletable, remove](QTreeWidgetItem* item) {
        // An item that is not top-level gives -1 and is ignored.
        const int index = list->indexOfTopLevelItem(item);
        if (index < 0) return;
        const auto row = static_cast<std::size_t>(index);
        chosen(row);
        // chosen runs first, so the model's selection is already updated when the button for that
        // row appears.
        showRowButton(list, index, deletable(row), [remove, row] { remove(row); });
    };
    connect(list, &QTreeWidget::itemClicked, this, choose);
    // Enter on the current row does what a click does.
    connect(list, &QTreeWidget::itemActivated, this, choose);
    // The Delete key stands for the row's "Sterge" button.
    rowDeletes_[list] = [list, deletable, remove] {
        // With no current item the index is -1 and nothing happens. Delete acts only on rows the
        // model calls deletable, just as the button does.
        const int index = list->indexOfTopLevelItem(list->currentItem());
        if (index >= 0 && deletable(static_cast<std::size_t>(index))) {
            remove(static_cast<std::size_t>(index));
        }
    };
}

void FrmConfigurare::showRowButton(QTreeWidget* list, int row, bool shown,
                                   const std::function<void()>& action) {
    // Every row's widget in the last column is removed first, so at most one Sterge button exists
    // in a list.
    const int column = list->columnCount() - 1;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        list->removeItemWidget(list->topLevelItem(i), column);
    }
    // A row that is not deletable, or out of range, just leaves the list without a button.
    if (!shown || row < 0 || row >= list->topLevelItemCount()) return;
    // The button has no parent until setItemWidget hands it to the tree, which then owns it.
    auto* button = new QPushButton(QStringLiteral("Sterge"));
    button->setObjectName(QStringLiteral("cmdSterge"));
    // Without this, the focused button could become the dialog's default and take Enter presses
    // meant for the list.
    button->setAutoDefault(false);
    // Queued: the action refills the list, which deletes this very button.
    connect(button, &QPushButton::clicked, this,
            [this, action] { QTimer::singleShot(0, this, action); });
    list->setItemWidget(list->topLevelItem(row), column, button);
}

// Series --------------------------------------------------------------------------------------

void FrmConfigurare::bindSeries() {
    // Columns 0 (ID) and 4 (current number) are filled by refreshSeries but kept hidden.
    ui_->ListViewSerii->setColumnHidden(0, true);
    ui_->ListViewSerii->setColumnHidden(4, true);
    SeriesAdminModel& series = model_.series();
    connect(ui_->cboTipDocument, &QComboBox::activated, this, [this, &series](int index) {
        // A negative index sets an empty type.
        series.setTip(index < 0 ? std::string() : str(ui_->cboTipDocument->itemText(index)));
        refreshSeries();
        ui_->txtSerie->setFocus();
    });
    connect(ui_->txtSerie, &QLineEdit::textEdited, this, [this, &series](const QString& text) {
        series.setSerie(str(text));
        // The box is rewritten with the model's value, so characters the model refuses disappear
        // as they are typed.
        ModelText::show(ui_->txtSerie, series.serie());
    });
    connect(ui_->txtPrimulNumar, &QLineEdit::textEdited, this,
            [this, &series](const QString& text) {
                series.setPrimulNumar(str(text));
                ModelText::show(ui_->txtPrimulNumar, series.primulNumar());
            });
    connect(ui_->cmdAdaugaSerie, &QPushButton::clicked, this, [this, &series] {
        const SeriesAdminModel::Outcome outcome = series.Adauga();
        refreshSeries();
        // After a refused add, the focus goes to the field the model points at. None leaves the
        // focus where it is.
        switch (outcome.focus) {
            case SeriesAdminModel::Focus::Tip:
                ui_->cboTipDocument->setFocus();
                break;
            case SeriesAdminModel::Focus::Serie:
                ui_->txtSerie->setFocus();
                break;
            case SeriesAdminModel::Focus::PrimulNumar:
                ui_->txtPrimulNumar->setFocus();
                break;
            case SeriesAdminModel::Focus::None:
                break;
        }
    });
    bindList(
        ui_->ListViewSerii, [](std::size_t) {},
        [&series](std::size_t row) { return series.deletable(row); },
        [this, &series](std::size_t row) {
            series.Sterge(row);
            refreshSeries();
        });
}

void FrmConfigurare::refreshSeries() {
    const SeriesAdminModel& series = model_.series();
    {
        const QSignalBlocker blocker(ui_->cboTipDocument);
        // The combo is rebuilt from kTypes on every refresh with its signals blocked. findText
        // gives -1 for an empty or unknown type, which leaves no selection.
        ui_->cboTipDocument->clear();
        for (const std::string_view type : SeriesAdminModel::kTypes) {
            ui_->cboTipDocument->addItem(ModelText::from(type));
        }
        ui_->cboTipDocument->setCurrentIndex(
            ui_->cboTipDocument->findText(ModelText::from(series.tip())));
    }
    ModelText::show(ui_->txtSerie, series.serie());
    ModelText::show(ui_->txtPrimulNumar, series.primulNumar());
    ui_->ListViewSerii->clear();
    for (const DocumentSeriesRow& row : series.rows()) {
        // Column order: ID, type, series, first number, current number, and an empty column for
        // the button.
        new QTreeWidgetItem(ui_->ListViewSerii,
                            {QString::number(row.ID), ModelText::from(row.FurnizorTipDocument),
                             ModelText::from(row.FurnizorSerieDocument),
                             QString::number(row.FurnizorPrimulNrDocument),
                             QString::number(row.FurnizorNrCurentDocument), QString()});
    }
}

// VAT rates -----------------------------------------------------------------------------------

void FrmConfigurare::bindVatRates() {
    // Column 2, the default flag, is filled but hidden.
    ui_->ListViewCoteTVA->setColumnHidden(2, true);
    VatRatesModel& rates = model_.vatRates();
    connect(ui_->txtDenumireCotaTVA, &QLineEdit::textEdited, this,
            [&rates](const QString& text) { rates.setDenumire(str(text)); });
    connect(ui_->txtValoareCotaTVA, &QLineEdit::textEdited, this,
            [this, &rates](const QString& text) {
                rates.setValoare(str(text));
                // The value box is rewritten from the model after each keystroke, as with the
                // series number boxes.
                ModelText::show(ui_->txtValoareCotaTVA, rates.valoare());
            });
    connect(ui_->cmdAdaugaCotaTVA, &QPushButton::clicked, this, [this, &rates] {
        const VatRatesModel::Outcome outcome = rates.Adauga();
        // After a refused add, the focus goes to the missing name or value.
        if (outcome.focus == VatRatesModel::Focus::Denumire) ui_->txtDenumireCotaTVA->setFocus();
        if (outcome.focus == VatRatesModel::Focus::Valoare) ui_->txtValoareCotaTVA->setFocus();
        refreshVatRates();
    });
    bindList(
        ui_->ListViewCoteTVA, [](std::size_t) {},
        [&rates](std::size_t row) { return rates.deletable(row); },
        [this, &rates](std::size_t row) {
            rates.Sterge(row);
            refreshVatRates();
        });
}

void FrmConfigurare::refreshVatRates() {
    const VatRatesModel& rates = model_.vatRates();
    ModelText::show(ui_->txtDenumireCotaTVA, rates.denumire());
    ModelText::show(ui_->txtValoareCotaTVA, rates.valoare());
    ui_->ListViewCoteTVA->clear();
    for (const VatRateRow& row : rates.rows()) {
        new QTreeWidgetItem(ui_->ListViewCoteTVA, {ModelText::from(row.DenumireCotaTVA),
                                                   QString::number(row.ValoareCotaTVA),
                                                   ModelText::from(row.CotaTVADefault), QString()});
    }
}

// Settings ------------------------------------------------------------------------------------

void FrmConfigurare::bindSettings() {
    ProgramSettingsModel& settings = model_.settings();
    // The fixed choices are added once, here. refreshSettings only selects among them by text.
    for (QComboBox* combo : {ui_->cboZecimaleValori, ui_->cboZecimaleCantitati}) {
        for (const std::string_view pattern : ProgramSettingsModel::kDecimalPatterns) {
            combo->addItem(ModelText::from(pattern));
        }
    }
    for (QComboBox* combo : {ui_->cboStringNume1, ui_->cboStringNume2, ui_->cboStringNume3}) {
        for (const std::string_view part : ProgramSettingsModel::kFileNameParts) {
            combo->addItem(ModelText::from(part));
        }
    }
    connect(ui_->cboZecimaleValori, &QComboBox::textActivated, this,
            [&settings](const QString& text) { settings.setZecimaleValori(str(text)); });
    connect(ui_->cboZecimaleCantitati, &QComboBox::textActivated, this,
            [&settings](const QString& text) { settings.setZecimaleCantitati(str(text)); });
    connect(ui_->optCursIeri, &QRadioButton::clicked, this,
            [&settings] { settings.setCursAzi(false); });
    connect(ui_->optCursAzi, &QRadioButton::clicked, this,
            [&settings] { settings.setCursAzi(true); });
    connect(ui_->txtProcentCurs, &QLineEdit::textEdited, this,
            [this, &settings](const QString& text) {
                settings.setProcent(str(text));
                ModelText::show(ui_->txtProcentCurs, settings.values().ProcentAdaugatLaCurs);
            });
    connect(ui_->optDoc2Color, &QRadioButton::clicked, this,
            [&settings] { settings.setDoc2Negru(false); });
    connect(ui_->optDocNegru, &QRadioButton::clicked, this,
            [&settings] { settings.setDoc2Negru(true); });
    connect(ui_->optChit3Color, &QRadioButton::clicked, this,
            [&settings] { settings.setChit3Negru(false); });
    connect(ui_->optChitNegru, &QRadioButton::clicked, this,
            [&settings] { settings.setChit3Negru(true); });
    // The same two boxes are handed to the backup panel, which may connect to them as well.
    connect(ui_->chkLocalBackup, &QCheckBox::clicked, this,
            [&settings](bool ticked) { settings.setLocalBackup(ticked); });
    connect(ui_->chkEmailBackup, &QCheckBox::clicked, this,
            [&settings](bool ticked) { settings.setEmailBackup(ticked); });
    // Unlike the neighbouring boxes, this choice is followed by a full settings repaint, so
    // whatever the model derives from it shows at once.
    connect(ui_->chkSaveFirst, &QCheckBox::clicked, this, [this, &settings](bool ticked) {
        settings.setSaveFirst(ticked);
        refreshSettings();
    });
    const std::array parts{ui_->cboStringNume1, ui_->cboStringNume2, ui_->cboStringNume3};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // Each combo captures its own index i, so part 0, 1 and 2 go to the matching file-name
        // position.
        connect(parts[i], &QComboBox::textActivated, this,
                [&settings, i](const QString& text) { settings.setFileNamePart(i, str(text)); });
    }
    const std::array schemes{ui_->cmdSchemaGrafic, ui_->cmdSchemaRosu, ui_->cmdSchemaGri,
                             ui_->cmdSchemaAlbastru};
    for (std::size_t i = 0; i < schemes.size(); ++i) {
        // The button order here must match kSchemeCaptions, since button i picks caption i.
        connect(schemes[i], &QPushButton::clicked, this, [&settings, i] {
            settings.chooseScheme(ProgramSettingsModel::kSchemeCaptions[i]);
        });
    }
    connect(ui_->cmdSchemaAlege, &QPushButton::clicked, this,
            [&settings] { settings.chooseCustomScheme(); });
    // Each database-mode choice returns a Network result. networkChoice repaints and ends the
    // program when that result is Restart.
    connect(ui_->optNetwork, &QRadioButton::clicked, this,
            [this, &settings] { networkChoice(settings.selectNetwork()); });
    connect(ui_->optLocal, &QRadioButton::clicked, this,
            [this, &settings] { networkChoice(settings.selectLocal()); });
    connect(ui_->cmdBrowse, &QPushButton::clicked, this,
            [this, &settings] { networkChoice(settings.Browse()); });
    connect(ui_->optServer, &QRadioButton::clicked, this,
            [this, &settings] { networkChoice(settings.selectServer()); });

    // Only the offered modes are listed here. refreshServerFields adds a stored mode that is not
    // in this list.
    for (const std::string_view mode : ServerAddress::kOfferedSslModes) {
        ui_->cboServerSsl->addItem(ModelText::from(mode));
    }
    ui_->cmdServerCertificat->setToolTip(QStringLiteral("Alege certificatul radacina"));
    connect(ui_->cboServerSsl, &QComboBox::currentTextChanged, this,
            [this] { showCertificateBox(); });
    connect(ui_->cmdServerCertificat, &QPushButton::clicked, this, [this, &settings] {
        // Only a chosen certificate replaces the path; a cancelled choice keeps the typed text.
        if (const auto chosen = settings.server().chooseRootCertificate()) {
            ui_->txtServerCertificat->setText(ModelText::from(*chosen));
        }
    });
    // The check uses the boxes as typed, not the saved settings.
    BusyWindow::onClick(ui_->cmdVerificaLegatura,
                        [this, &settings] { settings.server().check(serverFields()); });
    // A refused address keeps the boxes as typed, for the user to correct.
    BusyWindow::onClick(ui_->cmdSalveazaServer, [this, &settings] {
        // Only a Restart result ends the program. Any other result keeps the window open.
        if (settings.saveServer(serverFields()) == ProgramSettingsModel::Network::Restart) {
            endProgram();
        }
    });
}

void FrmConfigurare::refreshServerFields() {
    const ServerSettingsModel::Fields& fields = model_.settings().server().fields();
    ui_->txtServerHost->setText(ModelText::from(fields.host));
    ui_->txtServerPort->setText(ModelText::from(fields.port));
    ui_->txtServerBaza->setText(ModelText::from(fields.database));
    ui_->txtServerUtilizator->setText(ModelText::from(fields.user));
    const QString mode = ModelText::from(ServerSettingsModel::shownSslMode(fields));
    // A stored mode missing from the list is added first, so setCurrentText can show it rather
    // than leave the old choice.
    if (ui_->cboServerSsl->findText(mode) < 0) ui_->cboServerSsl->addItem(mode);
    ui_->cboServerSsl->setCurrentText(mode);
    ui_->txtServerCertificat->setText(ModelText::from(fields.sslRootCert));
    showCertificateBox();
}

// Reads every server box as currently typed; nothing here comes from the model.
ServerSettingsModel::Fields FrmConfigurare::serverFields() const {
    return {.host = str(ui_->txtServerHost->text()),
            .port = str(ui_->txtServerPort->text()),
            .database = str(ui_->txtServerBaza->text()),
            .user = str(ui_->txtServerUtilizator->text()),
            .sslMode = str(ui_->cboServerSsl->currentText()),
            .sslRootCert = str(ui_->txtServerCertificat->text())};
}

void FrmConfigurare::showCertificateBox() {
    // The three certificate widgets are enabled together, whenever the shown mode asks for a
    // certificate.
    const bool asked = ServerSettingsModel::certificateAsked(str(ui_->cboServerSsl->currentText()));
    ui_->lblServerCertificat->setEnabled(asked);
    ui_->txtServerCertificat->setEnabled(asked);
    ui_->cmdServerCertificat->setEnabled(asked);
}

// The settings are repainted first, so the new choice shows even when the program is about to end.
void FrmConfigurare::networkChoice(ProgramSettingsModel::Network result) {
    refreshSettings();
    if (result != ProgramSettingsModel::Network::Restart) return;
    endProgram();
}

// The flag is set before accept, because accept runs done, which passes it to Inchide. The signal
// goes out before the window closes.
void FrmConfigurare::endProgram() {
    programEnding_ = true;
    emit programMustEnd();
    accept();
}

void FrmConfigurare::refreshSettings() {
    const ProgramSettingsModel& settings = model_.settings();
    const ProgramSetariRow& values = settings.values();
    ui_->cboZecimaleValori->setCurrentIndex(
        ui_->cboZecimaleValori->findText(ModelText::from(values.FormatareZecimale_Valori)));
    ui_->cboZecimaleCantitati->setCurrentIndex(
        ui_->cboZecimaleCantitati->findText(ModelText::from(values.FormatareZecimale_Cantitate)));
    // Neither exchange-rate option is selected while the column is NULL.
    ui_->optCursIeri->setAutoExclusive(false);
    ui_->optCursAzi->setAutoExclusive(false);
    ui_->optCursIeri->setChecked(values.OptionCursValutarIeriAzi == false);
    ui_->optCursAzi->setChecked(values.OptionCursValutarIeriAzi == true);
    // Exclusivity is turned back on only after both buttons are set. A NULL value therefore leaves
    // both unchecked, while clicks still switch between the two.
    ui_->optCursIeri->setAutoExclusive(true);
    ui_->optCursAzi->setAutoExclusive(true);
    ModelText::show(ui_->txtProcentCurs, values.ProcentAdaugatLaCurs);
    // Comparing with != true means a NULL or false value shows the colour option.
    ui_->optDoc2Color->setChecked(values.OptionDoc2Color != true);
    ui_->optDocNegru->setChecked(values.OptionDoc2Color == true);
    ui_->optChit3Color->setChecked(values.OptionChit3Color != true);
    ui_->optChitNegru->setChecked(values.OptionChit3Color == true);
    // The boxes are ticked only when the stored value equals true.
    ui_->chkLocalBackup->setChecked(values.CheckLocalBackup == true);
    ui_->chkEmailBackup->setChecked(values.CheckEmailBackup == true);
    ui_->chkSaveFirst->setChecked(settings.saveFirst());
    ui_->grpStringNumeFisier->setVisible(settings.fileNameFrameShown());
    const std::array parts{ui_->cboStringNume1, ui_->cboStringNume2, ui_->cboStringNume3};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // findText gives -1 for a part that is not listed, which leaves that combo empty.
        parts[i]->setCurrentIndex(parts[i]->findText(ModelText::from(settings.fileNameParts()[i])));
    }
    ui_->fraDbConnect->setVisible(settings.networkFrameShown());
    ui_->optServer->setChecked(settings.serverSelected());
    ui_->optNetwork->setChecked(settings.networkSelected());
    // Local is selected when neither network nor server is.
    ui_->optLocal->setChecked(!settings.networkSelected() && !settings.serverSelected());
    ui_->fraServer->setVisible(settings.serverSelected());
    ui_->txtNetworkPath->setText(ModelText::from(settings.networkPath()));
    ui_->txtNetworkPath->setEnabled(settings.networkSelected());
    // The path can only be set through Browse; the box just displays it.
    ui_->txtNetworkPath->setReadOnly(true);
    ui_->cmdBrowse->setEnabled(settings.networkSelected());
}

}  // namespace quorint
