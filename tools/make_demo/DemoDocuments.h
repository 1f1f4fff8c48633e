#pragma once

#include <nlohmann/json.hpp>

namespace quorint {

class Database;

// Registers the demo's documents as a user would in the editor: the type's entry point, the
// client picked from the list, each line typed into the entry row and added, then
// "Inregistrare" confirmed. Numbers, totals, roundings and nomenclator updates therefore come
// from the editor itself and follow it when it changes.
class DemoDocuments {
  public:
    // `documents`: objects keyed by the document columns (`TipDocument`, `DataDocument`
    // "YYYY-MM-DD", `ClientNume`) and `lines`, objects keyed by the line columns. Any refusal
    // throws with the editor's message.
    static void registerAll(Database& db, const nlohmann::json& documents);
};

}  // namespace quorint
