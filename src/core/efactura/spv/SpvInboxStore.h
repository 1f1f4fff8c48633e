#pragma once

#include <string>
#include <vector>

namespace quorint {

class Database;

// The SQL of qxSpvPrimite: the invoices suppliers sent the company through the e-Factura online
// system, each downloaded once and kept.
class SpvInboxStore {
  public:
    struct Received {
        std::string IdMesaj;
        // As the system gives it: "YYYYMMDDHHMM".
        std::string DataCreare;
        std::string CifEmitent;
        std::string Detalii;
        bool downloaded = false;
    };

    explicit SpvInboxStore(Database& db);

    // Adds the message unless it is already listed; true when it was new.
    bool add(const Received& received);
    bool has(const std::string& idMesaj);
    void keepArchive(const std::string& idMesaj, const std::string& bytes);
    std::string archive(const std::string& idMesaj);
    // Newest first.
    std::vector<Received> all();

  private:
    Database& db_;
};

}  // namespace quorint
