#pragma once

#include <optional>
#include <string>

#include "core/documents/DocumentStore.h"

namespace quorint {

class Database;

// The SQL of qxExportEfactura: when each document was last written as an electronic invoice
// and where, so that lists can show which documents still have to be sent.
class ExportStateStore {
  public:
    struct State {
        // "YYYY-MM-DD HH:MM:SS"
        std::string DataExport;
        std::string Fisier;
    };

    explicit ExportStateStore(Database& db);

    // Keeps the newest export of the document only.
    void record(const DocumentStore::Key& key, const std::string& when, const std::string& file);
    // Empty when the document was never exported.
    std::optional<State> find(const DocumentStore::Key& key);

  private:
    Database& db_;
};

}  // namespace quorint
