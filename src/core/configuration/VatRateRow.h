#pragma once

#include <cstdint>
#include <string>

namespace quorint {

// A VAT rate offered by the editor (tblCoteTVA), members named after the columns.
struct VatRateRow {
    std::string DenumireCotaTVA{};
    // Whole percent.
    std::int64_t ValoareCotaTVA = 0;
    // "x" for a built-in rate, empty for the user's own.
    std::string CotaTVADefault{};
};

}  // namespace quorint
