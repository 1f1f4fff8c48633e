#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/documents/recurring/RecurringInvoiceRow.h"

namespace quorint {

class Database;

// The SQL of recurring invoices: the templates (qxFacturaRecurenta), their lines
// (qxFacturaRecurentaLinie) and the occurrences issued (qxFacturaRecurentaEmisa).
class RecurringStore {
  public:
    explicit RecurringStore(Database& db);

    // Appends the template and its lines (ID ignored) in one transaction (a savepoint inside a
    // caller's) and returns its generated ID.
    std::int64_t add(const RecurringInvoiceRow& row);
    // Every template with its lines, in table order.
    std::vector<RecurringInvoiceRow> all();
    std::optional<RecurringInvoiceRow> byId(std::int64_t id);
    // Writes every column of template `row.ID` again, EmisPanaLa included, and replaces its
    // lines, in one transaction; its record of issued occurrences stays. False when there is
    // no such template.
    bool update(const RecurringInvoiceRow& row);
    // Deletes the template, its lines and its record of issued occurrences; false when there
    // is no such template.
    bool remove(std::int64_t id);

    // The occurrence `date` ("YYYY-MM-DD") of template `id` was issued as document
    // `documentId`: recorded, and the template's EmisPanaLa advanced to it. Throws what the
    // database throws, DatabaseError included when the occurrence was recorded already; the
    // caller runs it in the transaction that registered the document.
    void markIssued(std::int64_t id, const std::string& date, std::int64_t documentId);

    // An occurrence issued, with its document.
    struct Issued {
        std::string DataScadenta;
        std::int64_t DocumentID = 0;
    };
    // The occurrences of template `id` issued so far, oldest first.
    std::vector<Issued> issued(std::int64_t id);

  private:
    std::vector<RecurringLineRow> linesOf(std::int64_t id);
    void addLines(std::int64_t id, const std::vector<RecurringLineRow>& lines);

    Database& db_;
};

}  // namespace quorint
