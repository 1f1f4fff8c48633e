/*
 * Checks typed country codes against a sorted list and answers two questions about a code: whether
 * it is in the European Union, and what its VAT prefix is. read() normalizes the input and
 * validates it. inEuropeanUnion() and vatPrefix() expect a code in capitals, as read() returns it,
 * since neither folds case.
 */
#include "core/text/CountryCodes.h"

#include <algorithm>
#include <array>

#include "core/text/AsciiText.h"

namespace quorint {

namespace {

// binary_search needs this array in ascending order; a code added out of place could stop being
// found.
constexpr std::array<std::string_view, 249> kCodes{
    "AD", "AE", "AF", "AG", "AI", "AL", "AM", "AO", "AQ", "AR", "AS", "AT", "AU", "AW", "AX", "AZ",
    "BA", "BB", "BD", "BE", "BF", "BG", "BH", "BI", "BJ", "BL", "BM", "BN", "BO", "BQ", "BR", "BS",
    "BT", "BV", "BW", "BY", "BZ", "CA", "CC", "CD", "CF", "CG", "CH", "CI", "CK", "CL", "CM", "CN",
    "CO", "CR", "CU", "CV", "CW", "CX", "CY", "CZ", "DE", "DJ", "DK", "DM", "DO", "DZ", "EC", "EE",
    "EG", "EH", "ER", "ES", "ET", "FI", "FJ", "FK", "FM", "FO", "FR", "GA", "GB", "GD", "GE", "GF",
    "GG", "GH", "GI", "GL", "GM", "GN", "GP", "GQ", "GR", "GS", "GT", "GU", "GW", "GY", "HK", "HM",
    "HN", "HR", "HT", "HU", "ID", "IE", "IL", "IM", "IN", "IO", "IQ", "IR", "IS", "IT", "JE", "JM",
    "JO", "JP", "KE", "KG", "KH", "KI", "KM", "KN", "KP", "KR", "KW", "KY", "KZ", "LA", "LB", "LC",
    "LI", "LK", "LR", "LS", "LT", "LU", "LV", "LY", "MA", "MC", "MD", "ME", "MF", "MG", "MH", "MK",
    "ML", "MM", "MN", "MO", "MP", "MQ", "MR", "MS", "MT", "MU", "MV", "MW", "MX", "MY", "MZ", "NA",
    "NC", "NE", "NF", "NG", "NI", "NL", "NO", "NP", "NR", "NU", "NZ", "OM", "PA", "PE", "PF", "PG",
    "PH", "PK", "PL", "PM", "PN", "PR", "PS", "PT", "PW", "PY", "QA", "RE", "RO", "RS", "RU", "RW",
    "SA", "SB", "SC", "SD", "SE", "SG", "SH", "SI", "SJ", "SK", "SL", "SM", "SN", "SO", "SR", "SS",
    "ST", "SV", "SX", "SY", "SZ", "TC", "TD", "TF", "TG", "TH", "TJ", "TK", "TL", "TM", "TN", "TO",
    "TR", "TT", "TV", "TW", "TZ", "UA", "UG", "UM", "US", "UY", "UZ", "VA", "VC", "VE", "VG", "VI",
    "VN", "VU", "WF", "WS", "YE", "YT", "ZA", "ZM", "ZW"};

// Also sorted for binary_search. Greece stands here as "GR", its country code, not as the "EL"
// that vatPrefix() gives.
constexpr std::array<std::string_view, 27> kEuropeanUnion{
    "AT", "BE", "BG", "CY", "CZ", "DE", "DK", "EE", "ES", "FI", "FR", "GR", "HR", "HU",
    "IE", "IT", "LT", "LU", "LV", "MT", "NL", "PL", "PT", "RO", "SE", "SI", "SK"};

}  // namespace

std::string CountryCodes::read(std::string_view typed) {
    // " ro\n" becomes "RO". Only the ends are trimmed, so " r o " becomes "R O" and is refused.
    const std::string code = AsciiText::upper(AsciiText::trimWhitespace(typed));
    // Empty input, or any text not in the list, gives an empty string.
    if (!std::binary_search(kCodes.begin(), kCodes.end(), code)) return {};
    return code;
}

bool CountryCodes::inEuropeanUnion(std::string_view code) {
    // The search is case-sensitive: "ro" is not found, so pass the code as read() gives it.
    return std::binary_search(kEuropeanUnion.begin(), kEuropeanUnion.end(), code);
}

std::string CountryCodes::vatPrefix(std::string_view code) {
    // Any other text, even one that is not in the list, comes back unchanged.
    return code == "GR" ? std::string("EL") : std::string(code);
}

}  // namespace quorint
