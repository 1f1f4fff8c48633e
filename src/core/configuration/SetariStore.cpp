/*
 * Maps row 1 of tblSetari and row 1 of tblStringNumeFisier to the settings structs. Each load and
 * save touches only its own group of columns, so groups written by different parts of the program
 * do not overwrite each other. Loads never fail on a missing row: they return the struct's
 * defaults. save and saveProgram count the changed rows afterwards and raise DatabaseError with
 * SQLITE_NOTFOUND when row 1 is absent; the other saves do not check.
 */
#include "core/configuration/SetariStore.h"

#include <sqlite3.h>

#include <optional>

#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/engines/DatabaseError.h"

namespace quorint {

SetariStore::SetariStore(Database& db) : db_(db) {}

SetariRow SetariStore::load() {
    auto query = db_.prepare(
        "SELECT FormatareZecimale_Valori, FormatareZecimale_Cantitate, NrZileScadenta, "
        "PretUnitarIncExcTVA, DenumireSelectieTVA FROM tblSetari WHERE ID = 1");
    SetariRow row;
    // No row 1: the default SetariRow goes back, with NrZileScadenta 0 and PretUnitarIncExcTVA
    // nullopt.
    if (!query.step()) return row;
    row.FormatareZecimale_Valori = query.text(0);
    row.FormatareZecimale_Cantitate = query.text(1);
    row.NrZileScadenta = query.integer(2);
    // Kept optional, so a NULL column stays distinct from an explicit no.
    row.PretUnitarIncExcTVA = query.yesNo(3);
    row.DenumireSelectieTVA = query.text(4);
    return row;
}

void SetariStore::save(const SetariRow& row) {
    db_.execute(
        "UPDATE tblSetari SET FormatareZecimale_Valori = ?, FormatareZecimale_Cantitate = ?, "
        "NrZileScadenta = ?, PretUnitarIncExcTVA = ?, DenumireSelectieTVA = ? WHERE ID = 1",
        row.FormatareZecimale_Valori, row.FormatareZecimale_Cantitate, row.NrZileScadenta,
        row.PretUnitarIncExcTVA, row.DenumireSelectieTVA);
    // An UPDATE whose WHERE matches no row still succeeds as SQL, so a missing row shows only in
    // the change count.
    if (db_.changes() == 0) {
        throw DatabaseError(SQLITE_NOTFOUND, "The settings row (tblSetari ID 1) is missing");
    }
}

AutoUpdateSwitches SetariStore::loadAutoUpdateSwitches() {
    auto query = db_.prepare(
        "SELECT AutoActualizareClienti, AutoActualizareProduse, AutoActualizareObservatii "
        "FROM tblSetari WHERE ID = 1");
    if (!query.step()) return {};
    // A NULL column becomes false, so an unset box and a cleared box load the same.
    return {.AutoActualizareClienti = query.yesNo(0).value_or(false),
            .AutoActualizareProduse = query.yesNo(1).value_or(false),
            .AutoActualizareObservatii = query.yesNo(2).value_or(false)};
}

void SetariStore::saveAutoUpdateSwitches(const AutoUpdateSwitches& switches) {
    // Each flag is wrapped in std::optional<bool> so it binds like the optional yes/no fields
    // saved elsewhere in this file; with no row 1, nothing is written and nothing is raised.
    db_.execute(
        "UPDATE tblSetari SET AutoActualizareClienti = ?, AutoActualizareProduse = ?, "
        "AutoActualizareObservatii = ? WHERE ID = 1",
        std::optional<bool>(switches.AutoActualizareClienti),
        std::optional<bool>(switches.AutoActualizareProduse),
        std::optional<bool>(switches.AutoActualizareObservatii));
}

bool SetariStore::loadFacturaCuTvaLaIncasare() {
    auto query = db_.prepare("SELECT chkFacturaCuTvaLaIncasare FROM tblSetari WHERE ID = 1");
    // The && stops before reading column 0 when there is no row; a NULL value also gives false.
    return query.step() && query.yesNo(0).value_or(false);
}

void SetariStore::saveFacturaCuTvaLaIncasare(bool ticked) {
    db_.execute("UPDATE tblSetari SET chkFacturaCuTvaLaIncasare = ? WHERE ID = 1",
                std::optional<bool>(ticked));
}

ProgramSetariRow SetariStore::loadProgram() {
    auto query = db_.prepare(
        "SELECT FormatareZecimale_Valori, FormatareZecimale_Cantitate, CheckLocalBackup, "
        "CheckEmailBackup, OptionCursValutarIeriAzi, ProcentAdaugatLaCurs, OptionDoc2Color, "
        "OptionChit3Color FROM tblSetari WHERE ID = 1");
    // Without row 1, every text is empty and every yes/no is nullopt.
    if (!query.step()) return {};
    return {.FormatareZecimale_Valori = query.text(0),
            .FormatareZecimale_Cantitate = query.text(1),
            .CheckLocalBackup = query.yesNo(2),
            .CheckEmailBackup = query.yesNo(3),
            .OptionCursValutarIeriAzi = query.yesNo(4),
            .ProcentAdaugatLaCurs = query.text(5),
            .OptionDoc2Color = query.yesNo(6),
            .OptionChit3Color = query.yesNo(7)};
}

void SetariStore::saveProgram(const ProgramSetariRow& row) {
    db_.execute(
        "UPDATE tblSetari SET FormatareZecimale_Valori = ?, FormatareZecimale_Cantitate = ?, "
        "CheckLocalBackup = ?, CheckEmailBackup = ?, OptionCursValutarIeriAzi = ?, "
        "ProcentAdaugatLaCurs = ?, OptionDoc2Color = ?, OptionChit3Color = ? WHERE ID = 1",
        row.FormatareZecimale_Valori, row.FormatareZecimale_Cantitate, row.CheckLocalBackup,
        row.CheckEmailBackup, row.OptionCursValutarIeriAzi, row.ProcentAdaugatLaCurs,
        row.OptionDoc2Color, row.OptionChit3Color);
    if (db_.changes() == 0) {
        throw DatabaseError(SQLITE_NOTFOUND, "The settings row (tblSetari ID 1) is missing");
    }
}

std::array<std::string, 3> SetariStore::loadFileNameParts() {
    auto query = db_.prepare(
        "SELECT CheckStringCombo1, CheckStringCombo2, CheckStringCombo3 FROM tblStringNumeFisier "
        "WHERE ID = 1");
    if (!query.step()) return {};
    // Index k of the array holds CheckStringCombo(k+1).
    return {query.text(0), query.text(1), query.text(2)};
}

void SetariStore::saveFileNameParts(const std::array<std::string, 3>& parts) {
    // Like saveAutoUpdateSwitches, a missing row 1 leaves the table unchanged without an error.
    db_.execute(
        "UPDATE tblStringNumeFisier SET CheckStringCombo1 = ?, CheckStringCombo2 = ?, "
        "CheckStringCombo3 = ? WHERE ID = 1",
        parts[0], parts[1], parts[2]);
}

}  // namespace quorint
