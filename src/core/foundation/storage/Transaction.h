#pragma once

namespace quorint {

class Database;

// All the rows of one save land together or not at all: rolled back unless committed.
class Transaction {
  public:
    enum class Mode {
        Deferred,
        // Takes the write lock at once; used by saves that take a document number, so two
        // installations sharing a file cannot draw the same number.
        Immediate
    };

    explicit Transaction(Database& db, Mode mode = Mode::Deferred);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Throws DatabaseError when the engine refuses (for instance another installation holds a
    // lock past the busy timeout); the transaction then rolls back on destruction.
    void commit();

  private:
    Database& db_;
    bool done_ = false;
};

}  // namespace quorint
