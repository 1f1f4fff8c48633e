#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/configuration/SupplierAccountRow.h"
#include "core/configuration/SupplierRow.h"
#include "core/foundation/storage/Statement.h"

namespace quorint {

class Database;

// The SQL of the company's own data: tblDateFurnizor (its one row, ID 1), the bank
// accounts of tblConturiFurnizor and the five extra account blocks of tblConturiFurnizorExtra
// (its one row, ID 1).
class SupplierStore {
  public:
    explicit SupplierStore(Database& db);

    // Row 1, NULL texts read as empty; an empty row when the file has none.
    SupplierRow load();
    // Writes the columns of SupplierRow into row 1, leaving the others as they are; read,
    // change and save, so columns a caller does not know keep their values. Throws
    // DatabaseError when the file has no row 1.
    void save(const SupplierRow& row);

    // The text columns of row 1 that hold NULL (never written), by name; empty when there is no
    // row.
    std::vector<std::string> nullTextColumns();

    // The account printed on documents: the last in table order whose FurnizorContIbanActiv
    // is not empty; nullopt when no account is marked.
    std::optional<SupplierAccountRow> activeAccount();

    // Appends a bank account and returns its generated ID.
    std::int64_t addAccount(const SupplierAccountRow& row);
    // Every bank account in table order.
    std::vector<SupplierAccountRow> accounts();
    // Replaces every bank account with `rows`, row k getting the ID k, in one transaction (a
    // savepoint inside a caller's).
    void replaceAccounts(const std::vector<SupplierAccountRow>& rows);

    // ContFurnizorExtra1..5 of row 1, NULL read as empty; all empty when there is no row.
    std::array<std::string, 5> extraAccounts();
    // Writes block 1..5 of row 1; throws std::out_of_range for another number.
    void saveExtraAccount(int block, std::string_view text);

  private:
    Database& db_;
    std::optional<Statement> insertAccount_;
};

}  // namespace quorint
