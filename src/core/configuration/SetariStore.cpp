#include "core/configuration/SetariStore.h"

#include <sqlite3.h>

#include <optional>

#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/DatabaseError.h"

namespace quorint {

SetariStore::SetariStore(Database& db) : db_(db) {}

SetariRow SetariStore::load() {
    auto query = db_.prepare(
        "SELECT FormatareZecimale_Valori, FormatareZecimale_Cantitate, NrZileScadenta, "
        "PretUnitarIncExcTVA, DenumireSelectieTVA FROM tblSetari WHERE ID = 1");
    SetariRow row;
    if (!query.step()) return row;
    row.FormatareZecimale_Valori = query.text(0);
    row.FormatareZecimale_Cantitate = query.text(1);
    row.NrZileScadenta = query.integer(2);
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
    if (db_.changes() == 0) {
        throw DatabaseError(SQLITE_NOTFOUND, "The settings row (tblSetari ID 1) is missing");
    }
}

AutoUpdateSwitches SetariStore::loadAutoUpdateSwitches() {
    auto query = db_.prepare(
        "SELECT AutoActualizareClienti, AutoActualizareProduse, AutoActualizareObservatii "
        "FROM tblSetari WHERE ID = 1");
    if (!query.step()) return {};
    return {.AutoActualizareClienti = query.yesNo(0).value_or(false),
            .AutoActualizareProduse = query.yesNo(1).value_or(false),
            .AutoActualizareObservatii = query.yesNo(2).value_or(false)};
}

void SetariStore::saveAutoUpdateSwitches(const AutoUpdateSwitches& switches) {
    db_.execute(
        "UPDATE tblSetari SET AutoActualizareClienti = ?, AutoActualizareProduse = ?, "
        "AutoActualizareObservatii = ? WHERE ID = 1",
        std::optional<bool>(switches.AutoActualizareClienti),
        std::optional<bool>(switches.AutoActualizareProduse),
        std::optional<bool>(switches.AutoActualizareObservatii));
}

}  // namespace quorint
