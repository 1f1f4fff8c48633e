/*
 * Drives the reports dialog. The tab bar, radio buttons, combos, search boxes and date pickers
 * feed RapoarteModel setters, and after each change the matching ListViewModel is read again and
 * reshaped into its tree view. Each control handler passes through changeDocuments,
 * changeCollections, applyPeriod or applyCollectionPeriod, which skip the model while resetting_
 * is set, so showTab can bring the controls back to their defaults without every signal refreshing
 * a list. Two ChosenRow objects follow the chosen row of each list. Their handlers place the
 * action buttons level with that row, and those buttons act on the row through the model.
 */
#include "ui/reports/FrmRapoarte.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QStyle>
#include <QTimer>
#include <algorithm>

#include "core/documents/DocumentStore.h"
#include "ui/platform/ActionIcons.h"
#include "ui/platform/ChosenRow.h"
#include "ui/platform/RomanianCalendar.h"
#include "ui/platform/UiDates.h"
#include "ui/reports/ListViewModel.h"
#include "ui_FrmRapoarte.h"

namespace quorint {

namespace {

// The icon buttons beside a chosen row: their width, and the distance from one to the next.
constexpr int kIconButtonWidth = 28;
// The step is 2 pixels wider than a button, so the icons sit at 0, 30 and 60 with a 2-pixel gap
// between them.
constexpr int kIconButtonStep = 30;

// Busy pointer while a list is read or written, back to normal on every way out.
class BusyPointer {
  public:
    // The pointer is restored in the destructor, so a return or an exception in the guarded block
    // still ends the busy state.
    BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

}  // namespace

FrmRapoarte::FrmRapoarte(RapoarteModel& model, MailOpener sendMail, QWidget* parent)
    : QDialog(parent),
      ui_(std::make_unique<Ui::FrmRapoarte>()),
      model_(model),
      sendMail_(std::move(sendMail)) {
    ui_->setupUi(this);
    RomanianCalendar::apply(*this);
    // Tabs, combos and icons are filled before bind(). The combos' first currentIndexChanged
    // signals therefore reach no handler and set nothing in the model.
    for (const char* caption : RapoarteModel::kCaptions) ui_->SSTab1->addTab(caption);
    for (const char* currency : RapoarteModel::kCurrencies) {
        ui_->cboMoneda->addItem(currency);
        ui_->cboMoneda_2->addItem(currency);
    }
    for (const char* kind : RapoarteModel::kCollectionKinds) ui_->cboTipIncasare->addItem(kind);
    for (QToolButton* pdf : {ui_->cmdPDF, ui_->cmdPDF_2}) pdf->setIcon(ActionIcons::pdf(*style()));
    for (QToolButton* mail : {ui_->cmdEmail, ui_->cmdEmail_2}) {
        mail->setIcon(ActionIcons::mail(*style()));
    }
    for (QToolButton* cancel : {ui_->cmdAnulare, ui_->cmdAnulare_2}) {
        cancel->setIcon(ActionIcons::cancel(*style()));
    }
    for (QToolButton* button : {ui_->cmdPDF, ui_->cmdPDF_2, ui_->cmdEmail, ui_->cmdEmail_2}) {
        button->setAccessibleName(button->toolTip().simplified());
    }

    // The strip beside the list holds the three icon buttons and, after them, the text buttons
    // (e-Factura, SPV, recurring) under each other.
    ui_->fraActiuni->setFixedWidth(
        3 * kIconButtonStep +
        std::max({ui_->cmdEfactura->sizeHint().width(), ui_->cmdSpv->sizeHint().width(),
                  ui_->cmdRecurenta->sizeHint().width()}));
    for (const char* state : RapoarteModel::kSpvStates) ui_->cboSpv->addItem(state);

    // Both view models are parented to the dialog. The ChosenRow lambdas below capture them by
    // reference and rely on them living as long as the dialog does.
    documents_ = new ListViewModel(model_.documents(), this);
    collections_ = new ListViewModel(model_.collections(), this);
    ui_->ListView1->setModel(documents_);
    ui_->ListView2->setModel(collections_);
    ui_->ListView1->installEventFilter(this);
    ui_->ListView2->installEventFilter(this);
    const auto choice = [](QTreeView& view, ListViewModel& rows) {
        return new ChosenRow(
            view, [&rows](int row) { return rows.idAt(row); },
            [&rows](std::int64_t id) { return rows.rowOf(id); },
            [&rows] { return rows.firstShownColumn(); });
    };
    documentChoice_ = choice(*ui_->ListView1, *documents_);
    collectionChoice_ = choice(*ui_->ListView2, *collections_);

    const auto [first, last] = model_.currentMonth();
    // The pickers start on the model's current month, given as ISO text. They are set before
    // bind(), so these changes reach no applyPeriod.
    for (QDateEdit* from : {ui_->dtpEmiseDela, ui_->dtpScadentaDela, ui_->dtpIncasariDela}) {
        from->setDate(UiDates::fromIso(first));
    }
    for (QDateEdit* to : {ui_->dtpEmisePanaLa, ui_->dtpScadentaPanaLa, ui_->dtpIncasariPanaLa}) {
        to->setDate(UiDates::fromIso(last));
    }
    bind();
    // Form_Load runs after every connection is made. showTab then resets the filter controls and
    // reads both lists.
    model_.Form_Load();
    showTab(RapoarteModel::Tab::Facturi);
}

FrmRapoarte::~FrmRapoarte() = default;

void FrmRapoarte::bind() {
    connect(ui_->SSTab1, &QTabBar::currentChanged, this, [this](int index) {
        // showTab sets the tab index under a QSignalBlocker, so this guard only matters for
        // changes made during resetFilterControls.
        if (resetting_) return;
        const BusyPointer busy;
        model_.SSTab1_Click(static_cast<RapoarteModel::Tab>(index));
        // The shown tab is taken from the model after the click, not from the index, so the model
        // has the last word on which tab is current.
        showTab(model_.tab());
    });
    using Kind = RapoarteModel::InvoiceKind;
    using Paid = ListFilter::Paid;
    using Cancelled = ListFilter::Cancelled;
    const std::pair<QRadioButton*, Kind> kinds[] = {{ui_->optTipToate, Kind::Toate},
                                                    {ui_->optFacturiNormale, Kind::Normale},
                                                    {ui_->optFacturiStorno, Kind::Storno}};
    for (const auto& [option, kind] : kinds) {
        connect(option, &QRadioButton::toggled, this, [this, kind = kind](bool on) {
            if (!on) return;
            changeDocuments([this, kind] {
                model_.setInvoiceKind(kind);
                const bool paid = model_.paidChoicesEnabled();
                // The "all" paid option is checked with its signals blocked, so its toggled
                // handler does not start a second model change and reread inside this one. The
                // other two paid options are disabled while the model offers no paid choices.
                if (!paid) {
                    const QSignalBlocker blocker(ui_->optAchitateToate);
                    ui_->optAchitateToate->setChecked(true);
                }
                ui_->optAchitateIntegral->setEnabled(paid);
                ui_->optCuRestDePlata->setEnabled(paid);
            });
        });
    }
    const std::pair<QRadioButton*, Paid> paid[] = {
        {ui_->optAchitateToate, Paid::Toate},
        {ui_->optAchitateIntegral, Paid::AchitateIntegral},
        {ui_->optCuRestDePlata, Paid::CuRestDePlata}};
    for (const auto& [option, state] : paid) {
        connect(option, &QRadioButton::toggled, this, [this, state = state](bool on) {
            // Only the option turning on acts. The one turning off also emits toggled, and acting
            // on both would refresh the list twice.
            if (on) changeDocuments([this, state] { model_.setPaid(state); });
        });
    }
    const std::pair<QRadioButton*, Cancelled> cancelled[] = {
        {ui_->optAnulateToate, Cancelled::Toate},
        {ui_->optAnulate, Cancelled::Anulate},
        {ui_->optNeanulate, Cancelled::Neanulate}};
    for (const auto& [option, state] : cancelled) {
        connect(option, &QRadioButton::toggled, this, [this, state = state](bool on) {
            if (on) changeDocuments([this, state] { model_.setCancelled(state); });
        });
    }
    const std::pair<QRadioButton*, Cancelled> cancelledCollections[] = {
        {ui_->optAnulateToate_2, Cancelled::Toate},
        {ui_->optAnulate_2, Cancelled::Anulate},
        {ui_->optNeanulate_2, Cancelled::Neanulate}};
    for (const auto& [option, state] : cancelledCollections) {
        connect(option, &QRadioButton::toggled, this, [this, state = state](bool on) {
            if (on) changeCollections([this, state] { model_.setCollectionCancelled(state); });
        });
    }
    // A combo with no current item reports -1. This maps it to choice 0 instead of passing a
    // negative number cast to size_t.
    const auto choice = [](int index) { return static_cast<std::size_t>(std::max(index, 0)); };
    connect(ui_->cboMoneda, &QComboBox::currentIndexChanged, this, [this, choice](int index) {
        changeDocuments([this, choice, index] { model_.setCurrency(choice(index)); });
    });
    connect(ui_->cboMoneda_2, &QComboBox::currentIndexChanged, this, [this, choice](int index) {
        changeCollections([this, choice, index] { model_.setCollectionCurrency(choice(index)); });
    });
    connect(ui_->cboTipIncasare, &QComboBox::currentIndexChanged, this, [this, choice](int index) {
        changeCollections([this, choice, index] { model_.setCollectionKind(choice(index)); });
    });
    connect(ui_->cboSpv, &QComboBox::currentIndexChanged, this, [this, choice](int index) {
        changeDocuments([this, choice, index] { model_.setSpv(choice(index)); });
    });
    connect(ui_->txtCautare, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Capturing text by reference works because changeDocuments calls the change at once,
        // while the signal's argument is still alive.
        changeDocuments([this, &text] { model_.setSearch(text.toStdString()); });
    });
    connect(ui_->txtCautare_2, &QLineEdit::textChanged, this, [this](const QString& text) {
        changeCollections([this, &text] { model_.setCollectionSearch(text.toStdString()); });
    });
    // The two period boxes exclude each other; each enables its own pickers.
    connect(ui_->chkEmisePerioada, &QCheckBox::toggled, this, [this](bool on) {
        if (on) {
            // The other box is unticked with its signals blocked, so its handler does not run
            // applyPeriod a second time. The single call below sees both boxes as they now stand.
            const QSignalBlocker blocker(ui_->chkScadentaPerioada);
            ui_->chkScadentaPerioada->setChecked(false);
        }
        applyPeriod();
    });
    connect(ui_->chkScadentaPerioada, &QCheckBox::toggled, this, [this](bool on) {
        if (on) {
            const QSignalBlocker blocker(ui_->chkEmisePerioada);
            ui_->chkEmisePerioada->setChecked(false);
        }
        applyPeriod();
    });
    for (QDateEdit* picker :
         {ui_->dtpEmiseDela, ui_->dtpEmisePanaLa, ui_->dtpScadentaDela, ui_->dtpScadentaPanaLa}) {
        connect(picker, &QDateEdit::dateChanged, this, [this] { applyPeriod(); });
    }
    connect(ui_->chkIncasariPerioada, &QCheckBox::toggled, this,
            [this] { applyCollectionPeriod(); });
    for (QDateEdit* picker : {ui_->dtpIncasariDela, ui_->dtpIncasariPanaLa}) {
        connect(picker, &QDateEdit::dateChanged, this, [this] { applyCollectionPeriod(); });
    }

    // A row chosen by a click or the keyboard gets its buttons; a refresh keeps them beside it
    // or puts them away with it.
    connect(documentChoice_, &ChosenRow::changed, this, &FrmRapoarte::onDocumentChosen);
    connect(collectionChoice_, &ChosenRow::changed, this, &FrmRapoarte::onCollectionChosen);
    connect(ui_->ListView1, &QTreeView::doubleClicked, this, [this] { pdfOfChosen(true); });
    connect(ui_->ListView2, &QTreeView::doubleClicked, this, [this] { pdfOfChosen(true); });
    connect(ui_->cmdPDF, &QToolButton::clicked, this, [this] { pdfOfChosen(false); });
    connect(ui_->cmdPDF_2, &QToolButton::clicked, this, [this] { pdfOfChosen(false); });
    connect(ui_->cmdEmail, &QToolButton::clicked, this, [this] {
        // cmdEmail_Click may prepare nothing. mail() then opens no send dialog.
        if (const ListModel::Row* row = chosenDocument()) mail(model_.cmdEmail_Click(*row));
    });
    connect(ui_->cmdEmail_2, &QToolButton::clicked, this, [this] {
        if (const ListModel::Row* row = chosenCollection()) mail(model_.cmdEmail_2_Click(*row));
    });
    connect(ui_->cmdEfactura, &QToolButton::clicked, this, [this] {
        if (const ListModel::Row* row = chosenDocument()) model_.cmdEfactura_Click(*row);
    });
    connect(ui_->cmdSpv, &QToolButton::clicked, this, [this] {
        const ListModel::Row* row = chosenDocument();
        if (row == nullptr) return;
        // The row is copied, so the model gets a value of its own rather than a pointer into the
        // shown list, which rereadDocuments then refills.
        const ListModel::Row chosen = *row;
        {
            const BusyPointer busy;
            model_.cmdSpv_Click(chosen);
        }
        // The busy pointer is restored before the list is read again. Compare the cancel buttons
        // below, which keep it through their rereads.
        rereadDocuments();
    });
    connect(ui_->cmdSpvNetrimise, &QPushButton::clicked, this, [this] {
        {
            const BusyPointer busy;
            model_.cmdSpvNetrimise_Click();
        }
        rereadDocuments();
    });
    connect(ui_->cmdRecurenta, &QToolButton::clicked, this, [this] {
        // The button does nothing when no opener was given, even for a chosen invoice.
        if (const ListModel::Row* row = chosenDocument(); row != nullptr && openRecurring_) {
            openRecurring_(row->id);
        }
    });
    connect(ui_->cmdAnulare, &QToolButton::clicked, this, [this] {
        const ListModel::Row* row = chosenDocument();
        if (row == nullptr) return;
        const ListModel::Row chosen = *row;
        const BusyPointer busy;
        // The list is read again only when the model reports that the cancel or restore took
        // effect.
        if (model_.cmdAnulare_Click(chosen)) rereadDocuments();
    });
    connect(ui_->cmdAnulare_2, &QToolButton::clicked, this, [this] {
        const ListModel::Row* row = chosenCollection();
        if (row == nullptr) return;
        const ListModel::Row chosen = *row;
        const BusyPointer busy;
        if (model_.cmdAnulare_2_Click(chosen)) rereadCollections();
    });
    connect(ui_->cmdExport_Listview1, &QPushButton::clicked, this, [this] { exportList(false); });
    connect(ui_->cmdExport_Listview2, &QPushButton::clicked, this, [this] { exportList(true); });
}

void FrmRapoarte::changeDocuments(const std::function<void()>& change) {
    // During resetFilterControls each control change stops here, so resetting many controls reads
    // no list.
    if (resetting_) return;
    const BusyPointer busy;
    change();
    rereadDocuments();
}

void FrmRapoarte::changeCollections(const std::function<void()>& change) {
    if (resetting_) return;
    const BusyPointer busy;
    change();
    rereadCollections();
}

void FrmRapoarte::showTab(RapoarteModel::Tab tab) {
    // The controls are reset before the tab changes. The Incasari search box is cleared only when
    // the model's tab is already Incasari.
    resetFilterControls();
    {
        const QSignalBlocker blocker(ui_->SSTab1);
        ui_->SSTab1->setCurrentIndex(static_cast<int>(tab));
    }
    setWindowTitle(model_.caption());
    const bool invoices = tab == RapoarteModel::Tab::Facturi;
    ui_->fraTipFactura->setVisible(invoices);
    ui_->fraAchitate->setVisible(invoices);
    ui_->fraSpv->setVisible(invoices);
    ui_->cmdSpvNetrimise->setVisible(invoices);
    // The button's enabled state comes from the model's service on each tab change. showEvent sets
    // it again when the window opens.
    ui_->cmdSpvNetrimise->setEnabled(model_.spvOffered());
    if (tab == RapoarteModel::Tab::Incasari) {
        ui_->stkListe->setCurrentWidget(ui_->pagIncasari);
        // The focus is set only when the window is showing. Calls made before exec, as in
        // openFromMenu, leave the focus alone.
        if (isVisible()) ui_->txtCautare_2->setFocus();
    } else {
        ui_->stkListe->setCurrentWidget(ui_->pagDocumente);
    }
    rereadDocuments();
    rereadCollections();
}

void FrmRapoarte::resetFilterControls() {
    // Every setChecked and setCurrentIndex below still emits its signal. The handlers see
    // resetting_ and stop before the model, so the model's filters are not changed here.
    resetting_ = true;
    ui_->chkEmisePerioada->setChecked(false);
    ui_->chkScadentaPerioada->setChecked(false);
    ui_->optTipToate->setChecked(true);
    ui_->optAchitateToate->setChecked(true);
    ui_->optAnulateToate->setChecked(true);
    ui_->cboSpv->setCurrentIndex(0);
    ui_->optAchitateIntegral->setEnabled(true);
    ui_->optCuRestDePlata->setEnabled(true);
    ui_->chkIncasariPerioada->setChecked(false);
    ui_->cboTipIncasare->setCurrentIndex(0);
    ui_->optAnulateToate_2->setChecked(true);
    if (model_.tab() == RapoarteModel::Tab::Incasari) ui_->txtCautare_2->clear();
    for (QDateEdit* picker :
         {ui_->dtpEmiseDela, ui_->dtpEmisePanaLa, ui_->dtpScadentaDela, ui_->dtpScadentaPanaLa,
          ui_->dtpIncasariDela, ui_->dtpIncasariPanaLa}) {
        // All pickers are disabled outright. applyPeriod may have updated their enabled state
        // during the reset, and this overrides it.
        picker->setEnabled(false);
    }
    resetting_ = false;
}

void FrmRapoarte::applyPeriod() {
    const bool issued = ui_->chkEmisePerioada->isChecked();
    const bool due = ui_->chkScadentaPerioada->isChecked();
    ui_->dtpEmiseDela->setEnabled(issued);
    ui_->dtpEmisePanaLa->setEnabled(issued);
    ui_->dtpScadentaDela->setEnabled(due);
    ui_->dtpScadentaPanaLa->setEnabled(due);
    // The pickers' enabled state follows the boxes even during a reset. Only the model call and
    // the reread are skipped.
    if (resetting_) return;
    const BusyPointer busy;
    // Issued dates take precedence over due dates. The toggled handlers keep at most one box
    // ticked, and with neither ticked the period is cleared with empty dates.
    if (issued) {
        model_.setPeriod(ListFilter::Period::Issued, UiDates::iso(ui_->dtpEmiseDela->date()),
                         UiDates::iso(ui_->dtpEmisePanaLa->date()));
    } else if (due) {
        model_.setPeriod(ListFilter::Period::Due, UiDates::iso(ui_->dtpScadentaDela->date()),
                         UiDates::iso(ui_->dtpScadentaPanaLa->date()));
    } else {
        model_.setPeriod(ListFilter::Period::None, {}, {});
    }
    rereadDocuments();
}

void FrmRapoarte::applyCollectionPeriod() {
    const bool ticked = ui_->chkIncasariPerioada->isChecked();
    ui_->dtpIncasariDela->setEnabled(ticked);
    ui_->dtpIncasariPanaLa->setEnabled(ticked);
    if (resetting_) return;
    const BusyPointer busy;
    // The dates are sent even when the box is unticked. The flag tells the model whether to use
    // them.
    model_.setCollectionPeriod(ticked, UiDates::iso(ui_->dtpIncasariDela->date()),
                               UiDates::iso(ui_->dtpIncasariPanaLa->date()));
    rereadCollections();
}

void FrmRapoarte::othersWrote(const std::set<std::string>& tables) {
    // A hidden window ignores writes by others. Its lists are read again when showTab runs on the
    // next opening.
    if (!isVisible()) return;
    const RapoarteModel::Reread reread = model_.othersWrote(tables);
    if (reread.documents) rereadDocuments();
    if (reread.collections) rereadCollections();
}

void FrmRapoarte::rereadDocuments() {
    documents_->reread();
    documents_->shape(*ui_->ListView1);
}

void FrmRapoarte::rereadCollections() {
    collections_->reread();
    collections_->shape(*ui_->ListView2);
}

const ListModel::Row* FrmRapoarte::chosenDocument() const {
    // This can be null when no row is chosen, so every caller checks before using it.
    return documents_->rowAt(documentChoice_->row());
}

const ListModel::Row* FrmRapoarte::chosenCollection() const {
    return collections_->rowAt(collectionChoice_->row());
}

void FrmRapoarte::placeButtons(QTreeView& list, QWidget& strip, const QModelIndex& index,
                               bool dataRow) {
    const QList<QToolButton*> buttons = strip.findChildren<QToolButton*>();
    // A header row or no row hides every button in the strip, including ones shown for an earlier
    // row.
    if (!dataRow) {
        for (QToolButton* button : buttons) button->hide();
        return;
    }
    // Level with the row: its top in the list's viewport, carried into the strip beside it.
    const QRect row = list.visualRect(index);
    // The row's top is mapped from the list's viewport through global coordinates into the strip,
    // then raised 2 pixels. For example, a row at strip y 100 with height 20 gives top 98 and
    // button height 24. The height is at least 22 pixels.
    const int top =
        std::max(0, strip.mapFromGlobal(list.viewport()->mapToGlobal(row.topLeft())).y() - 2);
    const int height = std::max(22, row.height() + 4);
    const auto texts =
        static_cast<int>(std::count_if(buttons.begin(), buttons.end(), [](QToolButton* button) {
            return button->toolButtonStyle() != Qt::ToolButtonIconOnly;
        }));
    // The text buttons stand under each other after the icons, lifted on the last rows so that
    // the strip shows them whole.
    int textTop = std::max(0, std::min(top, strip.height() - texts * height));
    int left = 0;
    for (QToolButton* button : buttons) {
        if (button->toolButtonStyle() == Qt::ToolButtonIconOnly) {
            button->resize(kIconButtonWidth, height);
            button->move(left, top);
            left += kIconButtonStep;
        } else {
            // A text button takes the left edge reached after the icon buttons met before it in
            // the list of children. It moves down by one button height each time.
            button->resize(button->sizeHint().width(), height);
            button->move(left, textTop);
            textTop += height;
        }
        button->show();
    }
}

void FrmRapoarte::showCancelOrRestore(QToolButton& button, bool restores, const char* tip) {
    button.setIcon(restores ? ActionIcons::restore(*style()) : ActionIcons::cancel(*style()));
    button.setToolTip(tip);
    button.setAccessibleName(QString(tip).simplified());
}

void FrmRapoarte::onDocumentChosen(int chosen) {
    const ListModel::Row* row = documents_->rowAt(chosen);
    const QModelIndex index = documents_->index(chosen, documents_->firstShownColumn());
    // Chosen index -1 has no row, so it counts as not a data row and the buttons are put away.
    const bool isData = row != nullptr && row->kind == ListModel::Row::Kind::Data;
    if (isData) {
        showCancelOrRestore(*ui_->cmdAnulare, row->cancelled,
                            row->cancelled ? " Restaurare document ! " : " Anulare document ! ");
        ui_->cmdEfactura->setEnabled(model_.efacturaOffered(*row));
        ui_->cmdSpv->setEnabled(model_.spvOffered(*row));
        // Recurring invoices are offered only on the invoices tab. The button is still placed and
        // shown with the others.
        ui_->cmdRecurenta->setEnabled(model_.tab() == RapoarteModel::Tab::Facturi);
    }
    placeButtons(*ui_->ListView1, *ui_->fraActiuni, index, isData);
    // The last button of the strip: hiding it moves no other.
    if (!openRecurring_) ui_->cmdRecurenta->hide();
}

void FrmRapoarte::setRecurringOpener(std::function<void(std::int64_t)> open) {
    openRecurring_ = std::move(open);
}

void FrmRapoarte::onCollectionChosen(int chosen) {
    const ListModel::Row* row = collections_->rowAt(chosen);
    const QModelIndex index = collections_->index(chosen, collections_->firstShownColumn());
    const bool isData = row != nullptr && row->kind == ListModel::Row::Kind::Data;
    if (isData) {
        showCancelOrRestore(*ui_->cmdAnulare_2, row->cancelled,
                            row->cancelled ? " Restaurare incasare ! " : " Anulare incasare ! ");
    }
    placeButtons(*ui_->ListView2, *ui_->fraActiuni_2, index, isData);
}

// A double-click and Enter pass true, and the PDF buttons pass false. On the Incasari tab the flag
// is not used.
void FrmRapoarte::pdfOfChosen(bool forced) {
    const BusyPointer busy;
    if (model_.tab() == RapoarteModel::Tab::Incasari) {
        if (const ListModel::Row* row = chosenCollection()) model_.cmdPDF_2_Click(*row);
    } else if (const ListModel::Row* row = chosenDocument()) {
        model_.cmdPDF_Click(*row, forced);
    }
}

void FrmRapoarte::mail(const std::optional<ReportRowActions::Mail>& prepared) {
    // Nothing happens when the model prepared no mail or no opener was given.
    if (prepared && sendMail_) sendMail_(*prepared);
}

bool FrmRapoarte::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress &&
        (watched == ui_->ListView1 || watched == ui_->ListView2)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ChosenRow* choice = watched == ui_->ListView1 ? documentChoice_ : collectionChoice_;
            // The key is consumed whether or not a row was chosen, so Enter in a list never
            // reaches the dialog's other key handling.
            if (choice->chooseCurrent()) pdfOfChosen(true);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FrmRapoarte::showEvent(QShowEvent* event) {
    // The button is enabled again on every show, because the model's service may come after the
    // constructor has run.
    ui_->cmdSpvNetrimise->setEnabled(model_.spvOffered());
    QDialog::showEvent(event);
}

void FrmRapoarte::exportList(bool collections) {
    QPushButton* button = collections ? ui_->cmdExport_Listview2 : ui_->cmdExport_Listview1;
    // The button is disabled because processEvents below keeps the window painting during the
    // export. Blocking user input stops a second export from starting in the meantime.
    button->setEnabled(false);
    ui_->prgExport->setValue(0);
    ui_->prgExport->show();
    const BusyPointer busy;
    const auto progress = [this](std::size_t written, std::size_t total) {
        // A total of 0 gives a maximum of 1 and a value of 0, so the bar shows empty rather than
        // busy.
        ui_->prgExport->setMaximum(static_cast<int>(std::max<std::size_t>(total, 1)));
        ui_->prgExport->setValue(static_cast<int>(written));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    if (collections) {
        model_.cmdExport_Listview2(progress);
    } else {
        model_.cmdExport_Listview1(progress);
    }
    ui_->prgExport->hide();
    button->setEnabled(true);
}

void FrmRapoarte::openFromMenu() {
    {
        // The model is switched to the invoices tab and the window refreshed under the busy
        // pointer. The pointer is restored before the modal loop starts.
        const BusyPointer busy;
        model_.SSTab1_Click(RapoarteModel::Tab::Facturi);
        showTab(model_.tab());
    }
    exec();
}

void FrmRapoarte::actOnStored(const DocumentStore::Key& key, std::int64_t id, bool mailIt) {
    const BusyPointer busy;
    // The tab is chosen by the stored document's type, and showTab resets the filters. The
    // document is then looked up by id in the refreshed list.
    model_.SSTab1_Click(RapoarteModel::tabOf(key.TipDocument));
    showTab(model_.tab());
    const std::optional<ListModel::Row> row = model_.rowOf(id);
    // If the document is not in the list the tab shows, nothing more happens and no message is
    // given.
    if (!row) return;
    if (mailIt) {
        mail(model_.cmdEmail_Click(*row));
    } else {
        model_.cmdPDF_Click(*row);
    }
}

}  // namespace quorint
