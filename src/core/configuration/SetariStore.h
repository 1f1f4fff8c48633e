#pragma once

#include "core/configuration/AutoUpdateSwitches.h"
#include "core/configuration/SetariRow.h"

namespace quorint {

class Database;

// The SQL of the company's editor and program settings: tblSetari, whose one row has ID 1.
class SetariStore {
  public:
    explicit SetariStore(Database& db);

    // Row 1, NULL read as empty text and 0; an empty row when the file has none.
    SetariRow load();
    // Writes the columns of SetariRow into row 1, leaving the others as they are; read,
    // change and save, so columns a caller does not know keep their values. Throws
    // DatabaseError when the file has no row 1.
    void save(const SetariRow& row);

    // The editor's three nomenclator tick boxes; all false when the file has no row 1.
    AutoUpdateSwitches loadAutoUpdateSwitches();
    // Writes those three columns of row 1, leaving the others as they are.
    void saveAutoUpdateSwitches(const AutoUpdateSwitches& switches);

  private:
    Database& db_;
};

}  // namespace quorint
