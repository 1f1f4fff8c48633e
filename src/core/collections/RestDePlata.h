#pragma once

#include <cstdint>
#include <vector>

namespace quorint {

class Database;

// The rest to pay of open invoices, recomputed from the collections that pay them.
class RestDePlata {
  public:
    // For every "Factura" (cancelled invoices included) sets RestDePlata =
    // TotalValoareValuta_Ron minus the shares that the allocation rows of the collections that
    // stand (not cancelled) allot to it, found by the invoice's ID, written as a plain number.
    // The collections' Date_Factura is only the text a receipt prints: an invoice renumbered
    // after a payment keeps it, another that takes the old number does not inherit it, and
    // "F1" number 1 is never confused with "F" number 11.
    //
    // Amounts are added exactly. An invoice whose payments or rest would lie beyond the range
    // of Amount (only damaged rows hold such numbers) is left unchanged; the others are still
    // recomputed.
    //
    // Everything is written in one transaction, and only rows whose value changes are touched;
    // the same transaction tells RestWatch that the rests are right again.
    static void Recalculeaza_RestDePlata(Database& db);

    // The same recomputation for the named invoices alone, after an action that touched only
    // them (a collection registered, cancelled or restored). IDs of rows that are not invoices
    // are passed over.
    static void recalculateInvoices(Database& db, const std::vector<std::int64_t>& invoiceIds);
};

}  // namespace quorint
