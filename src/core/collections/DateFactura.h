#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/Amount.h"

namespace quorint {

// The text of a collection (tblIncasari.Date_Factura) that lists the invoices it pays. The
// collection windows write it, the receipt, the CSV export and the reports list show it, and
// the recomputation of the rest to pay reads it back; all of them go through here.
//
// A collection against invoices holds one entry per paid invoice, in list order:
// "<series><number> / <dd.MM.yyyy>" ended by "(partial), " when the invoice keeps a rest to
// pay, else by ", ". A collection without invoice holds its free description followed by two
// blanks. Either way the last two characters are a terminator, never shown.
class DateFactura {
  public:
    // One ticked invoice of a collection.
    struct PaidInvoice {
        // SerieDocument and NumarDocument as stored; the entry joins them with nothing between.
        std::string series;
        std::string number;
        std::chrono::year_month_day date;
        // The rest to pay before this collection, and what this collection takes of it.
        Amount rest;
        Amount collected;
    };

    // The entries of `invoices`, in their order. An invoice is paid in part when its rest is
    // greater than the amount collected.
    static std::string forInvoices(const std::vector<PaidInvoice>& invoices);

    // The text of a collection without invoice: its description followed by two blanks.
    static std::string withoutInvoice(std::string_view description);

    // `dateFactura` without its terminator, as a receipt or an export shows it: the last two
    // characters dropped (a UTF-8 sequence counts as one), nothing left of a shorter text.
    static std::string shown(std::string_view dateFactura);

    // The key under which entries name an invoice: trimmed series and number, joined, in
    // lower case. Letter case does not tell two invoices apart in the collection list, so it
    // does not here either.
    static std::string invoiceKey(std::string_view series, std::string_view number);

    // The keys of the invoices the entries of `dateFactura` name, each once, in order. The key
    // of an entry is the whole text before its " / ", so "FCT1" is not named by an entry of
    // "FCT12"; a free description (ended by two blanks) names no invoice, whatever it holds.
    static std::vector<std::string> invoiceKeys(std::string_view dateFactura);

    // Whether the collection pays several invoices: its text holds two or more commas, one per
    // entry. The share of each invoice in such a collection is not known from the text.
    static bool paysSeveralInvoices(std::string_view dateFactura);
};

}  // namespace quorint
