#pragma once

#include <cstddef>
#include <string>

namespace quorint {

class Database;

// All the rows of one save land together or not at all: rolled back unless committed.
//
// Transactions nest, so an operation that must be atomic works alone and inside a caller's
// save. Begun while the connection is already in a transaction, one is a savepoint of it: its
// commit keeps its rows as part of the outer transaction (they reach the file only when the
// outermost one commits), and ending without commit undoes its own rows only. Nested
// transactions end in the reverse order of their beginning, as scopes do.
class Transaction {
  public:
    enum class Mode {
        Deferred,
        // Takes the write lock at once; used by saves that take a document number, so two
        // installations sharing a file cannot draw the same number.
        //
        // Inside an outer transaction no lock is taken, whatever the mode: a savepoint lives
        // under the lock of its outer transaction. Under an Immediate outer transaction (or
        // one that has written already) nobody else can write until it ends. Under a deferred
        // outer transaction that has only read, the first write takes the lock then and may
        // fail with SQLITE_BUSY when another installation is writing; what was read stays
        // consistent, but the save fails. A caller that wraps a numbering save therefore
        // begins its own transaction Immediate.
        Immediate
    };

    explicit Transaction(Database& db, Mode mode = Mode::Deferred);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Throws DatabaseError when the engine refuses (for instance another installation holds a
    // lock past the busy timeout); the transaction then rolls back on destruction. Throws
    // std::logic_error while a transaction begun inside this one is still open, and once this
    // one has ended (committed, or rolled back with its outer transaction).
    void commit();

  private:
    bool isOpen() const;

    Database& db_;
    // Position in the connection's stack of open transactions; 0 is the outermost.
    std::size_t depth_ = 0;
    // Empty for an outermost transaction.
    std::string savepoint_;
};

}  // namespace quorint
