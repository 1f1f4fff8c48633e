/*
 * Reads and writes the editor's three nomenclator switches as yes/no columns of row 1 of
 * tblSetari, each NULL value reading as false.
 */
#include "core/documents/parties/AutoUpdateSwitchesStore.h"

#include <optional>

#include "core/foundation/storage/Database.h"

namespace quorint {

AutoUpdateSwitchesStore::AutoUpdateSwitchesStore(Database& db) : db_(db) {}

AutoUpdateSwitches AutoUpdateSwitchesStore::load() {
    auto query = db_.prepare(
        "SELECT AutoActualizareClienti, AutoActualizareProduse, AutoActualizareObservatii "
        "FROM tblSetari WHERE ID = 1");
    if (!query.step()) return {};
    // A NULL column reads as false rather than failing.
    return {.AutoActualizareClienti = query.yesNo(0).value_or(false),
            .AutoActualizareProduse = query.yesNo(1).value_or(false),
            .AutoActualizareObservatii = query.yesNo(2).value_or(false)};
}

void AutoUpdateSwitchesStore::save(const AutoUpdateSwitches& switches) {
    // Each switch goes in as an optional bool, the type yesNo reads back; with no row 1 the UPDATE
    // changes nothing and adds no row.
    db_.execute(
        "UPDATE tblSetari SET AutoActualizareClienti = ?, AutoActualizareProduse = ?, "
        "AutoActualizareObservatii = ? WHERE ID = 1",
        std::optional<bool>(switches.AutoActualizareClienti),
        std::optional<bool>(switches.AutoActualizareProduse),
        std::optional<bool>(switches.AutoActualizareObservatii));
}

}  // namespace quorint
