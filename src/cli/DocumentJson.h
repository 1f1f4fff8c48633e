#pragma once

#include <nlohmann/json.hpp>
#include <ostream>

#include "core/documents/DocumentStore.h"
#include "core/documents/StoredDocument.h"

namespace quorint {

// A stored document as "document show" writes it: its ID and every mapped column keyed by its
// column name, each as the file holds it (NULL as null), then the client's origin and the
// lines. The columns come from kDocumentColumns and kDocumentLineColumns, so a column added to
// a table's map is shown without a change here.
class DocumentJson {
  public:
    static nlohmann::json of(const StoredDocument& stored,
                             const DocumentStore::ClientOrigin& origin);
    // One "Column<TAB>text" row for each, a blank row before each line.
    static void writeText(std::ostream& out, const StoredDocument& stored,
                          const DocumentStore::ClientOrigin& origin);
};

}  // namespace quorint
