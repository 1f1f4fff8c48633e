#pragma once

#include "core/documents/parties/AutoUpdateSwitches.h"

namespace quorint {

class Database;

// The SQL of the editor's nomenclator tick boxes, three columns of row 1 of tblSetari.
class AutoUpdateSwitchesStore {
  public:
    explicit AutoUpdateSwitchesStore(Database& db);

    // All false when the file has no row 1.
    AutoUpdateSwitches load();
    // Writes the three columns of row 1, leaving the others as they are.
    void save(const AutoUpdateSwitches& switches);

  private:
    Database& db_;
};

}  // namespace quorint
