#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quorint {
class Database;
}

namespace quorint::test {

// Rows read back as text, so a test compares what a store wrote column by column.
class Rows {
  public:
    // One value per column, NULL as nullopt.
    using Row = std::vector<std::optional<std::string>>;

    static std::vector<Row> select(Database& db, const std::string& sql);
};

}  // namespace quorint::test
