#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/foundation/storage/Database.h"

namespace quorint {

class Prompter;

// Reads single values from database files other than the open company's (the migration of an
// older installation at start-up), each file open in a numbered slot.
class GenSql {
  public:
    static constexpr int kSlots = 255;

    // `busyTimeout` is how long open() waits for a file locked by another program before it
    // reports the file as opened exclusively elsewhere.
    explicit GenSql(Prompter& prompter,
                    std::chrono::milliseconds busyTimeout = Database::kDefaultBusyTimeout);

    // Opens the file in the first free slot (1..255) and returns the slot, or -1 when no slot
    // is free or the file cannot be opened. A wrong password and a file held by another
    // program are told to the user; other failures are silent.
    int open(const std::filesystem::path& file, const std::string& password);

    // The value of "SELECT <column> FROM `<table>` WHERE ID = <id>", trimmed of blanks, NULL
    // read as empty text; nullopt when no row has that ID. The column goes between backticks
    // unless it is a count(...) expression; the ID is a bound value. `column` and `table` are
    // program text, never user or file data: `column` must be an identifier (letters, digits,
    // "_") or count(*) / count(<identifier>), `table` an identifier, else
    // std::invalid_argument. A slot that is not open gives std::out_of_range; engine failures
    // throw DatabaseError.
    std::optional<std::string> read(int slot, std::string_view column, std::string_view table,
                                    std::int64_t id);

    // Frees the slot and closes its file; a slot that is not open is ignored.
    void close(int slot);

  private:
    Prompter& prompter_;
    std::chrono::milliseconds busyTimeout_;
    std::array<std::optional<Database>, kSlots> slots_;
};

}  // namespace quorint
