#pragma once

#include <cstdint>
#include <stdexcept>

namespace quorint {

class Database;
class Prompter;

// Cancelling and restoring, from the reports window's documents and collections lists: a
// cancelled row stays stored and keeps its number, marked by its Anulat flag. A collection's
// allocation rows follow its flag, and the rest to pay of each invoice it paid goes back up on
// cancelling and down again on restoring, by the exact amount allotted to it.
//
// Each action asks first, through the Prompter, and returns whether it changed anything. Its
// writes and the recomputation of the rest to pay that follows them land together in one
// transaction, or not at all.
class CancelRestoreModel {
  public:
    CancelRestoreModel(Database& db, Prompter& prompter);

    // Cancels the document with that ID, or restores it when it is cancelled. The document's
    // own rest to pay and its collections stay as they are: those are cancelled one by one.
    // False when there is no such document, the answer is No or the file refused the write.
    bool cmdAnulare_Click(std::int64_t documentId);

    // Cancels the collection with that ID with its allocation rows, or restores them. A
    // restore that would take an invoice's rest to pay below zero is warned about, naming the
    // invoices, and carried out on Yes.
    bool cmdAnulare_2_Click(std::int64_t collectionId);

  private:
    // Tells the user that the file refused the change; nothing of it was stored.
    bool refused(const std::runtime_error& error);

    Database& db_;
    Prompter& prompter_;
};

}  // namespace quorint
