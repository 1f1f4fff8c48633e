#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/documents/DocumentStore.h"
#include "core/efactura/ElectronicInvoice.h"

namespace quorint {

class Database;

// Gathers a stored invoice ("Factura", "Factura avans", "Factura storno") into what its
// electronic invoice states, and finds at the same time everything the national rules need
// that the document lacks, so the user fixes it all in one go.
class ElectronicInvoiceBuilder {
  public:
    struct Result {
        // Set only when nothing is missing.
        std::optional<ElectronicInvoice> invoice;
        // One Romanian sentence per fault, naming the field to fix; empty when none.
        std::vector<std::string> missing;
        // A reversal written before the invoice it reverses was recorded with it, when not
        // exactly one invoice fits: the invoices the user may choose from, newest first.
        struct Candidate {
            std::int64_t id = 0;
            // "F0012 din 03.11.2026, 1.190,00 RON"
            std::string label;
        };
        std::vector<Candidate> reversalCandidates;
        // The document's ID; 0 when it was not found.
        std::int64_t documentId = 0;
    };

    explicit ElectronicInvoiceBuilder(Database& db);

    Result build(const DocumentStore::Key& key);

  private:
    // The invoice a reversal cancels: the one recorded when the reversal was made; for a
    // reversal made before that was recorded, the one invoice of the same client and currency,
    // issued before it, whose lines the reversal repeats with the opposite quantities. Else
    // empty, with the fault and the candidates in `result`.
    std::optional<ElectronicInvoice::Reference> reversedInvoice(const StoredDocument& reversal,
                                                                std::int64_t reversalId,
                                                                Result& result);

    Database& db_;
    DocumentStore documents_;
};

}  // namespace quorint
