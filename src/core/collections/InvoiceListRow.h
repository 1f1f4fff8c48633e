#pragma once

#include <cstdint>
#include <string>

#include "core/text/Amount.h"

namespace quorint {

// One invoice of the collection window's list (frmSelIncasare), its cells as the list shows
// them, plus what the registration needs of the stored row.
struct InvoiceListRow {
    bool ticked = false;
    std::int64_t IDFactura = 0;
    // Running number, 1 for the top row.
    std::string nrCrt{};
    std::string Cumparator{};
    std::string CursValutar{};
    // SerieDocument immediately followed by NumarDocument.
    std::string serieFactura{};
    // dd.MM.yyyy.
    std::string dataEmiterii{};
    std::string dataScadentei{};
    std::string valoareFaraTva{};
    std::string Moneda{};
    // The grand total in the invoice's currency, with the value pattern.
    std::string valoareFactura{};
    std::string restDePlata{};
    // What the user collects on it; empty while unticked.
    std::string valoareDeIncasat{};

    std::string SerieDocument{};
    std::string NumarDocument{};
    // As stored, "YYYY-MM-DD HH:MM:SS".
    std::string DataDocument{};

    // The values computed with, read once with the row: CursValutar's and restDePlata's.
    Amount rate{};
    Amount rest{};
    // valoareDeIncasat's, set with it.
    Amount toCollect{};
};

}  // namespace quorint
