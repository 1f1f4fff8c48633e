#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/documents/currency/PreluareCursBnrModel.h"
#include "core/documents/editor/DocumentEditor.h"
#include "core/documents/editor/IdleWatch.h"
#include "core/foundation/startup/ExitSequence.h"
#include "core/foundation/startup/MainModel.h"

namespace Ui {
class FrmMain;
}

namespace quorint {

class Clock;
class DocumentEditorPage;
class FrmConfigurare;
class FrmDashboard;
class FrmProgressBar;

// The main window is a shell around a stack of pages (stkPages), each a form and class of its
// own, one shown at a time: FrmDashboard while no document is open, the document editor while
// one is written. The shell keeps what belongs to the window as a whole: the menu bar, the
// start-up and exit duties (activation, exit sequence) and the idle watch that lets the
// dashboard show while the user is away from the window.
class FrmMain : public QMainWindow {
    Q_OBJECT

  public:
    // The window's proportions on a 96 dpi screen; smaller screens keep the ratio.
    static constexpr int kBaseWidth = 984;
    static constexpr int kBaseHeight = 696;

    FrmMain(MainModel& model, ExitSequence& exitSequence, QWidget* parent = nullptr);
    ~FrmMain() override;

    // The loading bar is closed when this window is first activated.
    void setLoadingBar(FrmProgressBar* loadingBar);
    // Where the window's place is kept between runs. It opens there, or maximized the first
    // time, and is kept there when it closes.
    void setPlacementFile(std::filesystem::path file);
    // The open company's document editor: its page joins the stack and the document entries
    // of the menu and the dashboard open it. Without one those entries stay disabled.
    void attachEditor(
        DocumentEditor& editor, const Clock& clock,
        const std::filesystem::path& companySettingsFile,
        std::function<std::unique_ptr<PreluareCursBnrModel>(PreluareCursBnrModel::PriceSink)>
            converter = {});
    // An entry point of "Emitere documente", as the menu and the dashboard run it.
    void openDocument(DocumentEditor::EntryPoint entry);
    // The open company's configuration window: "Configurare" in the menu and on the dashboard,
    // the supplier header and a type without series open it.
    void attachConfiguration(FrmConfigurare& window);
    // Writes and shows the PDF of a stored document: "Genereaza PDF" after a registration.
    void setDocumentPrinter(std::function<void(const DocumentStore::Key&, std::int64_t id)> print);
    // "Nomenclatoare": the client (false) or product (true) tab of the nomenclator window.
    void setNomenclatorOpener(std::function<void(bool products)> open);
    // "Facturi recurente": enabled, opening the window of recurring invoices.
    void setRecurringOpener(std::function<void()> open);
    // "Update": enabled, running `run`; the command is returned so that a download can
    // disable it while it lasts.
    QAction* setUpdateRunner(std::function<void()> run);
    // "Incasare pentru Factura" and the dashboard's "Incasare" (false), "Incasare fara Factura"
    // (true).
    void setCollectionOpener(std::function<void(bool withoutInvoice)> open);
    // "Facturi primite in SPV": enabled, opening the window of the invoices suppliers sent.
    void setSpvInboxOpener(std::function<void()> open);
    // "Rapoarte" in the menu and on the dashboard opens the reports window; "Transmite email"
    // after a registration mails the stored document through it.
    void setReportsOpener(std::function<void()> open,
                          std::function<void(const DocumentStore::Key&, std::int64_t id)> mail);
    // "Jurnale si solduri": the sales journal, a client's statement and the clients' balances
    // by due date.
    void setAccountingOpeners(std::function<void()> journal, std::function<void()> statement,
                              std::function<void()> ageing);
    // The selection windows of derived documents, once the editor is attached. After "Factura
    // dupa Proforma", "Factura dupa Aviz" or "Factura Storno" has opened the editor,
    // `chooseSource` shows the window of the source type; "Modificare documente" runs
    // `chooseForModification`, which says whether a document came into the editor.
    void setDocumentSelectors(std::function<void(const std::string& sourceType)> chooseSource,
                              std::function<bool()> chooseForModification);

    void setVisible(bool visible) override;

  signals:
    // At every activation, after the menu has been updated: the decisions that the editor and
    // the configuration window apply.
    void activationApplied(const quorint::MainModel::Activation& activation);

  protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    // The proportions of the base size, as large as the window's screen allows up to it, for
    // the window that is not maximized; smaller sizes stay open to the user.
    void fitToScreen();
    void onActivated();
    void runExitSequence();
    // F10, as desktop programs have it: the first menu of the bar opens, the arrow keys go on.
    void openMenuBar();
    void onRegistered(const RegistrationModel::Outcome& outcome);
    // Shows the configuration window, modal, on the tab `prepare` chooses; the editor's
    // supplier header is read again when it closes.
    void openConfiguration(const std::function<void(FrmConfigurare&)>& prepare);
    // Every tick of the idle timer: the page the pointer's whereabouts call for.
    void watchPointer();
    // The editor or the dashboard of an open document. The focus never moves onto the
    // dashboard, whose buttons a key meant for the editor would press: it waits on the stack
    // and goes back to the editor's control with the editor.
    void showOpenDocument(bool editor);

    std::unique_ptr<Ui::FrmMain> ui_;
    FrmDashboard* dashboard_;
    DocumentEditorPage* editorPage_ = nullptr;
    DocumentEditor* editor_ = nullptr;
    FrmConfigurare* configuration_ = nullptr;
    std::function<void(const DocumentStore::Key&, std::int64_t id)> printDocument_;
    std::function<void(const DocumentStore::Key&, std::int64_t id)> mailDocument_;
    std::function<void(const std::string&)> chooseSource_;
    std::unique_ptr<IdleWatch> idleWatch_;
    QTimer idleTimer_;
    // The editor's control that had the focus when the dashboard took over.
    QPointer<QWidget> editorFocus_;
    MainModel& model_;
    ExitSequence& exitSequence_;
    QPointer<FrmProgressBar> loadingBar_;
    std::filesystem::path placementFile_;
    bool exitSequenceDone_ = false;
    bool placed_ = false;
};

}  // namespace quorint
