/*
 * Asks the tax authority's register about one fiscal code and turns its JSON answer into a Lookup.
 * lookup normalises the code with digitsOf and refuses it when checkDigitHolds fails, then waits
 * on the pacer and posts a one-element JSON array. It hands the body to parse, and a 404 body as
 * well, since the service reports unknown codes that way. parse reads the found and notFound
 * lists, the answer's code and the first record through helpers that give empty text or false for
 * a missing or mistyped member. The address is rebuilt from the structured office plus unit parts
 * taken from the one-line address.
 */
#include "core/efactura/AnafClient.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <vector>

#include "core/text/AsciiText.h"
#include "core/text/PrintableText.h"

namespace quorint {

namespace {

using Json = nlohmann::json;

// The smallest gap the pacer keeps between two requests.
constexpr std::chrono::milliseconds kGap{1000};

// Connecting may take 5 s and the whole exchange 15 s; a longer body is cut off at
// kMaxAnswerBytes.
HttpClient::Limits limits() {
    HttpClient::Limits limits;
    limits.connectTimeout = std::chrono::milliseconds(5000);
    limits.totalTimeout = std::chrono::milliseconds(15000);
    limits.maxBodyBytes = AnafClient::kMaxAnswerBytes;
    return limits;
}

// Shared by parse and failureMessage for any answer not in the documented shape.
constexpr const char* kUnreadable = "Raspunsul serviciului ANAF nu poate fi citit.";

// A member as text: strings as they can be shown, numbers written out; anything else is
// empty.
std::string textOf(const Json& object, const char* key) {
    // Integers are written in decimal, so a numeric "cui" compares as text with the typed digits;
    // booleans, floats and null give empty.
    if (!object.is_object()) return {};
    const auto found = object.find(key);
    if (found == object.end()) return {};
    if (found->is_string()) {
        return std::string(
            AsciiText::trimBlanks(PrintableText::of(found->get_ref<const std::string&>())));
    }
    if (found->is_number_integer()) return std::to_string(found->get<long long>());
    return {};
}

// Only a JSON true counts: "true" as a string or 1 gives false.
bool flagOf(const Json& object, const char* key) {
    if (!object.is_object()) return false;
    const auto found = object.find(key);
    return found != object.end() && found->is_boolean() && found->get<bool>();
}

const Json& memberOf(const Json& object, const char* key) {
    // A missing member gives a static null rather than an error, so chains such as
    // memberOf(memberOf(…)) keep working and end in empty values.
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

// The comma-separated parts of an address, without their blanks.
std::vector<std::string> partsOf(std::string_view address) {
    std::vector<std::string> parts;
    while (!address.empty()) {
        const std::size_t comma = address.find(',');
        const std::string_view part = AsciiText::trimBlanks(address.substr(0, comma));
        if (!part.empty()) parts.emplace_back(part);
        if (comma == std::string_view::npos) break;
        address.remove_prefix(comma + 1);
    }
    return parts;
}

// "BL.33B", "SC. 2", "ETAJ 4", "AP.17": a block, staircase, floor or flat and its value.
bool isUnit(std::string_view part) {
    // The word must be followed by a dot or a blank and then something not blank: "BL.33B" and
    // "BLOC 3" count, "BL." and "BL33" do not, and "BLVD" fails because 'V' follows "BL".
    static constexpr std::string_view kWords[] = {"BLOC", "BL", "SCARA",      "SC",
                                                  "ETAJ", "ET", "APARTAMENT", "AP"};
    const std::string upper = AsciiText::upper(part);
    for (const std::string_view word : kWords) {
        if (!upper.starts_with(word) || upper.size() == word.size()) continue;
        const char next = upper[word.size()];
        if (next != '.' && next != ' ') continue;
        if (!AsciiText::trimBlanks(std::string_view(upper).substr(word.size() + 1)).empty()) {
            return true;
        }
    }
    return false;
}

// "BL.33B" and "bl 33b" are one block.
std::string comparable(std::string_view part) {
    // "BL.33B", "bl 33b" and "BL. 33 B" all give "BL33B".
    std::string kept;
    for (const char c : AsciiText::upper(part)) {
        if (c != ' ' && c != '.') kept += c;
    }
    return kept;
}

// The structured office of the answer holds street, number, details and locality; the block,
// staircase, floor and flat are often only in the register's one-line address, whence they are
// taken after the details that do not already name them.
std::string addressOf(const Json& office, const std::string& whole) {
    std::string street = textOf(office, "sdenumire_Strada");
    if (const std::string number = textOf(office, "snumar_Strada"); !number.empty()) {
        street += (street.empty() ? "nr. " : " nr. ") + number;
    }
    const std::string details = textOf(office, "sdetalii_Adresa");
    const std::string locality = textOf(office, "sdenumire_Localitate");
    // With no structured field the one-line address is used as it stands, possibly empty.
    if (street.empty() && details.empty() && locality.empty()) return whole;
    std::vector<std::string> named;
    for (const std::string& part : partsOf(details)) named.push_back(comparable(part));
    std::vector<std::string> parts{street, details};
    for (const std::string& part : partsOf(whole)) {
        if (!isUnit(part)) continue;
        std::string key = comparable(part);
        if (std::find(named.begin(), named.end(), key) != named.end()) continue;
        // Added to `named` as well, so a unit repeated in the one-line address is taken once.
        named.push_back(std::move(key));
        parts.push_back(part);
    }
    parts.push_back(locality);
    std::string address;
    for (const std::string& part : parts) {
        // Empty street, details or locality leave no empty piece between commas.
        if (part.empty()) continue;
        if (!address.empty()) address += ", ";
        address += part;
    }
    return address;
}

AnafClient::Lookup notFound() {
    AnafClient::Lookup lookup;
    lookup.status = AnafClient::Status::NotFound;
    lookup.message = "Codul fiscal nu a fost gasit in registrul ANAF.";
    return lookup;
}

// libcurl's own words are for developers; the user reads what became of the request.
std::string failureMessage(const HttpClient::Response& response) {
    // None and NoConnection fall through to the connection message below.
    switch (response.failure) {
        case HttpClient::Failure::Timeout:
            return "Serviciul ANAF nu a raspuns in timp util. Incercati mai tarziu.";
        case HttpClient::Failure::Status:
            return "Serviciul ANAF a raspuns cu eroarea HTTP " + std::to_string(response.status) +
                   ". Incercati mai tarziu.";
        case HttpClient::Failure::Unreadable:
            return kUnreadable;
        case HttpClient::Failure::None:
        case HttpClient::Failure::NoConnection:
            break;
    }
    return "Serviciul ANAF nu a putut fi contactat. Verificati conexiunea la internet.";
}

}  // namespace

AnafClient::AnafClient(std::string url, std::filesystem::path stampFile,
                       std::function<void()> whileWaiting)
    : AnafClient(std::move(url), HttpClient(limits()), RequestPacer(kGap, std::move(stampFile))) {
    http_.setWhileWaiting(std::move(whileWaiting));
}

AnafClient::AnafClient(std::string url, HttpClient http, RequestPacer pacer)
    : url_(std::move(url)), http_(std::move(http)), pacer_(std::move(pacer)) {}

// "RO 12345678" and "ro1234 5678" both give "12345678"; only blanks are removed inside, and any
// other character, a tab included, makes the code invalid.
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
    // digitsOf allows at most 10 digits, so the body never needs more than the 9 weights and
    // `skipped` never wraps.
    if (digits.size() < 2 || digits.size() > kKey.size() + 1) return false;
    const std::string_view body = digits.substr(0, digits.size() - 1);
    const std::size_t skipped = kKey.size() - body.size();
    int sum = 0;
    for (std::size_t i = 0; i < body.size(); ++i) {
        sum += (body[i] - '0') * (kKey[skipped + i] - '0');
    }
    // "19": the body "1" lines up with the last weight 2, so sum 2, 20 % 11 is 9 and 9 % 10 is 9,
    // and the code holds; "18" does not. The last % 10 makes a remainder of 10 count as 0.
    const int check = sum * 10 % 11 % 10;
    return digits.back() - '0' == check;
}

AnafClient::Lookup AnafClient::parse(std::string_view answer) {
    const std::string_view text = AsciiText::trimWhitespace(answer);
    // An empty body or an HTML page is told as the service being down, not as an unreadable
    // answer.
    if (text.empty() || text.front() == '<') {
        return failed(
            "Serviciul ANAF nu este disponibil acum (a raspuns cu o pagina de eroare). "
            "Incercati mai tarziu.");
    }
    // No callback and exceptions off: bad JSON gives a discarded value instead of throwing.
    const Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return failed(kUnreadable);
    const Json& found = memberOf(json, "found");
    const Json& missing = memberOf(json, "notFound");
    // The code named among those not found is the answer, whatever code the body carries.
    const bool named = missing.is_array() && !missing.empty();
    if (!named) {
        // "cod" passes when missing or "200", written as a number or a string; any other value is
        // a refusal, with the service's message when it gave one.
        if (const std::string code = textOf(json, "cod"); !code.empty() && code != "200") {
            const std::string message = textOf(json, "message");
            return failed("Serviciul ANAF a refuzat cererea" +
                          (message.empty() ? std::string(".") : ": " + message));
        }
    }
    if (!found.is_array() || found.empty()) {
        // An empty found list with a notFound array is NotFound; neither list being an array is
        // unreadable.
        if (!found.is_array() && !missing.is_array()) return failed(kUnreadable);
        return notFound();
    }
    // Only the first record is read; lookup then checks that its cui is the code asked for.
    const Json& record = found.front();
    const Json& general = memberOf(record, "date_generale");
    AnafCompany company;
    company.cui = textOf(general, "cui");
    company.name = textOf(general, "denumire");
    // Without a code and a name the record is treated as unreadable.
    if (company.cui.empty() || company.name.empty()) return failed(kUnreadable);
    const Json& office = memberOf(record, "adresa_sediu_social");
    company.address = addressOf(office, textOf(general, "adresa"));
    company.county = textOf(office, "sdenumire_Judet");
    company.postalCode = textOf(general, "codPostal");
    company.tradeRegister = textOf(general, "nrRegCom");
    company.telephone = textOf(general, "telefon");
    // A missing section gives false through memberOf and flagOf.
    company.vatPayer = flagOf(memberOf(record, "inregistrare_scop_Tva"), "scpTVA");
    company.vatOnCollection = flagOf(memberOf(record, "inregistrare_RTVAI"), "statusTvaIncasare");
    const Json& inactive = memberOf(record, "stare_inactiv");
    company.inactive = flagOf(inactive, "statusInactivi");
    // The strike-off date as the register writes it; empty when the member is missing or not a
    // string or integer.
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
        // The message echoes the code as typed, not its digits.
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
    // Sixteen bytes hold "YYYY-MM-DD" and its terminator.
    char date[16] = {};
    std::snprintf(date, sizeof date, "%04d-%02u-%02u", static_cast<int>(day.year()),
                  static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
    Json query = Json::object();
    // digits holds 2 to 10 digits, well within long long, so the code is sent as a JSON number.
    query["cui"] = std::stoll(digits);
    query["data"] = date;
    const Json request = Json::array({query});
    // Waits only for codes that passed both checks: refused codes return earlier and are never
    // sent.
    pacer_.wait();
    const HttpClient::Response response = http_.post(url_, "application/json", request.dump());
    if (!response.ok) {
        // The service also tells an unknown code with 404 and the notFound list.
        if (response.failure == HttpClient::Failure::Status && response.status == 404) {
            if (Lookup missing = parse(response.errorBody); missing.status == Status::NotFound) {
                return missing;
            }
        }
        return failed(failureMessage(response));
    }
    Lookup lookup = parse(response.body);
    // A Found answer whose cui differs from the digits sent is reported as a failure.
    if (lookup.status == Status::Found && lookup.company->cui != digits) {
        return failed("Serviciul ANAF a raspuns pentru alt cod fiscal.");
    }
    return lookup;
}

}  // namespace quorint
