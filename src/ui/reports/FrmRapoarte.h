#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "core/documents/DocumentStore.h"
#include "core/reports/window/RapoarteModel.h"

namespace Ui {
class FrmRapoarte;
}

class QToolButton;
class QTreeView;

namespace quorint {

class ChosenRow;
class ListViewModel;

// The reports window: its tabs, filters and lists over RapoarteModel, the action buttons beside
// the chosen row, the export with its progress. It stays loaded between openings.
class FrmRapoarte : public QDialog {
    Q_OBJECT

  public:
    // Opens the send dialog with what an e-mail action prepared.
    using MailOpener = std::function<void(const ReportRowActions::Mail&)>;

    FrmRapoarte(RapoarteModel& model, MailOpener sendMail, QWidget* parent = nullptr);
    ~FrmRapoarte() override;

    // "Rapoarte" in the menu: the invoices tab, refreshed, modal.
    void openFromMenu();
    // After a registration: the tab of the document's type, refreshed, and the PDF (or the
    // e-mail) of that document, as the window's own action on its row.
    void actOnStored(const DocumentStore::Key& key, std::int64_t id, bool mailIt);
    // The button "Recurenta" beside a chosen invoice opens the window of recurring invoices
    // for it (the document's ID); without an opener it never shows.
    void setRecurringOpener(std::function<void(std::int64_t documentId)> open);

    // Another user saved: the lists that show what was written are read again, the chosen row
    // followed to where it now stands. Nothing while the window is closed: it reads its lists
    // when it opens.
    void othersWrote(const std::set<std::string>& tables);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The e-Factura actions are offered once the model has a service, which may come after
    // the window.
    void showEvent(QShowEvent* event) override;

  private:
    void bind();
    void showTab(RapoarteModel::Tab tab);
    // The lists read again after the model changed them; the action buttons hidden.
    void rereadDocuments();
    void rereadCollections();
    void resetFilterControls();
    // A filter control changed: the model's list refreshed under the busy pointer, then shown.
    void changeDocuments(const std::function<void()>& change);
    void changeCollections(const std::function<void()>& change);
    void applyPeriod();
    void applyCollectionPeriod();
    void placeButtons(QTreeView& list, QWidget& strip, const QModelIndex& index, bool dataRow);
    // The cancel button of a cancelled row restores it: its picture and tip say which it does.
    void showCancelOrRestore(QToolButton& button, bool restores, const char* tip);
    // The buttons beside the chosen row, or put away when none is chosen (-1).
    void onDocumentChosen(int row);
    void onCollectionChosen(int row);
    const ListModel::Row* chosenDocument() const;
    const ListModel::Row* chosenCollection() const;
    void pdfOfChosen(bool forced);
    void mail(const std::optional<ReportRowActions::Mail>& prepared);
    void exportList(bool collections);

    std::unique_ptr<Ui::FrmRapoarte> ui_;
    RapoarteModel& model_;
    MailOpener sendMail_;
    std::function<void(std::int64_t)> openRecurring_;
    ListViewModel* documents_ = nullptr;
    ListViewModel* collections_ = nullptr;
    ChosenRow* documentChoice_ = nullptr;
    ChosenRow* collectionChoice_ = nullptr;
    // Set while the window moves its own controls, so their signals do not refresh again.
    bool resetting_ = false;
};

}  // namespace quorint
