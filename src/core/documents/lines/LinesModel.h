#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/configuration/SetariRow.h"
#include "core/documents/lines/DocumentLine.h"
#include "core/documents/lines/LineArithmetic.h"
#include "core/documents/lines/VatMode.h"

namespace quorint {

class Database;
class Prompter;

// The lines of the document in the editor of the main window: the entry row above the line
// list (`ListView1`) with its live arithmetic, the list, its VAT mode and the three totals.
// Amounts stay text, as the boxes show them; every computation reads them exactly and rounds
// only where a box or a cell is written.
class LinesModel {
  public:
    // The entry row fields an action can send the focus to.
    enum class Field { None, cboProdus, txtCantitate, txtPretUM, cboCotaTVA };
    // The three total boxes, read-only unless corrected by hand.
    enum class Total { txtTotalValoare, txtTotalTVA, txtTotalGENERAL };
    // The boxes that take numbers typed through the numeric key filter.
    enum class NumericBox {
        txtCantitate,
        txtPretUM,
        txtTotalValoare,
        txtTotalTVA,
        txtTotalGENERAL
    };

    struct Outcome {
        bool done = false;
        // Where the window puts the caret after a refused line.
        Field focus = Field::None;
    };

    static constexpr std::size_t kNameMaxCharacters = 224;
    static constexpr std::size_t kUnitMaxCharacters = 7;
    static constexpr std::size_t kNumberMaxCharacters = 15;
    // Printed product-name rows a document holds.
    static constexpr int kMaxPrintedRows = 23;

    static constexpr std::string_view kCorrectionTipTitle = "Dublu click pentru editare !";
    static constexpr std::string_view kCorrectionTipText =
        "Nu este recomandat sa modificati totalurile calculate de program !\n"
        "Aceste modificari ar trebui facute doar pentru corectii minore ale valorilor "
        "zecimalelor !";

    LinesModel(Database& db, Prompter& prompter);

    // Sets the editor up for a new document: the supplier's VAT status, the rate items, the
    // value and quantity patterns and the last rate and include-VAT choices; an empty list and
    // entry row. A part that cannot be read is left empty.
    void Deschide();

    // --- entry row ---
    // Each change recomputes the value and VAT boxes. The name is cut to 224 characters and
    // the answer is true when it was, so the window can beep; the unit is cut to 7 characters,
    // quantity and price to 15.
    bool setProdus(std::string_view name);
    void setUM(std::string_view unit);
    void setCantitate(std::string_view quantity);
    void setPretUM(std::string_view price);
    // The "da" (true) / "nu" option; remembered for the next editor.
    void setPretIncTVA(bool includesVat);
    // Chooses an item of cboCotaTVA by its position; remembered for the next editor. A
    // position past the list does nothing.
    void selectCotaTVA(std::size_t index);
    // Chooses the item that reads exactly `item`, as a product of the nomenclator or a line
    // taken from a stored document names its rate. False, the choice unchanged, when the list
    // holds no such item.
    bool selectCotaTVA(std::string_view item);

    // Whether `key` typed at `caret` may enter `box`; the totals take keys only while they are
    // being corrected.
    bool acceptsKey(NumericBox box, char32_t key, std::size_t caret) const;

    // Where the entry row's numbers come from. A line the user typed goes into the product
    // nomenclator at registration, and its quantity and unit price must fit the patterns the
    // document is written with: a longer one would be stored and printed shorter than the
    // value computed from it. A line the program made from a stored line or a discount keeps
    // the numbers it was computed with and stays out of the nomenclator.
    enum class Source { Typed, Made };

    // "Adauga" (`cmdAddProdus`): checks the entry row and appends it as a line.
    Outcome Adauga(Source source = Source::Typed);

    // --- the list ---
    // "Sterge": asks, then removes line `row`. True when it was removed.
    bool Sterge(std::size_t row);
    // Makes line `row` anew from the fields of the line edit window, in its place. False for a
    // row that no longer exists and for numbers no amount holds (said to the user).
    bool Modifica(std::size_t row, const LineArithmetic::Entry& edited);
    // The checks that "Adauga" and the line edit window share for a typed line: name, quantity
    // (no more decimals than the quantity pattern, not zero) and price (no more decimals than
    // the value pattern), in that order; a failure is shown and its field is the focus.
    Outcome checkLineFields(std::string_view name, std::string_view quantity,
                            std::string_view price);
    // Moves the last line to stand right under line `row`, renumbered; the totals stay. A
    // discount on one product is read under that product.
    void placeLastUnder(std::size_t row);
    void Pune_nrcrt_in_listview1();
    void Totaluri_listview();
    void Verifica_TVA_Multiplu();

    // The totals a stored document was registered with, hand corrections included; the next
    // change of a line computes them afresh.
    void restoreTotals(std::string value, std::string vat, std::string general);

    // --- hand correction of the totals ---
    // While the list has lines: a double click makes `total` editable. False otherwise.
    bool beginCorrection(Total total);
    void endCorrection();
    // The text of a total as the user changed it. Anything that is not a number puts the
    // computed totals back and says so; a lone "-" or "." counts as a number being typed.
    void setTotalText(Total total, std::string_view text);

    // --- what the window shows ---
    // A non-payer's editor hides the include-VAT options, the rate, the VAT box and the two
    // partial totals, and its value label reads "Valoare".
    bool platitorTVA() const { return payer_; }
    std::string_view lblValoare() const { return payer_ ? "Valoare fara TVA" : "Valoare"; }
    const std::vector<std::string>& cboCotaTVA() const { return rateItems_; }
    std::optional<std::size_t> cotaTVAIndex() const { return rateIndex_; }
    bool pretIncTVA() const { return includesVat_; }
    const std::string& cboProdus() const { return name_; }
    const std::string& txtUM() const { return unit_; }
    const std::string& txtCantitate() const { return quantity_; }
    const std::string& txtPretUM() const { return price_; }
    const std::string& txtValoare() const { return value_; }
    const std::string& txtValoareTVA() const { return vat_; }
    const std::vector<DocumentLine>& lines() const { return lines_; }
    const std::string& totalText(Total total) const;
    std::optional<Total> correcting() const { return correcting_; }
    // Corrections and the balloon tip are offered only while there are lines.
    bool totalsCorrectable() const { return !lines_.empty(); }
    // The currency may change only while the list is empty.
    bool currencyChoiceEnabled() const { return lines_.empty(); }
    VatMode vatMode() const { return mode_; }
    // `lblCotaTVA_Antet`.
    const std::string& lblCotaTVA_Antet() const { return header_; }
    bool lblCotaTVA_AntetVisible() const { return headerVisible_; }
    // The rate a registered document stores: the item, "Multipla", or "0" for a non-payer.
    std::string cotaTVADocument() const;
    // The entries of the list's popup menu, "" standing for the separator: the line entries
    // only while there are lines; a discount applies to an empty list too.
    std::vector<std::string_view> lineMenu() const;
    const std::string& valuePattern() const { return valuePattern_; }

  private:
    struct Totals {
        std::string value;
        std::string vat;
        std::string general;
    };

    void recompute();
    // Puts the line of `entry` at `position` of `candidate` and makes the result the list,
    // renumbered and totals run; refuses with a message when a number no amount holds would
    // come out, the list staying as it was.
    bool place(std::vector<DocumentLine> candidate, std::size_t position,
               const LineArithmetic::Entry& entry, bool intoNomenclator);
    // The configuration may change the patterns while a document is open: every totals run
    // writes with the patterns of that moment.
    void readPatterns();
    // The patterns of `settings`, "0.00" for one never set.
    void usePatterns(const SetariRow& settings);
    void rememberVatChoice();
    void clearEntryRow();
    int printedRows() const;
    std::string rateItemSelected() const;
    // The totals of `lines` after re-formatting their cells in place; empty when a sum lies
    // beyond what an amount holds.
    std::optional<Totals> totalsOf(std::vector<DocumentLine>& lines) const;

    Database& db_;
    Prompter& prompter_;

    bool payer_ = true;
    std::vector<std::string> rateItems_;
    std::optional<std::size_t> rateIndex_;
    bool includesVat_ = false;
    Outcome checkLine(std::string_view name, std::string_view quantity, std::string_view price,
                      Source source);

    std::string valuePattern_ = "0.00";
    std::string quantityPattern_ = "0.00";

    std::string name_;
    std::string unit_;
    std::string quantity_;
    std::string price_;
    std::string value_;
    std::string vat_;

    std::vector<DocumentLine> lines_;
    Totals totals_;
    std::optional<Total> correcting_;
    VatMode mode_ = VatMode::SingleRate;
    std::string header_;
    bool headerVisible_ = false;
};

}  // namespace quorint
