#pragma once

#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace quorint::test {

// The tax authority's e-Factura online system as its public documentation describes it, on
// 127.0.0.1 for as long as the object lives: the OAuth2 token endpoint, and behind a bearer
// token upload, stareMesaj, descarcare, listaMesajeFactura and transformare. Each upload is "in
// prelucrare"
// the first time its state is asked, then decided as scripted; a decided upload's archive holds
// the invoice and a signature, or the file of its errors.
class FakeSpv {
  public:
    // The authorisation code the fake takes.
    static constexpr const char* kCode = "cod-autorizare-123";
    static constexpr const char* kClientId = "client-quorint";
    static constexpr const char* kClientSecret = "secret-quorint";
    // The tokens it takes at first, as `efactura token set` would give them.
    static constexpr const char* kFirstAccess = "acces-1";
    static constexpr const char* kFirstRefresh = "refresh-1";
    static constexpr const char* kRefusal = "E: eroare validare BR-RO-010 Numarul facturii";

    FakeSpv();
    ~FakeSpv();
    FakeSpv(const FakeSpv&) = delete;
    FakeSpv& operator=(const FakeSpv&) = delete;

    // "http://127.0.0.1:<port>"
    std::string baseUrl() const;

    // The decisions of the next uploads, in order: true "ok", false "nok"; "ok" when none is
    // left.
    void decide(std::vector<bool> verdicts);
    // The next upload is refused outright (ExecutionStatus 1) with that message.
    void refuseNextUpload(std::string message);
    // The token in use stops being taken: the next request answers 401.
    void expireToken();
    // The next request answers 429.
    void busyOnce();
    // The next upload is taken but its answer comes only after `delay`.
    void delayNextUpload(std::chrono::milliseconds delay);
    // An invoice a supplier sent, listed as "FACTURA PRIMITA" and downloadable by `id`.
    void receive(std::string id, std::string cif, std::string xml);

    // The PDF the fake's transformare makes of an invoice.
    static std::string renderingOf(const std::string& xml);

    // The bodies of the uploads taken, in order, and their queries.
    std::vector<std::string> uploads() const;
    std::vector<std::string> uploadQueries() const;
    // "GET /test/FCTEL/rest/stareMesaj?id_incarcare=…", in order.
    std::vector<std::string> requests() const;
    std::string accessToken() const;

  private:
    struct Upload {
        std::string index;
        std::string xml;
        bool accepted = true;
        int asked = 0;
    };

    std::string zipOf(const std::vector<std::pair<std::string, std::string>>& files) const;

    std::unique_ptr<httplib::Server> server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::deque<bool> verdicts_;
    std::string refusal_;
    bool busy_ = false;
    std::chrono::milliseconds uploadDelay_{0};
    int tokenNumber_ = 1;
    std::string access_ = kFirstAccess;
    std::string refresh_ = kFirstRefresh;
    std::vector<Upload> uploads_;
    std::vector<std::string> uploadQueries_;
    std::map<std::string, std::pair<std::string, std::string>> received_;
    std::vector<std::string> requests_;
};

}  // namespace quorint::test
