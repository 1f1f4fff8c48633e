#include "core/foundation/storage/Transaction.h"

#include <sqlite3.h>

#include <stdexcept>

#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/engines/DatabaseError.h"

namespace quorint {

Transaction::Transaction(Database& db, Mode mode) : db_(db) {
    // The engine's own state decides, so a transaction also nests inside one that was begun
    // without this class.
    if (db_.inTransaction()) {
        // Names are never reused on a connection: a stale name can only miss, never release
        // someone else's savepoint.
        savepoint_ = "quorint_savepoint_" + std::to_string(++db_.savepointsBegun_);
        db_.executeScript("SAVEPOINT " + savepoint_);
    } else {
        db_.connection_->begin(mode == Mode::Immediate);
        // The network folder can go away under a running program while the open file stays
        // readable; what is written then would be lost with it, so nothing is.
        if (db_.fileHasMoved()) {
            db_.connection_->end(false);
            throw DatabaseError(
                SQLITE_IOERR, "Retea intrerupta: fisierul bazei de date \"" + db_.path().string() +
                                  "\" nu mai este la locul lui.\r\nReporniti Quorint !");
        }
    }
    depth_ = db_.openTransactions_.size();
    db_.openTransactions_.push_back(this);
}

Transaction::~Transaction() {
    if (!isOpen()) return;
    // Inner transactions still open end here too: their rows go with this one's.
    db_.openTransactions_.resize(depth_);
    try {
        if (savepoint_.empty()) {
            db_.connection_->end(false);
        } else {
            // ROLLBACK TO keeps the savepoint open; RELEASE then ends it.
            db_.executeScript("ROLLBACK TO SAVEPOINT " + savepoint_ + "; RELEASE SAVEPOINT " +
                              savepoint_);
        }
    } catch (...) {
        // The engine has already rolled back after some errors; nothing is left to undo.
    }
}

void Transaction::commit() {
    if (!isOpen()) throw std::logic_error("The transaction has already ended");
    if (db_.openTransactions_.back() != this) {
        throw std::logic_error("A transaction begun inside this one is still open");
    }
    if (savepoint_.empty()) {
        db_.connection_->end(true);
    } else {
        db_.executeScript("RELEASE SAVEPOINT " + savepoint_);
    }
    db_.openTransactions_.pop_back();
}

bool Transaction::isOpen() const {
    return depth_ < db_.openTransactions_.size() && db_.openTransactions_[depth_] == this;
}

}  // namespace quorint
