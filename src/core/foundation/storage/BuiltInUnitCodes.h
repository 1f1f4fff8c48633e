#pragma once

#include <array>
#include <string_view>

namespace quorint {

// The units people type on Romanian invoices and their UN/ECE Recommendation 20 (or 21) codes,
// which an electronic invoice states instead. A company starts with these in qxCoduriUM and
// edits the list; units are compared as UnitCodeStore::key makes them.
struct BuiltInUnitCode {
    std::string_view UM;
    std::string_view CodUNECE;
};

inline constexpr std::array<BuiltInUnitCode, 40> kBuiltInUnitCodes{{
    {"buc", "H87"},     {"bucata", "H87"}, {"bucati", "H87"},   {"kg", "KGM"},   {"g", "GRM"},
    {"gr", "GRM"},      {"t", "TNE"},      {"tona", "TNE"},     {"to", "TNE"},   {"l", "LTR"},
    {"litru", "LTR"},   {"litri", "LTR"},  {"ml", "MTR"},       {"m", "MTR"},    {"mp", "MTK"},
    {"m2", "MTK"},      {"mc", "MTQ"},     {"m3", "MTQ"},       {"km", "KMT"},   {"ora", "HUR"},
    {"ore", "HUR"},     {"h", "HUR"},      {"zi", "DAY"},       {"zile", "DAY"}, {"luna", "MON"},
    {"luni", "MON"},    {"an", "ANN"},     {"set", "SET"},      {"kwh", "KWH"},  {"pers", "IE"},
    {"persoana", "IE"}, {"noapte", "C62"}, {"serviciu", "C62"}, {"serv", "C62"}, {"pereche", "PR"},
    {"pachet", "XPK"},  {"cutie", "XBX"},  {"sticla", "XBO"},   {"rola", "XRO"}, {"palet", "XPX"},
}};

}  // namespace quorint
