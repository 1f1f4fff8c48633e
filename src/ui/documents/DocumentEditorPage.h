#pragma once

#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>

#include "core/documents/currency/PreluareCursBnrModel.h"
#include "core/documents/editor/DocumentEditor.h"
#include "core/foundation/startup/MainModel.h"

class QComboBox;
class QLineEdit;
class QTreeWidgetItem;

namespace Ui {
class DocumentEditorPage;
}

namespace quorint {

class AnafFill;

// The editor page of the main window: supplier header, client, document frame, issuer and
// delegate, the entry row over the line list, observations, totals and "Inregistrare". The
// page shows what the editor models hold and hands every user action to them; the models
// decide, the page only redraws.
class DocumentEditorPage : public QWidget {
    Q_OBJECT

  public:
    DocumentEditorPage(DocumentEditor& editor, std::filesystem::path companySettingsFile,
                       QWidget* parent = nullptr);
    ~DocumentEditorPage() override;

    // Runs an entry point of the "Emitere documente" menu and shows the document it opens.
    SeriesModel::Opening open(DocumentEditor::EntryPoint entry);
    // Shows again what the editor holds, after something outside the page changed it (a
    // derived document or a modification brought in).
    void showDocument();
    // The supplier header, read again (start-up, configuration closed).
    void refreshSupplier();
    // The decisions of the main window's activation: network mode hides the number, a
    // company setting widens the client's code boxes.
    void applyActivation(const MainModel::Activation& activation);

    // The converter of a foreign unit price into lei, for documents in lei: made for each
    // opening, its result goes to the entry row's price. Without one the button is hidden.
    using ConverterFactory = std::function<std::unique_ptr<PreluareCursBnrModel>(
        PreluareCursBnrModel::PriceSink toEntryRow)>;
    void setConverter(ConverterFactory factory);
    // The "ANAF" button beside the client's fiscal code fills the client through `fill`;
    // without one the button is hidden.
    void setAnafFill(AnafFill* fill);

  signals:
    // A document was registered or modified; the editor is closed.
    void registered(const quorint::RegistrationModel::Outcome& outcome);
    // A click on the supplier header: the configuration window on this tab.
    void configurationRequested(int tab);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void connectParties();
    void connectEntryRow();
    void connectList();
    void installKeyFilters();

    void showAll();
    void showDocumentFrame();
    void showClient();
    void showIssuer();
    void showDelegate();
    void showDates();
    void showEntryRow();
    void showLines();
    void showTotals();
    void showSwitches();
    void showCurrency();
    void showVatOnCollection();
    void openConverter();
    void openDiscount();
    void openAdvance();
    void connectVatOnCollection();
    void fillCombo(QComboBox* combo, const std::vector<std::string>& items,
                   const std::string& text);

    void addLine();
    void editLine(int row);
    void removeLine(int row);
    void showLineMenu(int row, const QPoint& globalPos);
    QPoint belowRow(int row);
    int currentRow() const;
    void registerDocument();
    void openSplitWindow();
    void preiaAnaf();
    void beginNumberEdit();
    void endNumberEdit();
    void beginTotalCorrection(QLineEdit* box);
    void endTotalCorrection(QLineEdit* box);
    static void paintEditable(QLineEdit* box, bool editable);
    // A character typed into the client's or the product's name drops that box's list down
    // while its section says so. True when the event was taken.
    bool nameListEvent(QObject* watched, QEvent& event);

    std::unique_ptr<Ui::DocumentEditorPage> ui_;
    DocumentEditor& editor_;
    std::filesystem::path companySettingsFile_;
    // Set while the page writes the models' values into its widgets, so that those writes
    // are not taken for the user's edits.
    bool showing_ = false;
    ConverterFactory converter_;
    AnafFill* anaf_ = nullptr;
};

}  // namespace quorint
