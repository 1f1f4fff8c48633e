#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace quorint {

class Database;

// The SQL of qxVersiuneDocument: how many times this program wrote each document, who wrote it
// last and when. A document modified by two users is saved only over the version its editor
// loaded. A document without a row (written before the table, or by the older program) is at
// version 0.
class DocumentVersionStore {
  public:
    struct Version {
        std::int64_t number = 0;
        // SessionUser::name of the last writer; empty at version 0.
        std::string by;
        // Local time, "YYYY-MM-DD HH:MM:SS"; empty at version 0.
        std::string at;
    };
    // What a save compares with what its editor loaded.
    struct State {
        Version version;
        bool cancelled = false;
    };

    explicit DocumentVersionStore(Database& db);

    // Empty when no document has that ID.
    std::optional<State> stateOf(std::int64_t documentId);
    // The document was written again: the next version, by `by` at `when`. Called inside the
    // transaction that writes the document, which holds the write lock, so no other writer
    // moves the version between its read and its write.
    void bump(std::int64_t documentId, const std::string& by,
              std::chrono::system_clock::time_point when);

    // `when` as the table holds it, in the computer's time zone as every stored time is.
    static std::string storedTime(std::chrono::system_clock::time_point when);

  private:
    Database& db_;
};

}  // namespace quorint
