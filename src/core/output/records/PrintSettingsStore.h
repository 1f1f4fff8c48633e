#pragma once

#include "core/output/records/PrintSettings.h"

namespace quorint {

class Database;

// Reads the print settings kept in the configuration tables (tblSetari, tblDateFurnizor,
// tblConturiFurnizorExtra, tblStringNumeFisier), each from its row 1. Read only: the
// configuration window's stores write them.
class PrintSettingsStore {
  public:
    explicit PrintSettingsStore(Database& db);
    // A missing row or NULL column reads as empty text and false.
    PrintSettings load();

  private:
    Database& db_;
};

}  // namespace quorint
