#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/reports/ListColumn.h"
#include "core/reports/ListFilter.h"

namespace quorint {

// What one list window, or one tab of it, lists: its rows (the table and the document types),
// its columns, and the filters it never shows, which keep a fixed value. ListWindows builds
// the program's lists; ListModel runs them.
struct ListQuery {
    // Documents come from tblDocumente, collections from tblIncasari.
    enum class Source { Documents, Collections };
    // A column displayed at another position than its place among the columns as created.
    struct Move {
        std::size_t column = 0;
        std::size_t position = 0;
    };

    Source source = Source::Documents;
    // The document types listed, letter case ignored: exactly `type`, or with `typePrefix`
    // every type that begins with it ("Factura" for all invoices). Empty lists every type.
    std::string type{};
    bool typePrefix = false;

    // Column fields name the columns of the list's rows (ListModel::kDocumentFields and
    // kCollectionFields); the key column is first.
    std::vector<ListColumn> columns{};
    std::optional<Move> moved{};
    // The running-number column ("Nr.crt"), numbered 1, 2, 3… in the order shown.
    std::optional<std::size_t> runningNumber{};
    // The amount columns: shown with the value pattern and summed in the totals rows.
    std::vector<std::size_t> amounts{};
    // The column naming a row's currency ("RON" where it is empty). Most amount columns are in
    // the row's own currency, so the totals add the rows of one currency at a time.
    std::optional<std::size_t> currency{};
    // The empty row and the totals rows after the rows, their captions in this column.
    std::optional<std::size_t> totalsLabel{};
    // The last column of a cancelled row reads "Anulat !" (the reports window marks them grey).
    bool cancelledMark = false;
    // Only documents whose value without VAT is above 0: no reversal, no zero-value invoice.
    bool positiveOnly = false;
    // The search also looks at the client name, not only at series and number.
    bool searchesNames = true;
    // Collections: the search also looks at the invoices a collection pays.
    bool searchesInvoices = false;
    // The rows carry each invoice's e-Factura state (field "EFactura", from qxSpvFactura) and
    // the filter's `spv` applies.
    bool spvState = false;
    // The filter's client is compared as the client index compares names, ASCII letter case
    // ignored and every other letter as it is, so the index finds a client's rows among every
    // client's; otherwise as a search compares texts, by reading every row.
    bool clientByIndex = false;
    std::optional<ListFilter::Paid> fixedPaid{};
    std::optional<ListFilter::Cancelled> fixedCancelled{};
};

}  // namespace quorint
