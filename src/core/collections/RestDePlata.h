#pragma once

#include <cstdint>
#include <vector>

namespace quorint {

class Database;

// The rest to pay of open invoices, recomputed from the collections that pay them.
class RestDePlata {
  public:
    // For every "Factura" whose RestDePlata reads as non-zero (cancelled invoices included),
    // sets RestDePlata = TotalValoareValuta_Ron minus the amounts of the collections that list
    // the invoice in their Date_Factura, written as a plain number. Collections whose Anulat is
    // non-zero (cancelled) are not counted; 0 and NULL count. An invoice listed in any counted
    // collection that pays several invoices (two or more commas in its Date_Factura) is left
    // unchanged: that collection's share of it is not known from the text alone.
    //
    // A collection lists an invoice when one of its entries "<series><number> / <date>" has the
    // invoice's trimmed series and number as its key, compared without regard to ASCII letter
    // case: "FCT1" is not paid by entries of "FCT12" or "FCT13".
    //
    // Amounts are added exactly. An invoice whose payments or rest would lie beyond the range
    // of Amount (only damaged rows hold such numbers) is left unchanged; the others are still
    // recomputed.
    //
    // Everything is written in one transaction, and only rows whose text changes are touched.
    static void Recalculeaza_RestDePlata(Database& db);

    // The same recomputation for the named invoices alone, after an action that touched only
    // them (a collection registered, cancelled or restored). The collections of an invoice are
    // found through its allocation rows, then counted by the rule above, so an invoice comes
    // out as the whole recomputation leaves it unless some collection names it in its text
    // without an allocation row; the start-up recomputation still counts those. IDs of rows
    // that are not invoices are passed over.
    static void recalculateInvoices(Database& db, const std::vector<std::int64_t>& invoiceIds);
};

}  // namespace quorint
