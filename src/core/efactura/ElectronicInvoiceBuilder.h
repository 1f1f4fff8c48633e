#pragma once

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
    };

    explicit ElectronicInvoiceBuilder(Database& db);

    Result build(const DocumentStore::Key& key);

  private:
    // The invoice a reversal cancels: the newest invoice of the same client and currency,
    // issued before it, whose lines the reversal repeats with the opposite quantities.
    std::optional<ElectronicInvoice::Reference> reversedInvoice(
        const DocumentStore::Stored& reversal);

    Database& db_;
    DocumentStore documents_;
};

}  // namespace quorint
