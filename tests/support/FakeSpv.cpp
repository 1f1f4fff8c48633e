#include "FakeSpv.h"

#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "core/backup/ZipArchive.h"

namespace quorint::test {

namespace {

// The first stored upload gets index 5000000001, the second 5000000002.
constexpr long long kFirstIndex = 5000000001;
// An upload with index 5000000001 is downloaded as id 6000000001.
constexpr long long kDownloadOffset = 1000000000;

// Rebuilds the query from the parsed parameters, ordered by key rather than as sent: {cif=1,
// standard=UBL} becomes "?cif=1&standard=UBL"; no parameters give "".
std::string queryOf(const httplib::Request& request) {
    std::string query;
    for (const auto& [key, value] : request.params) {
        query += (query.empty() ? "?" : "&") + key + "=" + value;
    }
    return query;
}

}  // namespace

FakeSpv::FakeSpv() : server_(std::make_unique<httplib::Server>()) {
    // Every request passes here first: recorded, then refused when busy or not authorised.
    server_->set_pre_routing_handler([this](const httplib::Request& request,
                                            httplib::Response& response) {
        std::lock_guard lock(mutex_);
        // Every request is logged, including those refused below.
        requests_.push_back(request.method + " " + request.path + queryOf(request));
        // The busy flag is spent on whichever request comes next, the token endpoint included.
        if (busy_) {
            busy_ = false;
            response.status = 429;
            response.set_content(R"({"eroare":"Limita de apeluri depasita"})", "application/json");
            return httplib::Server::HandlerResponse::Handled;
        }
        // Only the FCTEL REST paths need the bearer token; the token endpoint does not.
        if (request.path.find("/FCTEL/rest/") != std::string::npos &&
            request.get_header_value("Authorization") != "Bearer " + access_) {
            response.status = 401;
            response.set_content(R"({"error":"invalid_token"})", "application/json");
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });

    server_->Post("/anaf-oauth2/v1/token", [this](const httplib::Request& request,
                                                  httplib::Response& response) {
        std::lock_guard lock(mutex_);
        const std::string grant = request.get_param_value("grant_type");
        const bool client = request.get_param_value("client_id") == kClientId &&
                            request.get_param_value("client_secret") == kClientSecret;
        // A grant is taken only with matching client credentials and either the fixed
        // authorisation code or the refresh token most recently issued.
        const bool taken =
            client &&
            ((grant == "authorization_code" && request.get_param_value("code") == kCode) ||
             (grant == "refresh_token" && request.get_param_value("refresh_token") == refresh_));
        if (!taken) {
            response.status = 400;
            response.set_content(R"({"error":"invalid_grant"})", "application/json");
            return;
        }
        // Each grant replaces both tokens, so the previous refresh token stops working; from the
        // starting count of 1, the first grant issues "acces-2" and "refresh-2".
        ++tokenNumber_;
        access_ = "acces-" + std::to_string(tokenNumber_);
        refresh_ = "refresh-" + std::to_string(tokenNumber_);
        const nlohmann::json answer{{"access_token", access_},
                                    {"refresh_token", refresh_},
                                    {"token_type", "Bearer"},
                                    {"expires_in", 7776000}};
        response.set_content(answer.dump(), "application/json");
    });

    server_->Post(R"(/(test|prod)/FCTEL/rest/upload)", [this](const httplib::Request& request,
                                                              httplib::Response& response) {
        std::lock_guard lock(mutex_);
        // The query is recorded even when the upload is then refused.
        uploadQueries_.push_back(queryOf(request));
        // A refused upload gets no index and is not stored, so the next stored upload's index is
        // unchanged.
        if (!refusal_.empty()) {
            response.set_content(
                "<?xml version=\"1.0\"?><header xmlns=\"mfp:anaf:dgti:spv:respUploadFisier:v1\" "
                "dateResponse=\"202612141030\" ExecutionStatus=\"1\"><Errors errorMessage=\"" +
                    refusal_ + "\"/></header>",
                "application/xml");
            refusal_.clear();
            return;
        }
        Upload upload;
        // The index comes from the number of uploads stored so far.
        upload.index = std::to_string(kFirstIndex + static_cast<long long>(uploads_.size()));
        upload.xml = request.body;
        // Verdicts are used in order; with none left the upload stays accepted.
        if (!verdicts_.empty()) {
            upload.accepted = verdicts_.front();
            verdicts_.pop_front();
        }
        response.set_content(
            "<?xml version=\"1.0\"?><header xmlns=\"mfp:anaf:dgti:spv:respUploadFisier:v1\" "
            "dateResponse=\"202612141030\" ExecutionStatus=\"0\" index_incarcare=\"" +
                upload.index + "\"/>",
            "application/xml");
        // The upload is stored before any delay, so a stareMesaj sent during the delay already
        // finds it.
        uploads_.push_back(std::move(upload));
        const std::chrono::milliseconds delay = uploadDelay_;
        uploadDelay_ = std::chrono::milliseconds(0);
        if (delay.count() > 0) {
            // Taken in, then the answer is late: the lock is let go while waiting.
            mutex_.unlock();
            std::this_thread::sleep_for(delay);
            mutex_.lock();
        }
    });

    server_->Get(R"(/(test|prod)/FCTEL/rest/stareMesaj)", [this](const httplib::Request& request,
                                                                 httplib::Response& response) {
        std::lock_guard lock(mutex_);
        const std::string index = request.get_param_value("id_incarcare");
        for (Upload& upload : uploads_) {
            if (upload.index != index) continue;
            // Every ask is counted: the first answers "in prelucrare", each later one gives the
            // decided state.
            const bool decided = ++upload.asked > 1;
            const std::string stare = !decided ? "in prelucrare" : upload.accepted ? "ok" : "nok";
            std::string attributes = "stare=\"" + stare + "\"";
            // The download id is only offered once the upload is decided.
            if (decided) {
                attributes += " id_descarcare=\"" +
                              std::to_string(std::stoll(index) + kDownloadOffset) + "\"";
            }
            response.set_content(
                "<?xml version=\"1.0\"?><header "
                "xmlns=\"mfp:anaf:dgti:efactura:stareMesajFactura:v1\" " +
                    attributes + "/>",
                "application/xml");
            return;
        }
        // An unknown index is answered with an error file rather than an HTTP error status.
        response.set_content(
            "<?xml version=\"1.0\"?><header xmlns=\"mfp:anaf:dgti:efactura:stareMesajFactura:v1\">"
            "<Errors errorMessage=\"Nu exista factura cu id_incarcare= " +
                index + "\"/></header>",
            "application/xml");
    });

    server_->Get(R"(/(test|prod)/FCTEL/rest/descarcare)", [this](const httplib::Request& request,
                                                                 httplib::Response& response) {
        std::lock_guard lock(mutex_);
        const std::string id = request.get_param_value("id");
        for (const Upload& upload : uploads_) {
            // Stored uploads are matched first, by mapping each index to its download id; only
            // then are received invoices looked up.
            if (std::to_string(std::stoll(upload.index) + kDownloadOffset) != id) continue;
            if (upload.accepted) {
                response.set_content(
                    zipOf({{upload.index + ".xml", upload.xml},
                           {"semnatura_" + upload.index + ".xml", "<Signature>ANAF</Signature>"}}),
                    "application/zip");
            } else {
                response.set_content(
                    zipOf({{upload.index + ".xml",
                            "<?xml version=\"1.0\"?><header "
                            "xmlns=\"mfp:anaf:dgti:efactura:mesajEroriFactuta:v1\" "
                            "Index_incarcare=\"" +
                                upload.index + "\"><Error errorMessage=\"" + kRefusal +
                                "\"/></header>"}}),
                    "application/zip");
            }
            return;
        }
        // Received invoices are found by the id given to receive.
        if (const auto found = received_.find(id); found != received_.end()) {
            response.set_content(zipOf({{id + ".xml", found->second.second},
                                        {"semnatura_" + id + ".xml", "<Signature/>"}}),
                                 "application/zip");
            return;
        }
        response.set_content(R"({"eroare":"Pentru id=)" + id +
                                 R"( nu exista inregistrata nici o factura",)"
                                 R"("titlu":"Descarcare mesaj"})",
                             "application/json");
    });

    server_->Get(R"(/(test|prod)/FCTEL/rest/listaMesajeFactura)",
                 [this](const httplib::Request& request, httplib::Response& response) {
                     std::lock_guard lock(mutex_);
                     nlohmann::json messages = nlohmann::json::array();
                     // All received invoices are listed whatever cif or zile asks for; the cif is
                     // only echoed back, while the sender is the cif given to receive.
                     for (const auto& [id, sent] : received_) {
                         messages.push_back({{"data_creare", "202612131200"},
                                             {"cif", request.get_param_value("cif")},
                                             {"id_solicitare", id},
                                             {"detalii", "Factura cu id_incarcare=" + id +
                                                             " emisa de cif_emitent=" + sent.first +
                                                             " pentru cif_beneficiar=" +
                                                             request.get_param_value("cif")},
                                             {"tip", "FACTURA PRIMITA"},
                                             {"id", id}});
                     }
                     // An empty list is answered with an error message, not an empty array.
                     if (messages.empty()) {
                         response.set_content(R"({"eroare":"Nu exista mesaje in ultimele )" +
                                                  request.get_param_value("zile") +
                                                  R"( zile","titlu":"Lista Mesaje"})",
                                              "application/json");
                         return;
                     }
                     const nlohmann::json answer{{"mesaje", messages},
                                                 {"serial", "1234AA456"},
                                                 {"cui", request.get_param_value("cif")},
                                                 {"titlu", "Lista Mesaje disponibile"}};
                     response.set_content(answer.dump(), "application/json");
                 });

    // Touches no shared state, so it takes no lock. The second capture is FACT1 or FCN, which must
    // find an invoice or a credit note root by substring in the body.
    server_->Post(R"(/(test|prod)/FCTEL/rest/transformare/(FACT1|FCN)/DA)",
                  [](const httplib::Request& request, httplib::Response& response) {
                      const bool creditNote = request.matches[2] == "FCN";
                      const bool matches =
                          request.body.find(creditNote ? "<CreditNote" : "<Invoice") !=
                          std::string::npos;
                      if (!matches) {
                          response.set_content(
                              R"({"stare":"nok","Messages":[{"message":"E: Fisierul transmis nu )"
                              R"(este conform standardului ales"}],"trace_id":"1"})",
                              "application/json");
                          return;
                      }
                      response.set_content(renderingOf(request.body), "application/pdf");
                  });

    // The port is chosen by the system; a non-positive result means nothing could be bound.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("no free port on 127.0.0.1");
    // The wait below makes the server accept requests as soon as the constructor returns.
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FakeSpv::~FakeSpv() {
    // stop makes listen_after_bind return so the thread can be joined.
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

std::string FakeSpv::baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::string FakeSpv::zipOf(const std::vector<std::pair<std::string, std::string>>& files) const {
    // A counter shared by all instances, combined with the port, keeps concurrent folders apart.
    static std::atomic<int> made{0};
    const auto folder =
        std::filesystem::temp_directory_path() /
        ("quorint-fake-spv-" + std::to_string(port_) + "-" + std::to_string(made++));
    std::filesystem::create_directories(folder);
    std::vector<std::filesystem::path> paths;
    for (const auto& [name, content] : files) {
        std::ofstream(folder / name, std::ios::binary) << content;
        paths.push_back(folder / name);
    }
    // The archive is built from real files, read back whole, and the folder deleted again; it runs
    // while the caller holds the mutex.
    ZipArchive::write(folder / "archive.zip", paths);
    std::ifstream in(folder / "archive.zip", std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::filesystem::remove_all(folder);
    return bytes;
}

std::string FakeSpv::renderingOf(const std::string& xml) {
    // A PDF-like text whose only varying part is the body's size in bytes.
    return "%PDF-1.4\n% transformare, " + std::to_string(xml.size()) + " octeti\n%%EOF\n";
}

void FakeSpv::decide(std::vector<bool> verdicts) {
    std::lock_guard lock(mutex_);
    // Replaces any verdicts still queued.
    verdicts_.assign(verdicts.begin(), verdicts.end());
}

void FakeSpv::refuseNextUpload(std::string message) {
    std::lock_guard lock(mutex_);
    refusal_ = std::move(message);
}

void FakeSpv::expireToken() {
    std::lock_guard lock(mutex_);
    // Only the access token changes; refresh_ still works, so a refresh grant issues a valid token
    // again.
    access_ = "expirat";
}

void FakeSpv::busyOnce() {
    std::lock_guard lock(mutex_);
    busy_ = true;
}

void FakeSpv::delayNextUpload(std::chrono::milliseconds delay) {
    std::lock_guard lock(mutex_);
    uploadDelay_ = delay;
}

void FakeSpv::receive(std::string id, std::string cif, std::string xml) {
    std::lock_guard lock(mutex_);
    // Receiving the same id again replaces the earlier sender and content.
    received_[std::move(id)] = {std::move(cif), std::move(xml)};
}

std::vector<std::string> FakeSpv::uploads() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> bodies;
    // Refused uploads were never stored, so they are not among these bodies.
    for (const Upload& upload : uploads_) bodies.push_back(upload.xml);
    return bodies;
}

std::vector<std::string> FakeSpv::uploadQueries() const {
    std::lock_guard lock(mutex_);
    return uploadQueries_;
}

std::vector<std::string> FakeSpv::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::string FakeSpv::accessToken() const {
    std::lock_guard lock(mutex_);
    return access_;
}

}  // namespace quorint::test
