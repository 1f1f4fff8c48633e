#include "core/foundation/storage/Transaction.h"

#include "core/foundation/storage/Database.h"

namespace quorint {

Transaction::Transaction(Database& db, Mode mode) : db_(db) {
    db_.executeScript(mode == Mode::Immediate ? "BEGIN IMMEDIATE" : "BEGIN");
}

Transaction::~Transaction() {
    if (done_) return;
    try {
        db_.executeScript("ROLLBACK");
    } catch (...) {
        // The engine has already rolled back after some errors; nothing is left to undo.
    }
}

void Transaction::commit() {
    db_.executeScript("COMMIT");
    done_ = true;
}

}  // namespace quorint
