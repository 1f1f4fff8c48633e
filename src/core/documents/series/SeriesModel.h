#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/configuration/DocumentSeriesStore.h"
#include "core/documents/series/SeriesNumbering.h"

namespace quorint {

class Database;
class Prompter;

// The document frame of the editor: the type being written, its series and its number, and
// which series of a type is the active one. The six entry points of the "Emitere documente"
// menu open the editor here as far as type and series go; the parties, lines and totals are
// set up by their own models.
class SeriesModel {
  public:
    SeriesModel(Database& db, Prompter& prompter);

    // What the main window does once an entry point has run, in this order.
    struct Opening {
        // The user agreed to define a series: the configuration window opens, modally, on its
        // series tab with this series type preselected and "1" as first number.
        std::optional<std::string> defineSeriesOfType;
        // A derived document: its source is chosen among the documents of this type.
        std::optional<std::string> sourceSelection;
        // The editor panel replaces the dashboard (boolOpenfrmMainFrames).
        bool showEditor = false;
    };

    Opening Mnu_factura_proforma_Click();
    Opening Mnu_aviz_Click();
    Opening Mnu_factura_Click();
    Opening Mnu_factura_dupa_proforma_Click();
    Opening Mnu_factura_dupa_aviz_Click();
    Opening Mnu_factura_storno_Click();

    // Lists the series of the type and selects the active one, which numbers the document.
    void Populeaza_cboSerieDocument(const std::string& seriesType);
    // The user picks a series: it numbers the document and becomes the active series.
    void cboSerieDocument_Click(int index);
    // Puts the next number of the selected series in txtNrDocument.
    void Incrementeaza_txtNrDocument(const std::string& seriesType);
    // Whether the current type has a series; when not, asks whether to define one.
    bool Verifica_existenta_serie_Document();
    // False when the marks could not be cleared (or the type has no series type).
    bool Sterge_Serii_Active_Documente();

    // A stored document loaded for modification keeps its series and number.
    void loadForModification(std::int64_t id, const std::string& type, const std::string& series,
                             const std::string& number);

    // Called inside registration's immediate transaction, before the document row is
    // written: the number the new document takes (see SeriesNumbering::freeNumber). When
    // another installation took the proposed one meanwhile, txtNrDocument shows the new one.
    std::string takeNumber();
    // Whether another document of the series already holds the number on screen; a
    // modification to such a number would merge the two documents' lines.
    bool numberHeldByAnother();
    // After a new document is stored: the series counter moves past its number.
    void raiseSeriesCounter();

    // Editing the number by hand, in modification mode only.
    struct Balloon {
        std::string title;
        std::string text;
    };
    std::optional<Balloon> txtNrDocument_MouseMove() const;
    void txtNrDocument_DblClick();
    // False, after telling the user, when the box was left empty: the focus goes back to it.
    bool txtNrDocument_LostFocus(const std::string& text);

    // The caption of frameDateDocument: the type being written.
    const std::string& documentType() const { return documentType_; }
    // lblNumeTipDoc.
    const std::string& title() const { return title_; }
    const std::vector<std::string>& seriesItems() const { return seriesItems_; }
    // -1 while no series is selected.
    int selectedIndex() const { return selectedIndex_; }
    std::string selectedSeries() const;
    // txtNrDocument.
    const std::string& number() const { return number_; }
    bool numberEditable() const { return numberEditable_; }
    bool seriesEnabled() const { return seriesEnabled_; }
    bool boolAddNewDocument() const { return addNewDocument_; }
    bool boolOpenfrmMainFrames() const { return openFrames_; }
    std::int64_t idDocumentDeModificat() const { return documentToModify_; }
    std::int64_t seriesId() const { return seriesId_; }

  private:
    Opening open(const std::string& type, const std::optional<std::string>& sourceType);
    // The series type of the current type; empty for a type outside the mapping.
    std::optional<std::string> currentSeriesType() const;

    Database& db_;
    Prompter& prompter_;
    DocumentSeriesStore seriesStore_;
    SeriesNumbering numbering_;

    std::string documentType_;
    std::string title_;
    std::vector<std::string> seriesItems_;
    int selectedIndex_ = -1;
    std::string number_;
    std::int64_t seriesId_ = 0;
    bool numberEditable_ = false;
    bool seriesEnabled_ = false;
    bool addNewDocument_ = true;
    bool openFrames_ = false;
    bool definitionAgreed_ = false;
    std::int64_t documentToModify_ = 0;
};

}  // namespace quorint
