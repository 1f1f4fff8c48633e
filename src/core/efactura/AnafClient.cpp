#include "core/efactura/AnafClient.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "core/text/AsciiText.h"

namespace quorint {

namespace {

using Json = nlohmann::json;

constexpr std::chrono::milliseconds kGap{1000};

HttpClient::Limits limits() {
    HttpClient::Limits limits;
    limits.connectTimeout = std::chrono::milliseconds(5000);
    limits.totalTimeout = std::chrono::milliseconds(15000);
    limits.maxBodyBytes = AnafClient::kMaxAnswerBytes;
    return limits;
}

// A member as text: strings as they are, numbers written out; anything else is empty.
std::string textOf(const Json& object, const char* key) {
    if (!object.is_object()) return {};
    const auto found = object.find(key);
    if (found == object.end()) return {};
    if (found->is_string()) {
        return std::string(AsciiText::trimWhitespace(found->get<std::string>()));
    }
    if (found->is_number_integer()) return std::to_string(found->get<long long>());
    return {};
}

bool flagOf(const Json& object, const char* key) {
    if (!object.is_object()) return false;
    const auto found = object.find(key);
    return found != object.end() && found->is_boolean() && found->get<bool>();
}

const Json& memberOf(const Json& object, const char* key) {
    static const Json kNone;
    if (!object.is_object()) return kNone;
    const auto found = object.find(key);
    return found == object.end() ? kNone : *found;
}

AnafClient::Lookup failed(std::string message) {
    AnafClient::Lookup lookup;
    lookup.status = AnafClient::Status::Failed;
    lookup.message = std::move(message);
    return lookup;
}

std::string addressOf(const Json& office, const std::string& whole) {
    std::string street = textOf(office, "sdenumire_Strada");
    if (const std::string number = textOf(office, "snumar_Strada"); !number.empty()) {
        street += (street.empty() ? "nr. " : " nr. ") + number;
    }
    std::string address;
    for (const std::string& part :
         {street, textOf(office, "sdetalii_Adresa"), textOf(office, "sdenumire_Localitate")}) {
        if (part.empty()) continue;
        if (!address.empty()) address += ", ";
        address += part;
    }
    return address.empty() ? whole : address;
}

}  // namespace

AnafClient::AnafClient(std::string url)
    : AnafClient(std::move(url), HttpClient(limits()), RequestPacer(kGap)) {}

AnafClient::AnafClient(std::string url, std::function<void()> whileWaiting)
    : AnafClient(std::move(url), HttpClient(limits()), RequestPacer(kGap)) {
    http_.setWhileWaiting(std::move(whileWaiting));
}

AnafClient::AnafClient(std::string url, HttpClient http, RequestPacer pacer)
    : url_(std::move(url)), http_(std::move(http)), pacer_(std::move(pacer)) {}

std::string AnafClient::digitsOf(std::string_view fiscalCode) {
    std::string digits;
    std::string_view code = AsciiText::trimWhitespace(fiscalCode);
    if (code.size() >= 2 && AsciiText::upper(code.substr(0, 2)) == "RO") code.remove_prefix(2);
    for (const char c : code) {
        if (c == ' ') continue;
        if (c < '0' || c > '9') return {};
        digits += c;
    }
    if (digits.size() < 2 || digits.size() > 10) return {};
    return digits;
}

bool AnafClient::checkDigitHolds(std::string_view digits) {
    static constexpr std::string_view kKey = "753217532";
    if (digits.size() < 2 || digits.size() > kKey.size() + 1) return false;
    const std::string_view body = digits.substr(0, digits.size() - 1);
    const std::size_t skipped = kKey.size() - body.size();
    int sum = 0;
    for (std::size_t i = 0; i < body.size(); ++i) {
        sum += (body[i] - '0') * (kKey[skipped + i] - '0');
    }
    const int check = sum * 10 % 11 % 10;
    return digits.back() - '0' == check;
}

AnafClient::Lookup AnafClient::parse(std::string_view answer) {
    const std::string_view text = AsciiText::trimWhitespace(answer);
    if (text.empty() || text.front() == '<') {
        return failed(
            "Serviciul ANAF nu este disponibil acum (a raspuns cu o pagina de eroare). "
            "Incercati mai tarziu.");
    }
    const Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        return failed("Raspunsul serviciului ANAF nu poate fi citit.");
    }
    if (const std::string code = textOf(json, "cod"); !code.empty() && code != "200") {
        const std::string message = textOf(json, "message");
        return failed("Serviciul ANAF a refuzat cererea" +
                      (message.empty() ? std::string(".") : ": " + message));
    }
    const Json& found = memberOf(json, "found");
    if (!found.is_array() || found.empty()) {
        if (!found.is_array() && !memberOf(json, "notFound").is_array()) {
            return failed("Raspunsul serviciului ANAF nu poate fi citit.");
        }
        Lookup lookup;
        lookup.status = Status::NotFound;
        lookup.message = "Codul fiscal nu a fost gasit in registrul ANAF.";
        return lookup;
    }
    const Json& record = found.front();
    const Json& general = memberOf(record, "date_generale");
    AnafCompany company;
    company.cui = textOf(general, "cui");
    company.name = textOf(general, "denumire");
    if (company.cui.empty() || company.name.empty()) {
        return failed("Raspunsul serviciului ANAF nu poate fi citit.");
    }
    const Json& office = memberOf(record, "adresa_sediu_social");
    company.address = addressOf(office, textOf(general, "adresa"));
    company.county = textOf(office, "sdenumire_Judet");
    company.postalCode = textOf(general, "codPostal");
    company.tradeRegister = textOf(general, "nrRegCom");
    company.telephone = textOf(general, "telefon");
    company.vatPayer = flagOf(memberOf(record, "inregistrare_scop_Tva"), "scpTVA");
    company.vatOnCollection = flagOf(memberOf(record, "inregistrare_RTVAI"), "statusTvaIncasare");
    const Json& inactive = memberOf(record, "stare_inactiv");
    company.inactive = flagOf(inactive, "statusInactivi");
    company.struckOff = textOf(inactive, "dataRadiere");
    company.eInvoicing = flagOf(general, "statusRO_e_Factura");
    Lookup lookup;
    lookup.status = Status::Found;
    lookup.company = std::move(company);
    return lookup;
}

AnafClient::Lookup AnafClient::lookup(std::string_view fiscalCode,
                                      std::chrono::year_month_day day) {
    const std::string digits = digitsOf(fiscalCode);
    if (digits.empty()) {
        Lookup lookup;
        lookup.status = Status::InvalidCode;
        lookup.message = "Codul fiscal \"" + std::string(fiscalCode) + "\" nu este valid.";
        return lookup;
    }
    if (!checkDigitHolds(digits)) {
        Lookup lookup;
        lookup.status = Status::InvalidCode;
        lookup.message = "Codul fiscal \"" + std::string(fiscalCode) +
                         "\" nu este valid: cifra de control nu corespunde.";
        return lookup;
    }
    char date[16] = {};
    std::snprintf(date, sizeof date, "%04d-%02u-%02u", static_cast<int>(day.year()),
                  static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
    Json query = Json::object();
    query["cui"] = std::stoll(digits);
    query["data"] = date;
    const Json request = Json::array({query});
    pacer_.wait();
    const HttpClient::Response response = http_.post(url_, "application/json", request.dump());
    if (!response.ok) {
        return failed("Serviciul ANAF nu a putut fi contactat (" + response.error + ").");
    }
    Lookup lookup = parse(response.body);
    if (lookup.status == Status::Found && lookup.company->cui != digits) {
        return failed("Serviciul ANAF a raspuns pentru alt cod fiscal.");
    }
    return lookup;
}

}  // namespace quorint
