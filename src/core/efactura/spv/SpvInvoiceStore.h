#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/documents/DocumentStore.h"
#include "core/foundation/storage/Statement.h"

namespace quorint {

class Database;

// The SQL of qxSpvFactura: what became of each invoice sent to the e-Factura online system.
class SpvInvoiceStore {
  public:
    // Stare: the upload's answer was lost, so the invoice may or may not have arrived.
    static constexpr const char* kUnknown = "necunoscut";
    // Uploaded, with its index; the authority has not decided yet.
    static constexpr const char* kInProgress = "in prelucrare";
    static constexpr const char* kAccepted = "ok";
    static constexpr const char* kRefused = "nok";

    struct Invoice {
        std::int64_t DocumentID = 0;
        std::string Stare;
        std::string IndexIncarcare;
        // "YYYY-MM-DD HH:MM:SS", local time.
        std::string DataIncarcare;
        std::string DataStare;
        std::string IdDescarcare;
        // The authority's messages about a refused invoice, one a line.
        std::string Mesaje;
    };

    // An invoice the system has not accepted yet.
    struct Pending {
        DocumentStore::Key key;
        std::string DataDocument;
        std::int64_t ID = 0;
    };

    explicit SpvInvoiceStore(Database& db);

    // The invoices (every type beginning "Factura") issued on or after `day` ("YYYY-MM-DD…"),
    // not cancelled and not accepted by the system, oldest first.
    std::vector<Pending> notAcceptedSince(const std::string& day);

    // The invoices (of the types the system takes) not cancelled and never sent, oldest first.
    std::vector<Pending> unsent();

    std::optional<Invoice> find(std::int64_t documentId);
    // The Stare of the invoice with that ID, nullopt when it was never sent; one statement
    // serves a list's many rows.
    std::optional<std::string> stareOf(std::int64_t documentId);
    // Every invoice in that state, oldest upload first.
    std::vector<Invoice> inState(const std::string& stare);
    // Before an upload: were its answer lost, the invoice stays marked as perhaps sent.
    void beginUpload(std::int64_t documentId, const std::string& when);
    void uploaded(std::int64_t documentId, const std::string& index, const std::string& when);
    // The upload was refused outright: nothing arrived, nothing is kept.
    void forget(std::int64_t documentId);
    void decided(std::int64_t documentId, const std::string& stare, const std::string& when,
                 const std::string& idDescarcare, const std::string& mesaje);
    // The authority's archive: the signed invoice, or the file of its errors.
    void keepArchive(std::int64_t documentId, const std::string& bytes);
    std::string archive(std::int64_t documentId);

  private:
    Database& db_;
    std::optional<Statement> stare_;
};

}  // namespace quorint
