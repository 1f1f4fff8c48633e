/*
 * Exports every invoice of the shipped demo database to e-Factura XML and runs the national
 * validation rules on each file. The database is copied into a temporary folder and brought to the
 * current schema first, so the shared copy is not changed. Documents that are not invoices are
 * skipped, and a failed export reports the prompter's last message. The test skips when the
 * reference folder is absent. The final check needs at least one invoice, so an empty demo cannot
 * pass.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "FixedClock.h"
#include "ScriptedPrompter.h"
#include "TempDir.h"
#include "TestPaths.h"
#include "UblValidator.h"
#include "core/documents/DocumentStore.h"
#include "core/documents/series/DocumentTypes.h"
#include "core/efactura/EfacturaExport.h"
#include "core/foundation/settings/ProgramSettings.h"
#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/SchemaUpgrade.h"

namespace quorint::test {
namespace {

namespace fs = std::filesystem;

TEST(DemoInvoicesTest, EveryDemoInvoiceExportsAndPassesTheNationalRules) {
    if (!UblValidator::script()) GTEST_SKIP() << "the e-Factura reference folder is missing";
    TempDir dir;
    fs::copy_file(TestPaths::share() / "Demo.db", dir.path() / "Demo.db");
    Database db = Database::open(dir.path() / "Demo.db", ProgramSettings::kDefaultDatabasePassword);
    SchemaUpgrade::bringUpToDate(db);
    ScriptedPrompter prompter;
    const FixedClock clock(2026, 12, 13, 9, 0, 0);
    DocumentStore documents(db);
    int invoices = 0;
    for (const std::int64_t id : documents.documentIds()) {
        const auto key = documents.keyOf(id);
        ASSERT_TRUE(key.has_value());
        if (!DocumentTypes::isInvoice(key->TipDocument)) continue;
        ++invoices;
        const fs::path file = dir.path() / ("demo-" + std::to_string(id) + ".xml");
        ASSERT_TRUE(EfacturaExport(db, prompter, clock).Exporta(*key, file))
            << key->SerieDocument << key->NumarDocument << ": " << prompter.messages().back();
        const UblValidator::Verdict verdict = UblValidator::check(file);
        EXPECT_TRUE(verdict.valid) << key->SerieDocument << key->NumarDocument << "\n"
                                   << verdict.report;
    }
    EXPECT_GT(invoices, 0);
}

}  // namespace
}  // namespace quorint::test
