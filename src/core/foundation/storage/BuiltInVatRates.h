#pragma once

#include <array>
#include <string_view>

namespace quorint {

// The VAT rates every company offers whatever the user adds, marked "x" in tblCoteTVA.
// Romania's standard rate is 21 % and its reduced rate 11 % since 1 August 2025; the earlier
// rates stay because documents issued under them are still corrected and reissued. The
// current rates come first so that, among rates of one name, they are the first offered.
struct BuiltInVatRate {
    std::string_view DenumireCotaTVA;
    int ValoareCotaTVA;
};

inline constexpr std::array<BuiltInVatRate, 10> kBuiltInVatRates{{
    {"Normala", 21},
    {"Normala", 24},
    {"Normala", 20},
    {"Normala", 19},
    {"Redusa", 11},
    {"Redusa", 9},
    {"SFDD", 0},
    {"SDD", 0},
    {"T.Inversa", 0},
    {"TVA inclus", 0},
}};

// The mark of a built-in rate in CotaTVADefault.
inline constexpr std::string_view kBuiltInVatRateMark = "x";

// The rate item a new company's editor starts with.
inline constexpr std::string_view kNewCompanyVatRateItem = "21% - Normala";

}  // namespace quorint
