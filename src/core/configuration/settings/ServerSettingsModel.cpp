/*
 * Shows a server company's address from section DbConnect as editable boxes, turns edited boxes
 * back into an address, and checks or saves it by connecting. load() sets onServer_, uri_, stored_
 * and fields_, and must run before the other calls. check and save both go through compose and
 * then reach. compose lays the boxes over stored_; reach connects through ServerLogin with a time
 * limit and tests for a company schema. save writes only for a company on a server whose URI
 * changed and whose server holds a company, then updates uri_ and stored_. Every failure is shown
 * through prompter_ and returned as false.
 */
#include "core/configuration/settings/ServerSettingsModel.h"

#include <algorithm>
#include <stdexcept>
#include <thread>
#include <utility>

#include "core/foundation/registry/CompanyConnection.h"
#include "core/foundation/settings/Setting.h"
#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/engines/DatabaseError.h"
#include "core/platform/Prompter.h"

namespace quorint {

namespace {

constexpr const char* kSection = "DbConnect";

// `address` with a limit on the wait for an answer, unless it sets one: a host that drops the
// packets would otherwise hold the window for minutes.
ServerAddress limited(const ServerAddress& address, int seconds) {
    ServerAddress::Parts parts = address.parts();
    const bool set = std::any_of(parts.others.begin(), parts.others.end(), [](const auto& other) {
        return other.first == "connect_timeout";
    });
    // An address that names connect_timeout keeps its own value.
    if (set) return address;
    // With seconds 10 the address gains connect_timeout=10; the limit exists only for the
    // connection, never in the stored URI.
    parts.others.emplace_back("connect_timeout", std::to_string(seconds));
    return ServerAddress::compose(parts);
}

}  // namespace

ServerSettingsModel::ServerSettingsModel(Prompter& prompter, CurrentCompany company)
    : prompter_(prompter),
      company_(std::move(company)),
      pause_([](std::chrono::milliseconds wait) { std::this_thread::sleep_for(wait); }) {}

void ServerSettingsModel::load() {
    // Exact text comparison with kServerMode.
    onServer_ =
        Setting::read(company_.settingsFile, kSection, "Mod") == CompanyConnection::kServerMode;
    uri_ = Setting::read(company_.settingsFile, kSection, CompanyConnection::kServerKey);
    // Reset before the early returns, so a reload keeps nothing from the previous one; a file
    // company or a refused URI ends with only the default port in the boxes.
    stored_ = {};
    fields_ = {.port = std::to_string(ServerAddress::kDefaultPort)};
    if (!onServer_) return;
    try {
        // uri_ stays as read even when refused, so save compares new addresses against that text.
        stored_ = ServerAddress::read(uri_).parts();
    } catch (const std::invalid_argument&) {
        return;
    }
    fields_ = {.host = stored_.host,
               .port = std::to_string(stored_.port),
               .database = stored_.database,
               .user = stored_.user,
               .sslMode = stored_.sslMode,
               .sslRootCert = stored_.sslRootCert};
}

std::string_view ServerSettingsModel::shownSslMode(const Fields& fields) {
    // An empty mode is shown as libpq's default, "prefer".
    return fields.sslMode.empty() ? std::string_view("prefer") : std::string_view(fields.sslMode);
}

bool ServerSettingsModel::certificateAsked(std::string_view sslMode) {
    return sslMode == "verify-ca" || sslMode == "verify-full";
}

std::optional<ServerAddress> ServerSettingsModel::compose(const Fields& typed, const char* title) {
    try {
        // The boxes are laid over stored_, so stored parameters without a box reach the new URI.
        ServerAddress::Parts parts = stored_;
        parts.host = typed.host;
        // An invalid_argument from readPort or compose ends in the catch below, which shows its
        // text and returns nothing.
        parts.port = ServerAddress::readPort(typed.port);
        parts.database = typed.database;
        parts.user = typed.user;
        parts.sslMode = typed.sslMode;
        // A certificate left in a box the mode does not ask for is not kept: the window no
        // longer shows it.
        parts.sslRootCert = certificateAsked(typed.sslMode) ? typed.sslRootCert : "";
        return ServerAddress::compose(parts);
    } catch (const std::invalid_argument& error) {
        prompter_.showMessage(MessageIcon::Error, error.what(), title);
        return std::nullopt;
    }
}

ServerSettingsModel::Reached ServerSettingsModel::reach(const ServerAddress& address,
                                                        const char* title) {
    // Taken before connecting so both error messages can name the server.
    const std::string server = address.shown();
    try {
        std::optional<Database> db =
            ServerLogin(prompter_, pause_).connect(limited(address, kCheckTimeoutSeconds));
        // A login the user gave up is not told here; the caller just returns false.
        if (!db) return Reached::GaveUp;
        if (CompanySchema::holdsCompany(*db)) return Reached::Company;
        prompter_.showMessage(
            MessageIcon::Error,
            "Serverul " + server + " raspunde, dar baza de date nu contine datele unei firme.",
            title);
    } catch (const DatabaseError& error) {
        prompter_.showMessage(MessageIcon::Error,
                              "Legatura cu serverul " + server + " nu a reusit.\r\n" + error.what(),
                              title);
    }
    // Both a server without company data and a DatabaseError end as Refused.
    return Reached::Refused;
}

bool ServerSettingsModel::check(const Fields& typed) {
    const std::optional<ServerAddress> address = compose(typed, kCheckTitle);
    if (!address) return false;
    // Unlike save, a check also works for a company not on a server.
    if (reach(*address, kCheckTitle) != Reached::Company) return false;
    prompter_.showMessage(MessageIcon::Information,
                          "Legatura cu serverul " + address->shown() + " este buna.", kCheckTitle);
    return true;
}

bool ServerSettingsModel::save(const Fields& typed) {
    if (!onServer_) return false;
    const std::optional<ServerAddress> address = compose(typed, kAddressTitle);
    // An unchanged URI returns false without connecting, so no restart is asked.
    if (!address || address->uri() == uri_) return false;
    if (reach(*address, kAddressTitle) != Reached::Company) return false;
    if (!Setting::write(company_.settingsFile, kSection, CompanyConnection::kServerKey,
                        address->uri(), prompter_)) {
        return false;
    }
    // uri_ and stored_ change only after the file accepted the write; fields_ is left as loaded.
    uri_ = address->uri();
    stored_ = address->parts();
    prompter_.showMessage(
        MessageIcon::Information,
        "Firma se va deschide de pe serverul " + address->shown() + ".\r\nReporniti Quorint !",
        "Inchide Quorint");
    return true;
}

std::optional<std::string> ServerSettingsModel::chooseRootCertificate() {
    // The filter offers certificate extensions first and all files second.
    return prompter_.chooseOpenFile("Certificat radacina",
                                    "Certificate (*.crt *.pem *.cer);;Toate fisierele (*)");
}

void ServerSettingsModel::explainMoveToServer() {
    // The command text carries company_.cui so the user can run it as shown.
    prompter_.showMessage(
        MessageIcon::Information,
        "Firma este intr-un fisier. Pentru a o muta pe un server PostgreSQL, creati acolo o baza "
        "de date goala, inchideti Quorint si rulati:\r\nquorint-cli company move-to-server --cui " +
            company_.cui + " --server postgresql://utilizator@server:5432/baza",
        "Server");
}

void ServerSettingsModel::explainMoveToFile() {
    prompter_.showMessage(
        MessageIcon::Information,
        "Firma este pe un server PostgreSQL. Pentru a o aduce intr-un fisier, "
        "inchideti Quorint si rulati:\r\nquorint-cli company move-to-file --cui " +
            company_.cui,
        "Server");
}

}  // namespace quorint
