#pragma once

#include <array>
#include <string>

#include "core/configuration/AutoUpdateSwitches.h"
#include "core/configuration/ProgramSetariRow.h"
#include "core/configuration/SetariRow.h"

namespace quorint {

class Database;

// The SQL of the company's editor and program settings: tblSetari, whose one row has ID 1,
// and the parts of output file names, tblStringNumeFisier, whose one row has ID 1.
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

    // The editor's " TVA la incasare ! " box (chkFacturaCuTvaLaIncasare); false when never set.
    bool loadFacturaCuTvaLaIncasare();
    void saveFacturaCuTvaLaIncasare(bool ticked);

    // The settings tab's columns of row 1; all empty when the file has no row 1.
    ProgramSetariRow loadProgram();
    // Writes those columns of row 1 in one update, leaving the others as they are. Throws
    // DatabaseError when the file has no row 1.
    void saveProgram(const ProgramSetariRow& row);

    // CheckStringCombo1..3 of tblStringNumeFisier row 1: "Nume firma", "Tip document" or
    // "Serie / nr. document" each; empty when there is no row.
    std::array<std::string, 3> loadFileNameParts();
    void saveFileNameParts(const std::array<std::string, 3>& parts);

  private:
    Database& db_;
};

}  // namespace quorint
