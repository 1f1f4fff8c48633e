#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/documents/recurring/RecurringLineRow.h"
#include "core/nomenclators/ClientRow.h"

namespace quorint {

// A recurring invoice's template (qxFacturaRecurenta) with its lines, members named after the
// columns. Dates are "YYYY-MM-DD"; an empty DataSfarsit has no end and an empty EmisPanaLa
// nothing issued yet.
struct RecurringInvoiceRow {
    std::int64_t ID = 0;
    std::string SerieDocument{};
    // The client of the nomenclator the source invoice named; 0 when it named none. The
    // client's own columns are its data as that invoice held them.
    std::int64_t ClientID = 0;
    ClientRow client{};
    // "RON", "EUR" or "USD".
    std::string Moneda{"RON"};
    std::string Observatii{};
    int NrZileScadenta = 0;
    // 1 to 31; a shorter month takes its last day.
    int ZiuaLunii = 1;
    int IntervalLuni = 1;
    std::string DataInceput{};
    std::string DataSfarsit{};
    bool TrimiteEmail = false;
    // The last occurrence issued.
    std::string EmisPanaLa{};
    std::int64_t SursaDocumentID = 0;
    std::vector<RecurringLineRow> lines{};
};

}  // namespace quorint
