#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "core/documents/DocumentRow.h"
#include "core/documents/advance/AdvanceValues.h"

namespace quorint {

class Database;

// VAT on collection and the supplementary elements of an invoice in the editor: the tick box
// " TVA la incasare ! " (`checkFacturaCuTvaLaIncasare`), the frame "(Elemente suplimentare)"
// with the advance date (`DTPicker3`), the button "Avans" and the delivery date (`DTPicker4`),
// and the advance values the advance window holds between openings.
class TvaLaIncasareSection {
  public:
    using Date = std::chrono::year_month_day;

    // What registration stores in the FacturaCuTvaLaIncasare and FTLI... columns. A date left
    // empty is the document date (advance) or the due date (delivery); advance values left
    // empty are not written.
    struct Columns {
        bool FacturaCuTvaLaIncasare = false;
        bool FTLIcheckDataAvans = false;
        bool FTLIcheckDataLivrare = false;
        std::optional<Date> FTLIDataAvans{};
        std::optional<Date> FTLIDataLivrare{};
        std::optional<AdvanceValues> advance{};
    };

    explicit TvaLaIncasareSection(Database& db);

    // Opening the editor for a type: the tick box as the company remembers it, the controls
    // offered for the type.
    void open(std::string_view documentType);
    // `Checkbox_Tva_La_Incasare`: offers the controls by the document type and the supplier's
    // settings.
    void Checkbox_Tva_La_Incasare(std::string_view documentType);
    // `Clear_variabile_frmAvansTvaLaIncasare`: base and VAT emptied, the rate stays.
    void Clear_variabile_frmAvansTvaLaIncasare();
    // A new invoice: the advance date is the document date, the delivery date the due date,
    // both boxes unticked.
    void resetDates(Date documentDate, Date dueDate);

    // The tick box; the choice is remembered for the next editor.
    void setFacturaCuTvaLaIncasare(bool ticked);
    void setCheckDataAvans(bool ticked) { checkDataAvans_ = ticked; }
    void setCheckDataLivrare(bool ticked) { checkDataLivrare_ = ticked; }
    void setDataAvans(Date date) { dataAvans_ = date; }
    void setDataLivrare(Date date) { dataLivrare_ = date; }
    // The values the advance window reads and writes.
    AdvanceValues& advance() { return advance_; }

    // A stored document in the editor: boxes, dates and advance values as it holds them, then
    // the controls offered for its type.
    void load(const DocumentRow& document);

    // What registration stores, by what is shown.
    Columns columns() const;

    // --- what the window shows ---
    bool checkVisible() const { return checkVisible_; }
    bool checkFacturaCuTvaLaIncasare() const { return ticked_; }
    bool cmdAvansVisible() const { return avansVisible_; }
    // "Avans" works only while the tick box is ticked.
    bool cmdAvansEnabled() const { return ticked_; }
    bool frameVisible() const { return frameVisible_; }
    bool checkDataAvans() const { return checkDataAvans_; }
    bool checkDataLivrare() const { return checkDataLivrare_; }
    // Each date is enabled only while its box is ticked.
    Date dataAvans() const { return dataAvans_; }
    Date dataLivrare() const { return dataLivrare_; }

  private:
    Database& db_;
    std::string documentType_;
    bool checkVisible_ = false;
    bool avansVisible_ = false;
    bool frameVisible_ = false;
    bool ticked_ = false;
    bool checkDataAvans_ = false;
    bool checkDataLivrare_ = false;
    Date dataAvans_{};
    Date dataLivrare_{};
    AdvanceValues advance_{};
};

}  // namespace quorint
