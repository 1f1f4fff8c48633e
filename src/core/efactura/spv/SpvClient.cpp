/*
 * Talks to the e-Factura REST API and the OAuth endpoints through HttpClient, turning each answer
 * into a result with an Outcome and a Romanian message for the user. Token requests post forms to
 * the auth URL; API requests go through call, which adds the bearer token and retries busy answers
 * with doubling pauses through the injected sleep. Answers are read with libxml2 or
 * nlohmann::json, and any answer whose shape differs from the expected one becomes kUnreadable
 * rather than a partial result. upload also separates Failed, where the invoice surely did not
 * arrive, from Lost, where it may have.
 */
#include "core/efactura/spv/SpvClient.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>

#include "core/text/PrintableText.h"

namespace quorint {

namespace {

using Json = nlohmann::json;

// Three attempts with a first pause of 1000 ms give pauses of 1 s and then 2 s, and no pause after
// the last attempt.
constexpr int kAttempts = 3;
constexpr std::chrono::milliseconds kFirstPause{1000};

struct DocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

// libxml2 takes strings as unsigned char; this only casts.
const xmlChar* x(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

// An attribute of the root element; empty when missing.
std::string attribute(xmlNode* node, const char* name) {
    // xmlGetProp returns a copy that the caller frees with xmlFree, so it is copied into a
    // std::string first.
    xmlChar* value = xmlGetProp(node, x(name));
    if (value == nullptr) return {};
    std::string text(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return text;
}

// The errorMessage of every Errors element under the root, one a line.
std::string errorsOf(xmlNode* root) {
    std::string messages;
    // Only direct children of the root are looked at; messages left empty by PrintableText are
    // dropped, and two errors give "first\nsecond".
    for (xmlNode* child = root->children; child != nullptr; child = child->next) {
        if (child->type != XML_ELEMENT_NODE || xmlStrcmp(child->name, x("Errors")) != 0) continue;
        const std::string message = PrintableText::of(attribute(child, "errorMessage"));
        if (message.empty()) continue;
        if (!messages.empty()) messages += '\n';
        messages += message;
    }
    return messages;
}

// Null when the body is not well-formed XML; the same parse flags as in SpvArchive keep it off the
// network and quiet.
std::unique_ptr<xmlDoc, DocFree> parse(const std::string& body) {
    return std::unique_ptr<xmlDoc, DocFree>(
        xmlReadMemory(body.data(), static_cast<int>(body.size()), nullptr, nullptr,
                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
}

bool digitsOnly(const std::string& text) {
    // An empty text or one of more than 20 characters fails: "5001234567" passes, "12a" does not.
    return !text.empty() && text.size() <= 20 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

const std::string kUnreadable = "Raspunsul sistemului e-Factura (SPV) nu poate fi citit.";

// Why a request without an answer the program can use failed.
std::string failureText(const HttpClient::Response& response) {
    // Unreadable and None fall through to kUnreadable; a Status failure names the code, as in
    // "eroarea HTTP 500.".
    switch (response.failure) {
        case HttpClient::Failure::NoConnection:
            return "Sistemul e-Factura (SPV) nu poate fi contactat: verificati conexiunea la "
                   "internet.";
        case HttpClient::Failure::Timeout:
            return "Sistemul e-Factura (SPV) nu a raspuns in timp util.";
        case HttpClient::Failure::Status:
            return "Sistemul e-Factura (SPV) a raspuns cu eroarea HTTP " +
                   std::to_string(response.status) + ".";
        case HttpClient::Failure::Unreadable:
        case HttpClient::Failure::None:
            break;
    }
    return kUnreadable;
}

// The authority's own words about a refusal, from a JSON or XML error body.
std::string refusalOf(const std::string& body) {
    // JSON is tried first, and the keys in this order, so with both "error" and
    // "error_description" the description wins. XML is tried only when the body is not JSON at
    // all; JSON with none of the keys, or an empty body, gives nothing.
    try {
        const Json object = Json::parse(body);
        for (const char* key : {"eroare", "message", "error_description", "error"}) {
            if (object.is_object() && object.contains(key) && object[key].is_string()) {
                return PrintableText::of(object[key].get<std::string>());
            }
        }
    } catch (const Json::exception&) {
        if (const auto doc = parse(body)) {
            if (xmlNode* root = xmlDocGetRootElement(doc.get())) return errorsOf(root);
        }
    }
    return {};
}

// Whether the request came back whole; otherwise `result` says why: a token not taken, or the
// failure in words.
template <typename Result>
bool answered(const HttpClient::Response& response, Result& result) {
    // 401 is checked before ok, so a rejected token is reported as Unauthorized with no message,
    // leaving the caller to refresh it.
    if (response.status == 401) {
        result.outcome = SpvClient::Outcome::Unauthorized;
        return false;
    }
    if (!response.ok) {
        result.message = failureText(response);
        return false;
    }
    return true;
}

}  // namespace

SpvClient::SpvClient(Endpoints endpoints, HttpClient http, Sleep sleep)
    : endpoints_(std::move(endpoints)), http_(std::move(http)), sleep_(std::move(sleep)) {}

// The unreserved characters of RFC 3986 pass unchanged; every other byte becomes "%" and two
// uppercase hex digits, high nibble first, so a space becomes "%20" and "/" becomes "%2F".
std::string SpvClient::percentEncoded(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
            (byte >= '0' && byte <= '9') || byte == '-' || byte == '_' || byte == '.' ||
            byte == '~') {
            encoded += c;
        } else {
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0x0F];
        }
    }
    return encoded;
}

std::string SpvClient::api(const std::string& operation) const {
    std::string base = endpoints_.apiUrl;
    while (base.ends_with('/')) base.pop_back();
    return base + "/" + endpoints_.environment + "/FCTEL/rest/" + operation;
}

std::string SpvClient::authorizeUrl(const Application& application) const {
    std::string base = endpoints_.authUrl;
    while (base.ends_with('/')) base.pop_back();
    // Every value in the query is percent-encoded on its own, so a redirect address keeps its ":"
    // and "/" as escapes.
    return base + "/anaf-oauth2/v1/authorize?response_type=code&client_id=" +
           percentEncoded(application.clientId) +
           "&redirect_uri=" + percentEncoded(application.redirectUri) + "&token_content_type=jwt";
}

SpvClient::Tokens SpvClient::exchangeCode(const Application& application,
                                          const std::string& code) const {
    // The code is exchanged with the same redirect_uri that the authorize address carried, as
    // OAuth requires for this grant.
    return tokens("grant_type=authorization_code&code=" + percentEncoded(code) +
                  "&redirect_uri=" + percentEncoded(application.redirectUri) +
                  "&client_id=" + percentEncoded(application.clientId) + "&client_secret=" +
                  percentEncoded(application.clientSecret) + "&token_content_type=jwt");
}

SpvClient::Tokens SpvClient::refresh(const Application& application,
                                     const std::string& refreshToken) const {
    return tokens("grant_type=refresh_token&refresh_token=" + percentEncoded(refreshToken) +
                  "&client_id=" + percentEncoded(application.clientId) + "&client_secret=" +
                  percentEncoded(application.clientSecret) + "&token_content_type=jwt");
}

// Shared by exchangeCode and refresh; the endpoint comes from authUrl, not apiUrl.
SpvClient::Tokens SpvClient::tokens(const std::string& form) const {
    std::string base = endpoints_.authUrl;
    while (base.ends_with('/')) base.pop_back();
    const HttpClient::Response response =
        http_.post(base + "/anaf-oauth2/v1/token", "application/x-www-form-urlencoded", form);
    Tokens result;
    if (!response.ok) {
        // Any 4xx, 401 included, is a refusal; anything else that failed, such as no connection or
        // a 5xx, is Failed.
        result.outcome =
            response.status >= 400 && response.status < 500 ? Outcome::Refused : Outcome::Failed;
        const std::string said = refusalOf(response.errorBody);
        // For example "Autorizarea a fost refuzata de ANAF: " and the authority's words, or just
        // "." after the first part when it gave none.
        result.message = result.outcome == Outcome::Refused
                             ? "Autorizarea a fost refuzata de ANAF" +
                                   (said.empty() ? std::string(".") : ": " + said + ".")
                             : failureText(response);
        return result;
    }
    try {
        const Json object = Json::parse(response.body);
        // A missing or non-string key gives an empty text: a body with an access token but no
        // refresh token is still Done, and expiresIn is set only when expires_in is an integer.
        const auto text = [&object](const char* key) {
            return object.contains(key) && object[key].is_string() ? object[key].get<std::string>()
                                                                   : std::string();
        };
        result.accessToken = text("access_token");
        result.refreshToken = text("refresh_token");
        if (object.contains("expires_in") && object["expires_in"].is_number_integer()) {
            result.expiresIn = object["expires_in"].get<std::int64_t>();
        }
    } catch (const Json::exception&) {
        // A body that is not JSON clears the access token, which sends it to kUnreadable below.
        result.accessToken.clear();
    }
    if (result.accessToken.empty()) {
        result.message = kUnreadable;
        return result;
    }
    result.outcome = Outcome::Done;
    return result;
}

HttpClient::Response SpvClient::call(const std::string& token, const std::string& url,
                                     const std::string* body, bool retryServerErrors) const {
    HttpClient http = http_;
    http.addHeader("Authorization: Bearer " + token);
    std::chrono::milliseconds pause = kFirstPause;
    HttpClient::Response response;
    // Only answers that say the server is busy are retried; upload passes false for
    // retryServerErrors, so a 502 or 504 after an upload is not sent again. When all three
    // attempts are busy, the last response is returned.
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        response = body != nullptr ? http.post(url, "text/plain", *body) : http.get(url);
        // 429 and 503 say the request was not taken in, so even an upload may go again.
        const bool busy = response.status == 429 || response.status == 503 ||
                          (retryServerErrors && (response.status == 502 || response.status == 504));
        // Breaking on the last attempt avoids a pause that nothing would follow.
        if (!busy || attempt == kAttempts) break;
        sleep_(pause);
        pause *= 2;
    }
    return response;
}

SpvClient::Upload SpvClient::upload(const std::string& token, const std::string& xml,
                                    const std::string& cif, bool foreign) const {
    std::string url = api("upload?standard=UBL&cif=" + percentEncoded(cif));
    // The cif is percent-encoded; a foreign buyer adds extern=DA to the address.
    if (foreign) url += "&extern=DA";
    const HttpClient::Response response = call(token, url, &xml, false);
    Upload result;
    if (response.status == 401) {
        result.outcome = Outcome::Unauthorized;
        return result;
    }
    if (!response.ok) {
        // No connection, 429, 503 or any 4xx is counted as Failed; a timeout, an unreadable answer
        // or another 5xx is Lost, since the invoice may have been taken in.
        const bool known = response.failure == HttpClient::Failure::NoConnection ||
                           response.status == 429 || response.status == 503 ||
                           (response.status >= 400 && response.status < 500);
        result.outcome = known ? Outcome::Failed : Outcome::Lost;
        const std::string said = refusalOf(response.errorBody);
        // A 4xx with the authority's words becomes Refused with those words; a 4xx with none stays
        // Failed with the HTTP code in words.
        if (response.status >= 400 && response.status < 500 && !said.empty()) {
            result.outcome = Outcome::Refused;
            result.message = said;
        } else {
            result.message = failureText(response);
        }
        return result;
    }
    const auto doc = parse(response.body);
    xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    if (root == nullptr || xmlStrcmp(root->name, x("header")) != 0) {
        // An answer came but says nothing the program can read: the upload may have arrived.
        result.outcome = Outcome::Lost;
        result.message = kUnreadable;
        return result;
    }
    // ExecutionStatus "1" is a refusal; "0" with an all-digit index_incarcare is Done; any other
    // value, or an index that is not digits, is Lost.
    const std::string status = attribute(root, "ExecutionStatus");
    if (status == "1") {
        result.outcome = Outcome::Refused;
        result.message = errorsOf(root);
        if (result.message.empty()) result.message = "Factura a fost respinsa la incarcare.";
        return result;
    }
    result.index = attribute(root, "index_incarcare");
    if (status != "0" || !digitsOnly(result.index)) {
        result.outcome = Outcome::Lost;
        result.message = kUnreadable;
        // The index is cleared so that a Lost result never carries an index that failed the check.
        result.index.clear();
        return result;
    }
    result.outcome = Outcome::Done;
    return result;
}

// Errors in the header make the answer Refused; otherwise stare must be one of the four known
// values, and "ok" or "nok" also need an all-digit id_descarcare. "in prelucrare" without an id is
// Done with an empty idDescarcare.
SpvClient::State SpvClient::state(const std::string& token, const std::string& index) const {
    const HttpClient::Response response =
        call(token, api("stareMesaj?id_incarcare=" + percentEncoded(index)), nullptr, true);
    State result;
    if (!answered(response, result)) return result;
    const auto doc = parse(response.body);
    xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    if (root == nullptr || xmlStrcmp(root->name, x("header")) != 0) {
        result.message = kUnreadable;
        return result;
    }
    if (const std::string errors = errorsOf(root); !errors.empty()) {
        result.outcome = Outcome::Refused;
        result.message = errors;
        return result;
    }
    result.stare = attribute(root, "stare");
    result.idDescarcare = attribute(root, "id_descarcare");
    static const std::vector<std::string> kStates{"ok", "nok", "in prelucrare",
                                                  "XML cu erori nepreluat de sistem"};
    const bool known = std::find(kStates.begin(), kStates.end(), result.stare) != kStates.end();
    const bool needsDownload = result.stare == "ok" || result.stare == "nok";
    if (!known || (needsDownload && !digitsOnly(result.idDescarcare))) {
        // stare is cleared so that callers never act on an unknown state.
        result.stare.clear();
        result.message = kUnreadable;
        return result;
    }
    result.outcome = Outcome::Done;
    return result;
}

SpvClient::Download SpvClient::download(const std::string& token, const std::string& id) const {
    const HttpClient::Response response =
        call(token, api("descarcare?id=" + percentEncoded(id)), nullptr, true);
    Download result;
    if (!answered(response, result)) return result;
    // An archive begins "PK"; anything else is the authority saying why there is none.
    if (!response.body.starts_with("PK")) {
        // The response counted as ok, so the authority's words are in body rather than in
        // errorBody; words make it Refused, no words make it Failed with kUnreadable.
        const std::string said = refusalOf(response.body);
        result.outcome = said.empty() ? Outcome::Failed : Outcome::Refused;
        result.message = said.empty() ? kUnreadable : said;
        return result;
    }
    result.outcome = Outcome::Done;
    result.archive = response.body;
    return result;
}

SpvClient::Messages SpvClient::messages(const std::string& token, const std::string& cif,
                                        int days) const {
    const HttpClient::Response response =
        call(token,
             api("listaMesajeFactura?zile=" + std::to_string(std::clamp(days, 1, 60)) +
                 "&cif=" + percentEncoded(cif)),
             nullptr, true);
    Messages result;
    if (!answered(response, result)) return result;
    try {
        const Json object = Json::parse(response.body);
        // Throwing a json type_error sends a body that is not an object to the same catch as
        // malformed JSON.
        if (!object.is_object()) throw Json::type_error::create(302, "not an object", nullptr);
        if (object.contains("eroare")) {
            // "Nu exista mesaje in ultimele N zile" is an empty list, not a failure.
            const std::string said = object["eroare"].is_string()
                                         ? PrintableText::of(object["eroare"].get<std::string>())
                                         : std::string();
            if (said.starts_with("Nu exista mesaje")) {
                result.outcome = Outcome::Done;
                return result;
            }
            result.outcome = Outcome::Refused;
            result.message = said.empty() ? kUnreadable : said;
            return result;
        }
        if (!object.contains("mesaje") || !object["mesaje"].is_array()) {
            throw Json::type_error::create(302, "no messages", nullptr);
        }
        // Each item needs all six keys as strings and an all-digit id; one bad item throws and the
        // catch below drops the whole list.
        for (const Json& item : object["mesaje"]) {
            const auto text = [&item](const char* key) {
                if (!item.contains(key) || !item[key].is_string()) {
                    throw Json::type_error::create(302, "missing key", nullptr);
                }
                return PrintableText::of(item[key].get<std::string>());
            };
            Message message{text("id"),      text("data_creare"),
                            text("cif"),     text("id_solicitare"),
                            text("detalii"), text("tip")};
            if (!digitsOnly(message.id)) {
                throw Json::type_error::create(302, "not an id", nullptr);
            }
            result.messages.push_back(std::move(message));
        }
    } catch (const Json::exception&) {
        result.messages.clear();
        result.message = kUnreadable;
        return result;
    }
    result.outcome = Outcome::Done;
    return result;
}

// The XML is parsed here first, and its root element picks the standard; anything that is neither
// Invoice nor CreditNote is refused before any request is sent.
SpvClient::Rendering SpvClient::render(const std::string& token, const std::string& xml) const {
    Rendering result;
    // The standard goes in the address: FACT1 for an invoice, FCN for a credit note.
    const auto doc = parse(xml);
    xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    const bool invoice = root != nullptr && xmlStrcmp(root->name, x("Invoice")) == 0;
    const bool creditNote = root != nullptr && xmlStrcmp(root->name, x("CreditNote")) == 0;
    if (!invoice && !creditNote) {
        result.outcome = Outcome::Refused;
        result.message = "Fisierul nu este o factura sau o nota de creditare UBL.";
        return result;
    }
    const HttpClient::Response response = call(
        token, api(std::string("transformare/") + (invoice ? "FACT1" : "FCN") + "/DA"), &xml, true);
    if (!answered(response, result)) return result;
    // A PDF body begins "%PDF-", and only such a body counts as the rendering.
    if (response.body.starts_with("%PDF-")) {
        result.outcome = Outcome::Done;
        result.pdf = response.body;
        return result;
    }
    // No PDF: the authority says why, as {"stare": "nok", "Messages": [{"message": …}]}.
    try {
        const Json object = Json::parse(response.body);
        // Each message of an object item is joined with newlines; items without a string "message"
        // are skipped.
        if (object.is_object() && object.contains("Messages") && object["Messages"].is_array()) {
            for (const Json& item : object["Messages"]) {
                if (!item.is_object() || !item.contains("message") ||
                    !item["message"].is_string()) {
                    continue;
                }
                if (!result.message.empty()) result.message += '\n';
                result.message += PrintableText::of(item["message"].get<std::string>());
            }
        }
    } catch (const Json::exception&) {
        result.message.clear();
    }
    // With no Messages, refusalOf's keys are tried next; words found make the result Refused, and
    // none make it Failed with kUnreadable.
    if (result.message.empty()) result.message = refusalOf(response.body);
    result.outcome = result.message.empty() ? Outcome::Failed : Outcome::Refused;
    if (result.message.empty()) result.message = kUnreadable;
    return result;
}

}  // namespace quorint
