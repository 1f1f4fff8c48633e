/*
 * Loads PrintSettings with four separate single-row queries, each reading row ID 1 of its own
 * table. A query that finds no row leaves its part at the struct's defaults, and the other queries
 * still run.
 */
#include "core/output/records/PrintSettingsStore.h"

#include "core/foundation/storage/Database.h"

namespace quorint {

PrintSettingsStore::PrintSettingsStore(Database& db) : db_(db) {}

PrintSettings PrintSettingsStore::load() {
    PrintSettings settings;
    auto colour =
        db_.prepare("SELECT OptionDoc2Color, OptionChit3Color FROM tblSetari WHERE ID = 1");
    if (colour.step()) {
        // yesNo gives no value for a NULL column, and that reads as false.
        settings.blackOnly = colour.yesNo(0).value_or(false);
        settings.receiptsBlack = colour.yesNo(1).value_or(false);
    }
    auto watermark = db_.prepare("SELECT FurnizorWatermark FROM tblDateFurnizor WHERE ID = 1");
    if (watermark.step()) settings.watermark = watermark.text(0);
    auto accounts = db_.prepare(
        "SELECT ContFurnizorExtra1, ContFurnizorExtra2, ContFurnizorExtra3, ContFurnizorExtra4, "
        "ContFurnizorExtra5 FROM tblConturiFurnizorExtra WHERE ID = 1");
    if (accounts.step()) {
        for (int i = 0; i < 5; ++i) {
            // Column i of the query fills entry i, so ContFurnizorExtra1 lands in
            // extraAccounts[0].
            settings.extraAccounts[static_cast<std::size_t>(i)] = accounts.text(i);
        }
    }
    auto names = db_.prepare(
        "SELECT CheckStringCombo1, CheckStringCombo2, CheckStringCombo3 FROM tblStringNumeFisier "
        "WHERE ID = 1");
    if (names.step()) {
        for (int i = 0; i < 3; ++i) {
            // Same mapping by position: CheckStringCombo1 fills fileNameParts[0].
            settings.fileNameParts[static_cast<std::size_t>(i)] = names.text(i);
        }
    }
    return settings;
}

}  // namespace quorint
