#pragma once

#include <cstdint>
#include <optional>

#include "core/configuration/SupplierAccountRow.h"
#include "core/configuration/SupplierRow.h"
#include "core/foundation/storage/Statement.h"

namespace quorint {

class Database;

// The SQL of the company's own data: tblDateFurnizor (its one row, ID 1) and the bank
// accounts of tblConturiFurnizor.
class SupplierStore {
  public:
    explicit SupplierStore(Database& db);

    // Row 1, NULL texts read as empty; an empty row when the file has none.
    SupplierRow load();
    // Writes the columns of SupplierRow into row 1, leaving the others as they are; read,
    // change and save, so columns a caller does not know keep their values. Throws
    // DatabaseError when the file has no row 1.
    void save(const SupplierRow& row);

    // The account printed on documents: the last in table order whose FurnizorContIbanActiv
    // is not empty; nullopt when no account is marked.
    std::optional<SupplierAccountRow> activeAccount();

    // Appends a bank account and returns its generated ID.
    std::int64_t addAccount(const SupplierAccountRow& row);

  private:
    Database& db_;
    std::optional<Statement> insertAccount_;
};

}  // namespace quorint
