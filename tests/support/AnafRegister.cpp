/*
 * Builds JSON answers shaped like the register's with nlohmann::json. found() fills one record
 * from a Company, combining its fields with fixed values. notFound() lists only the asked code.
 * hostile() parses found()'s output and inserts a given text into every string value under
 * "found", leaving keys unchanged.
 */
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
          {"adresa", company.adresa},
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
          {"sdetalii_Adresa", company.details},
          {"scod_JudetAuto", "B"}}},
    };
    // "found" is an array that holds the one record.
    return Json{
        {"cod", 200}, {"message", "SUCCESS"}, {"found", {record}}, {"notFound", Json::array()}}
        .dump();
}

std::string AnafRegister::notFound(long long cui, int cod) {
    // The message follows the code: "SUCCESS" only for 200.
    return Json{{"cod", cod},
                {"message", cod == 200 ? "SUCCESS" : "NOT_FOUND"},
                {"found", Json::array()},
                {"notFound", Json::array({cui})}}
        .dump();
}

namespace {

// Recurses through arrays and objects; only string values change, and object keys are kept as they
// are.
void insertInto(Json& value, const std::string& inserted) {
    if (value.is_string()) {
        std::string text = value.get<std::string>();
        // Between two whole characters: after the first one, at the start of an empty text.
        std::size_t middle = text.empty() ? 0 : 1;
        // Skips UTF-8 continuation bytes (10xxxxxx). In "Ârs", 'Â' takes two bytes, so middle
        // moves from 1 to 2 and the text goes in after "Â".
        while (middle < text.size() && (static_cast<unsigned char>(text[middle]) & 0xC0) == 0x80) {
            ++middle;
        }
        value = text.insert(middle, inserted);
    } else if (value.is_structured()) {
        for (Json& member : value) insertInto(member, inserted);
    }
}

}  // namespace

std::string AnafRegister::hostile(const Company& company, const std::string& inserted) {
    Json answer = Json::parse(found(company));
    // Only the "found" array is altered, so "cod", "message" and "notFound" still read as a
    // success.
    insertInto(answer["found"], inserted);
    return answer.dump();
}

}  // namespace quorint::test
