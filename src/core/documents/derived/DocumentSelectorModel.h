#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/reports/ListFilter.h"
#include "core/reports/ListModel.h"

namespace quorint {

class Clock;
class Database;
class DerivedDocuments;

// The two selection windows of derived documents: `frmSelDocModificat`, which picks an issued
// proforma, invoice or delivery note to modify, and `frmSelFacturaStorno_Proforma_Aviz`, which
// picks the invoice to reverse or the proforma or delivery note to invoice. Both list through
// the one list machinery (ListModel) with the filters they show: currency, the two period
// boxes with their pickers, and the search.
class DocumentSelectorModel {
  public:
    enum class Purpose { Modificare, Derivare };
    // The modification window's tabs, in order.
    enum class Tab { Proforme, Facturi, Avize };

    static constexpr const char* kModificationCaption =
        "Modificarea documentelor emise nu este recomandata !";
    static constexpr const char* kModificationTip = " Modificare document ! ";
    static constexpr const char* kReversalTip = "Storneaza";
    static constexpr const char* kInvoicingTip = "Factureaza";
    static constexpr const char* kAllCurrencies = "...toate ...";

    // `frmSelDocModificat`, on its invoice tab.
    static DocumentSelectorModel modification(Database& db, const Clock& clock);
    // `frmSelFacturaStorno_Proforma_Aviz` for `strTipDocument`: "Factura", "Proforma" or "Aviz".
    static DocumentSelectorModel derivation(Database& db, const Clock& clock,
                                            std::string strTipDocument);

    Purpose purpose() const { return purpose_; }
    // "Stornare facturi", "Factura din proforma", "Factura din aviz", or the modification
    // window's warning.
    std::string caption() const;
    // The tooltip of the action button.
    std::string actionTip() const;
    // The type listed: the modification tab's ("Proforma", "Factura", "Aviz") or the source's.
    const std::string& strTipDocument() const { return type_; }
    Tab tab() const { return tab_; }
    // Another tab of the modification window: its documents listed again.
    void setTab(Tab tab);

    // The currency choices, "...toate ..." first.
    static std::vector<std::string> currencyCaptions();
    void setCurrency(std::string_view caption);
    // The period boxes exclude each other: ticking one unticks the other.
    void setIssuedPeriod(bool ticked);
    void setDuePeriod(bool ticked);
    bool issuedPeriod() const { return filter_.period == ListFilter::Period::Issued; }
    bool duePeriod() const { return filter_.period == ListFilter::Period::Due; }
    // The two pickers of each period, yyyy-MM-dd; each starts at the first and the last day of
    // the current month.
    void setIssuedRange(std::string from, std::string to);
    void setDueRange(std::string from, std::string to);
    const std::string& issuedFrom() const { return issuedFrom_; }
    const std::string& issuedTo() const { return issuedTo_; }
    const std::string& dueFrom() const { return dueFrom_; }
    const std::string& dueTo() const { return dueTo_; }
    void setSearch(std::string text);

    // The list, refreshed by every filter change above.
    ListModel& list() { return list_; }

    // The document a click on the row shown at `row` chooses: a data row's, none for the
    // empty and the totals rows, which hide the action button.
    std::optional<std::int64_t> choose(std::size_t row);
    // The action (`cmdStorno`, the modification button or a double click) on the chosen
    // document; true when its data came into the editor and the window closes.
    bool act(DerivedDocuments& derived, std::int64_t documentId);

  private:
    DocumentSelectorModel(Database& db, const Clock& clock, Purpose purpose, std::string type);
    // A period box ticked or unticked: ticking one unticks the other.
    void tick(ListFilter::Period period, bool ticked);
    void refresh();

    Purpose purpose_;
    std::string type_;
    Tab tab_ = Tab::Facturi;
    ListFilter filter_;
    std::string issuedFrom_, issuedTo_, dueFrom_, dueTo_;
    ListModel list_;
};

}  // namespace quorint
