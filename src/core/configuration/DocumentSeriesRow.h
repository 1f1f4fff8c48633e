#pragma once

#include <cstdint>
#include <string>

namespace quorint {

// A document series (tblSeriiDocumenteFurnizor), members named after the columns.
struct DocumentSeriesRow {
    // 0 until the row is stored.
    std::int64_t ID = 0;
    // "Factura", "Chitanta", "Proforma" or "Aviz".
    std::string FurnizorTipDocument{};
    std::string FurnizorSerieDocument{};
    std::int64_t FurnizorPrimulNrDocument = 1;
    // The number the next document of the series receives.
    std::int64_t FurnizorNrCurentDocument = 1;
    // "activ" for the series in use for its type, empty otherwise.
    std::string FurnizorSerieActiva{};
};

}  // namespace quorint
