#include "AnafRegister.h"

#include <nlohmann/json.hpp>

namespace quorint::test {

using Json = nlohmann::json;

std::string AnafRegister::found(const Company& company) {
    const Json record{
        {"date_generale",
         {{"cui", company.cui},
          {"data", "2026-12-13"},
          {"denumire", company.name},
          {"adresa", "MUNICIPIUL BUCUREŞTI, SECTOR 3, ALE ADRIAN CÂRSTEA, NR.3"},
          {"nrRegCom", "J2015006292405"},
          {"telefon", "0213184570"},
          {"codPostal", "030167"},
          {"statusRO_e_Factura", true}}},
        {"inregistrare_scop_Tva", {{"scpTVA", company.payer}, {"perioade_TVA", Json::array()}}},
        {"inregistrare_RTVAI",
         {{"dataInceputTvaInc", ""}, {"statusTvaIncasare", company.onCollection}}},
        {"stare_inactiv",
         {{"dataInactivare", company.inactive ? "2025-02-01" : ""},
          {"dataRadiere", ""},
          {"statusInactivi", company.inactive}}},
        {"adresa_sediu_social",
         {{"sdenumire_Strada", "Ale. Adrian Cârstea"},
          {"snumar_Strada", "3"},
          {"sdenumire_Localitate", "Sector 3 Mun. Bucureşti"},
          {"sdenumire_Judet", "MUNICIPIUL BUCUREŞTI"},
          {"sdetalii_Adresa", "BL.33B, SC.2"},
          {"scod_JudetAuto", "B"}}},
    };
    return Json{
        {"cod", 200}, {"message", "SUCCESS"}, {"found", {record}}, {"notFound", Json::array()}}
        .dump();
}

std::string AnafRegister::notFound(long long cui) {
    return Json{{"cod", 200},
                {"message", "SUCCESS"},
                {"found", Json::array()},
                {"notFound", Json::array({cui})}}
        .dump();
}

}  // namespace quorint::test
