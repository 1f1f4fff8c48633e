#pragma once

#include <string>
#include <string_view>

#include "core/reports/ListQuery.h"

namespace quorint {

// The lists of the program, each with its rows, columns and fixed filters.
class ListWindows {
  public:
    // The reports window's documents list for the type of its tab ("Proforma", "Aviz") or its
    // invoice kind ("Factura": every invoice type; "Factura storno" or, with `exactType`,
    // "Factura": that type only). The widths follow the paid state (narrower columns and the
    // rest to pay shown when it is not "toate") and the due-date period box (the due date
    // shown in place of the issue date). Invoices show their e-Factura state ("netrimis", "in
    // prelucrare", "ok" with the day of the answer, "nok", "necunoscut").
    static ListQuery reportsDocuments(std::string_view type, bool exactType, ListFilter::Paid paid,
                                      bool dueShown);
    // The reports window's collections list.
    static ListQuery reportsCollections();
    // `frmSelDocModificat` on the tab of `type`: "Proforma", "Factura" (every invoice type)
    // or "Aviz"; the key is the document's ID. Cancelled documents are not listed.
    static ListQuery modificationSelector(std::string_view type);
    // `frmSelFacturaStorno_Proforma_Aviz` for the source type "Factura" (the invoices to
    // reverse: no reversal and no zero-value invoice), "Proforma" or "Aviz"; the key is the
    // client's ID. Cancelled documents are not listed.
    static ListQuery derivedSelector(std::string_view sourceType);
    // `frmSelIncasare`'s invoice list: normal invoices with a rest to pay, not cancelled, of
    // the chosen client (found through the client index), searched by series and number only,
    // without totals rows; the amount to collect after the columns of the table, then, hidden,
    // the series, the number and the issue date as stored.
    static ListQuery invoicesToCollect();

    // The header of the series column of the derived-invoice selector: the source type.
    static std::string seriesHeader(std::string_view sourceType) { return std::string(sourceType); }
};

}  // namespace quorint
