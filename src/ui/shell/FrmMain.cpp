/*
 * Holds the dashboard and, once an editor is attached, the document editor page in one stack, and
 * wires the menu and dashboard commands to callbacks passed to the attach and set methods,
 * enabling each command as its method runs. Opening a document shows the editor and starts an idle
 * watch whose 100 ms timer lets the dashboard stand in while the pointer is away, with an
 * application-wide key filter bringing the editor back. Registering a document returns to the
 * dashboard. Each activation applies the main model's decisions, and closing runs the exit
 * sequence once.
 */
#include "ui/shell/FrmMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QProcess>
#include <QPushButton>
#include <QShortcut>

#include "ui/configuration/FrmConfigurare.h"
#include "ui/documents/DocumentEditorPage.h"
#include "ui/documents/FrmMesajCustom.h"
#include "ui/foundation/FrmProgressBar.h"
#include "ui/platform/WindowPlacement.h"
#include "ui/shell/FrmDashboard.h"
#include "ui_FrmMain.h"

namespace quorint {

FrmMain::FrmMain(MainModel& model, ExitSequence& exitSequence, QWidget* parent)
    : QMainWindow(parent),
      ui_(std::make_unique<Ui::FrmMain>()),
      dashboard_(new FrmDashboard),
      model_(model),
      exitSequence_(exitSequence) {
    ui_->setupUi(this);
    // The dashboard was created without a parent; adding it to the stack gives the stack
    // ownership.
    ui_->stkPages->addWidget(dashboard_);
    ui_->stkPages->setCurrentWidget(dashboard_);

    // A first size before the window is shown; setVisible fits it again on the screen it appears
    // on.
    fitToScreen();

    connect(ui_->mnu_Exit, &QAction::triggered, this, &QWidget::close);
    connect(new QShortcut(QKeySequence(Qt::Key_F10), this), &QShortcut::activated, this,
            &FrmMain::openMenuBar);
}

FrmMain::~FrmMain() = default;

void FrmMain::fitToScreen() {
    const QSize size = WindowPlacement::fitted(QSize(kBaseWidth, kBaseHeight), screen());
    // The user may shrink the window to three quarters of the fitted size: a fitted 984 by 696
    // allows down to 738 by 522.
    setMinimumSize(size * 3 / 4);
    resize(size);
}

void FrmMain::setLoadingBar(FrmProgressBar* loadingBar) { loadingBar_ = loadingBar; }

void FrmMain::setPlacementFile(std::filesystem::path file) { placementFile_ = std::move(file); }

void FrmMain::attachEditor(
    DocumentEditor& editor, const Clock& clock, const std::filesystem::path& companySettingsFile,
    std::function<std::unique_ptr<PreluareCursBnrModel>(PreluareCursBnrModel::PriceSink)>
        converter) {
    editor_ = &editor;
    editorPage_ = new DocumentEditorPage(editor, companySettingsFile);
    if (converter) editorPage_->setConverter(std::move(converter));
    ui_->stkPages->addWidget(editorPage_);
    // The supplier header is read now, and openConfiguration reads it again after each
    // configuration window.
    editorPage_->refreshSupplier();
    // The idle watch exists only once an editor is attached, which is why eventFilter tests for it
    // before use.
    idleWatch_ = std::make_unique<IdleWatch>(clock);
    // The pointer is looked at often enough that the editor is back before the user notices.
    idleTimer_.setInterval(100);
    connect(&idleTimer_, &QTimer::timeout, this, &FrmMain::watchPointer);
    // Keys typed into the editor count as the user's presence, wherever the pointer is.
    qApp->installEventFilter(this);

    using Entry = DocumentEditor::EntryPoint;
    const std::pair<QAction*, Entry> entries[] = {
        {ui_->Mnu_factura_proforma, Entry::Mnu_factura_proforma},
        {ui_->Mnu_aviz, Entry::Mnu_aviz},
        {ui_->Mnu_factura, Entry::Mnu_factura},
    };
    for (const auto& [action, entry] : entries) {
        action->setEnabled(true);
        connect(action, &QAction::triggered, this, [this, entry = entry] { openDocument(entry); });
    }
    dashboard_->enableDocuments(true);
    connect(dashboard_, &FrmDashboard::documentRequested, this, &FrmMain::openDocument);
    connect(editorPage_, &DocumentEditorPage::registered, this,
            [this](const RegistrationModel::Outcome& outcome) { onRegistered(outcome); });
    connect(this, &FrmMain::activationApplied, editorPage_, &DocumentEditorPage::applyActivation);
    connect(editorPage_, &DocumentEditorPage::configurationRequested, this, [this](int tab) {
        openConfiguration([tab](FrmConfigurare& window) {
            // The signal carries the tab as an int, which is cast here to the configuration
            // window's tab.
            window.openOn(static_cast<ConfigurationModel::Tab>(tab));
        });
    });
}

void FrmMain::attachConfiguration(FrmConfigurare& window) {
    configuration_ = &window;
    const auto onSupplierTab = [this] {
        openConfiguration(
            [](FrmConfigurare& opened) { opened.openOn(ConfigurationModel::Tab::Furnizor); });
    };
    ui_->mnuConfigurare->setEnabled(true);
    connect(ui_->mnuConfigurare, &QAction::triggered, this, onSupplierTab);
    dashboard_->enableConfiguration(true);
    connect(dashboard_, &FrmDashboard::configurationRequested, this, onSupplierTab);
    // The configuration window ends the program by closing this window, which takes the usual
    // close path.
    connect(&window, &FrmConfigurare::programMustEnd, this, &QWidget::close);
}

void FrmMain::openConfiguration(const std::function<void(FrmConfigurare&)>& prepare) {
    // Without an attached configuration window every request is dropped, including a series that
    // still has to be defined.
    if (configuration_ == nullptr) return;
    prepare(*configuration_);
    configuration_->exec();
    if (editorPage_ != nullptr) editorPage_->refreshSupplier();
}

void FrmMain::openDocument(DocumentEditor::EntryPoint entry) {
    if (editorPage_ == nullptr) return;
    // The editor page decides what the entry needs; the steps below run in order without stopping
    // one another, so a missing series is configured first and the editor may still open after it.
    const SeriesModel::Opening opening = editorPage_->open(entry);
    if (opening.defineSeriesOfType) {
        const QString seriesType = QString::fromStdString(*opening.defineSeriesOfType);
        openConfiguration(
            [&seriesType](FrmConfigurare& window) { window.openOnSeriesOf(seriesType); });
    }
    // Without chooseSource_, set by setDocumentSelectors, the source window is skipped.
    if (opening.sourceSelection && chooseSource_) {
        chooseSource_(*opening.sourceSelection);
        editorPage_->showDocument();
    }
    // An entry that does not call for the editor leaves the current page and the idle watch as
    // they were.
    if (!opening.showEditor) return;
    ui_->stkPages->setCurrentWidget(editorPage_);
    idleWatch_->start();
    idleTimer_.start();
}

void FrmMain::watchPointer() {
    // The screen position is mapped into window coordinates, so only the window's client area
    // counts as inside.
    const bool inside = rect().contains(mapFromGlobal(QCursor::pos()));
    // IdleWatch decides from this and the key presses reported to it; any answer other than Editor
    // shows the dashboard.
    showOpenDocument(idleWatch_->observe(inside) == IdleWatch::Panel::Editor);
}

void FrmMain::showOpenDocument(bool editor) {
    QWidget* wanted = editor ? static_cast<QWidget*>(editorPage_) : dashboard_;
    // Returning when the wanted page already shows keeps the saved focus from being overwritten on
    // every tick.
    if (ui_->stkPages->currentWidget() == wanted) return;
    if (editor) {
        ui_->stkPages->setCurrentWidget(editorPage_);
        if (editorFocus_) editorFocus_->setFocus(Qt::OtherFocusReason);
        return;
    }
    QWidget* focused = focusWidget();
    // Only a control inside the editor page is remembered; focus elsewhere leaves nothing to
    // restore.
    editorFocus_ = focused != nullptr && editorPage_->isAncestorOf(focused) ? focused : nullptr;
    // Before the switch: a stack whose focus lay on the page it hides passes it to the next.
    ui_->stkPages->setFocus(Qt::OtherFocusReason);
    ui_->stkPages->setCurrentWidget(dashboard_);
}

bool FrmMain::eventFilter(QObject* watched, QEvent* event) {
    // The filter sees every object's events; all but key presses during an active watch pass
    // straight on.
    if (event->type() != QEvent::KeyPress || !idleWatch_ || !idleWatch_->active()) {
        return QMainWindow::eventFilter(watched, event);
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    // A key in any control of the editor page counts as presence and still reaches that control.
    if (widget != nullptr && editorPage_->isAncestorOf(widget)) {
        idleWatch_->keyPressed();
    } else if (widget == ui_->stkPages && ui_->stkPages->currentWidget() == dashboard_) {
        // A key while the dashboard stands in for the editor brings it back and reaches the
        // control the user was typing into.
        idleWatch_->keyPressed();
        showOpenDocument(true);
        if (editorFocus_) {
            // A copy goes to the saved control so it receives the same key; the unique_ptr frees
            // the copy after sendEvent returns, and returning true keeps the original from the
            // stack.
            const std::unique_ptr<QEvent> key(event->clone());
            QCoreApplication::sendEvent(editorFocus_, key.get());
        }
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void FrmMain::setDocumentPrinter(
    std::function<void(const DocumentStore::Key&, std::int64_t id)> print) {
    printDocument_ = std::move(print);
}

void FrmMain::setNomenclatorOpener(std::function<void(bool products)> open) {
    ui_->mnuClienti->setEnabled(true);
    ui_->mnuProduse->setEnabled(true);
    connect(ui_->mnuClienti, &QAction::triggered, this, [open] { open(false); });
    connect(ui_->mnuProduse, &QAction::triggered, this, [open] { open(true); });
}

void FrmMain::setRecurringOpener(std::function<void()> open) {
    ui_->mnuFacturiRecurente->setEnabled(true);
    connect(ui_->mnuFacturiRecurente, &QAction::triggered, this, [open] { open(); });
}

QAction* FrmMain::setUpdateRunner(std::function<void()> run) {
    ui_->mnuUpdate->setEnabled(true);
    connect(ui_->mnuUpdate, &QAction::triggered, this, [run] { run(); });
    return ui_->mnuUpdate;
}

void FrmMain::setCollectionOpener(std::function<void(bool withoutInvoice)> open) {
    ui_->Mnu_incasare->setEnabled(true);
    ui_->Mnu_incasare_fara_factura->setEnabled(true);
    connect(ui_->Mnu_incasare, &QAction::triggered, this, [open] { open(false); });
    connect(ui_->Mnu_incasare_fara_factura, &QAction::triggered, this, [open] { open(true); });
    // Found by object name; a dashboard without cmdIncasare leaves only the two menu entries.
    if (auto* button = dashboard_->findChild<QPushButton*>("cmdIncasare")) {
        button->setEnabled(true);
        connect(button, &QPushButton::clicked, this, [open] { open(false); });
    }
}

void FrmMain::setSpvInboxOpener(std::function<void()> open) {
    ui_->mnuSpvPrimite->setEnabled(true);
    connect(ui_->mnuSpvPrimite, &QAction::triggered, this, std::move(open));
}

void FrmMain::setReportsOpener(
    std::function<void()> open,
    std::function<void(const DocumentStore::Key&, std::int64_t id)> mail) {
    ui_->mnuRapoarte->setEnabled(true);
    dashboard_->enableReports(true);
    connect(ui_->mnuRapoarte, &QAction::triggered, this, open);
    connect(dashboard_, &FrmDashboard::reportsRequested, this, open);
    mailDocument_ = std::move(mail);
}

void FrmMain::setAccountingOpeners(std::function<void()> journal, std::function<void()> statement,
                                   std::function<void()> ageing) {
    const std::pair<QAction*, std::function<void()>> entries[] = {
        {ui_->mnuJurnalVanzari, std::move(journal)},
        {ui_->mnuFisaClient, std::move(statement)},
        {ui_->mnuSolduriClienti, std::move(ageing)}};
    for (const auto& [action, open] : entries) {
        action->setEnabled(true);
        connect(action, &QAction::triggered, this, open);
    }
}

void FrmMain::setDocumentSelectors(std::function<void(const std::string& sourceType)> chooseSource,
                                   std::function<bool()> chooseForModification) {
    // Without an editor page nothing is connected: the derived entries and Modificare documente
    // stay disabled, so this must follow attachEditor.
    if (editorPage_ == nullptr) return;
    chooseSource_ = std::move(chooseSource);
    using Entry = DocumentEditor::EntryPoint;
    const std::pair<QAction*, Entry> entries[] = {
        {ui_->Mnu_factura_dupa_proforma, Entry::Mnu_factura_dupa_proforma},
        {ui_->Mnu_factura_dupa_aviz, Entry::Mnu_factura_dupa_aviz},
        {ui_->Mnu_factura_storno, Entry::Mnu_factura_storno},
    };
    for (const auto& [action, entry] : entries) {
        action->setEnabled(true);
        connect(action, &QAction::triggered, this, [this, entry = entry] { openDocument(entry); });
    }
    ui_->mnuModificareDocumente->setEnabled(true);
    connect(ui_->mnuModificareDocumente, &QAction::triggered, this,
            [this, modify = std::move(chooseForModification)] {
                // A false answer means no document came into the editor, so the current page
                // stays.
                if (!modify()) return;
                editorPage_->showDocument();
                ui_->stkPages->setCurrentWidget(editorPage_);
                idleWatch_->start();
                idleTimer_.start();
            });
}

void FrmMain::onRegistered(const RegistrationModel::Outcome& outcome) {
    // The idle watch stops and the saved focus is dropped, so the dashboard stays until another
    // document opens.
    idleWatch_->stop();
    idleTimer_.stop();
    editorFocus_.clear();
    ui_->stkPages->setCurrentWidget(dashboard_);
    if (outcome.showMesajCustom) {
        FrmMesajCustom dialog(MesajCustomModel(std::string(MesajCustomModel::kProformaAvizFactura)),
                              this);
        // Each choice is offered only if its callback was set by setDocumentPrinter or
        // setReportsOpener.
        dialog.setPdfAvailable(static_cast<bool>(printDocument_));
        dialog.setEmailAvailable(static_cast<bool>(mailDocument_));
        connect(&dialog, &FrmMesajCustom::actionRequested, this,
                [this, stored = outcome.stored, id = outcome.id](MesajCustomModel::Next next) {
                    if (next == MesajCustomModel::Next::DocumentPdf && printDocument_) {
                        printDocument_(stored, id);
                    }
                    if (next == MesajCustomModel::Next::DocumentEmail && mailDocument_) {
                        mailDocument_(stored, id);
                    }
                });
        dialog.exec();
    }
}

bool FrmMain::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        // Runs on every activation, not only the first; the base class still handles the event.
        onActivated();
    }
    return QMainWindow::event(event);
}

void FrmMain::setVisible(bool visible) {
    // Before the native window exists, which takes the screen its position lies on; and once,
    // so that the window later stays where the user has put it.
    if (visible && !placed_) {
        // Set first, so showing the window again after a hide skips the placement.
        placed_ = true;
        fitToScreen();
        WindowPlacement::centre(*this);
        // No placement file means no kept place, so the centred fitted size stands.
        const WindowPlacement::Kept kept = placementFile_.empty()
                                               ? WindowPlacement::Kept{}
                                               : WindowPlacement::kept(placementFile_);
        if (kept.geometry) setGeometry(*kept.geometry);
        // The screen's free area, where the editor shows a whole document.
        if (kept.maximized) setWindowState(windowState() | Qt::WindowMaximized);
    }
    QMainWindow::setVisible(visible);
}

void FrmMain::onActivated() {
    // Asked again at each activation, so the version caption and the editor follow the latest
    // answer.
    const MainModel::Activation activation = model_.activate();
    ui_->mnuVersion->setText(QString::fromStdString(activation.versionCaption));
    if (loadingBar_) {
        loadingBar_->close();
        // Cleared so the bar is closed only once; the QPointer is also null if the bar was deleted
        // elsewhere.
        loadingBar_.clear();
    }
    emit activationApplied(activation);
    if (activation.openConfiguration) {
        // After the activation has run to its end, as the window of a new company opens.
        QTimer::singleShot(0, this, [this] {
            openConfiguration(
                [](FrmConfigurare& window) { window.openOn(ConfigurationModel::Tab::Furnizor); });
        });
    }
}

void FrmMain::openMenuBar() {
    // Hidden, disabled and separator entries are skipped; if none qualifies, F10 does nothing.
    for (QAction* action : menuBar()->actions()) {
        if (action->isVisible() && action->isEnabled() && !action->isSeparator()) {
            menuBar()->setActiveAction(action);
            return;
        }
    }
}

void FrmMain::closeEvent(QCloseEvent* event) {
    // "Iesire", the close button and the desktop's close keys all come here.
    if (!exitSequenceDone_ && editor_ != nullptr && !editor_->mayClose()) {
        event->ignore();
        return;
    }
    // The place is saved only on the first close that goes ahead, before other windows close.
    if (!placementFile_.empty() && !exitSequenceDone_) WindowPlacement::keep(*this, placementFile_);
    runExitSequence();
    event->accept();
}

void FrmMain::runExitSequence() {
    // close() of the other windows can come back here through the application; the backups
    // must run once per program run.
    if (exitSequenceDone_) {
        return;
    }
    // Set before anything else, so closes below that lead back here return at once.
    exitSequenceDone_ = true;
    // The result names a program to start afterwards; an empty path means none.
    const std::filesystem::path followUp = exitSequence_.run();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != this && window->isVisible()) {
            window->close();
        }
    }
    if (!followUp.empty()) {
        // Started detached with its own folder as working directory, so it outlives this program.
        QProcess::startDetached(QString::fromStdString(followUp.string()), {},
                                QString::fromStdString(followUp.parent_path().string()));
    }
}

}  // namespace quorint
