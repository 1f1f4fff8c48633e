#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/Amount.h"

namespace quorint {

// The text of a collection (tblIncasari.Date_Factura) that lists the invoices it pays. The
// collection windows write it, and the receipt, the CSV export and the reports list show it;
// all of them go through here. What a collection pays each invoice is kept in its allocation
// rows, never read back from this text.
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
};

}  // namespace quorint
