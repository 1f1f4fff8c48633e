#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "FixedClock.h"
#include "InvoiceEditor.h"
#include "Rows.h"
#include "ScriptedPrompter.h"
#include "TempDir.h"
#include "core/configuration/DocumentSeriesStore.h"
#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/Database.h"

namespace quorint::test {
namespace {

const std::string kKey = "x'" + std::string(64, '3') + "'";

// The shared folder of network mode goes away while the program runs (the share dropped, the
// file moved by someone): the open file stays readable, but what would be written to it is
// lost with it. The next save is refused with the network message, and what was saved before
// is whole where the file went.
TEST(ShareDropTest, ASaveAfterTheShareWentIsRefusedAndNothingSavedIsLost) {
    TempDir dir;
    const auto share = dir.path() / "share";
    std::filesystem::create_directory(share);
    CompanySchema::Creaza_Baza_Date_Firma(share / "RO1.db", kKey, "Firma SRL", "RO1", {});
    Database db = Database::open(share / "RO1.db", kKey);
    InvoiceEditor::defineRates(db);
    DocumentSeriesStore(db).add({.FurnizorTipDocument = "Factura",
                                 .FurnizorSerieDocument = "A",
                                 .FurnizorPrimulNrDocument = 1,
                                 .FurnizorNrCurentDocument = 1,
                                 .FurnizorSerieActiva = "activ"});
    const FixedClock clock{2024, 12, 30, 9, 0, 0};
    ScriptedPrompter prompter;
    InvoiceEditor editor(db, clock, prompter);
    editor.openInvoice("Agro Nord SRL");
    editor.addThreeLines();
    prompter.answerYes();
    ASSERT_TRUE(editor.registration.cmdInregistrare_Click().done);

    std::filesystem::rename(share, dir.path() / "gone");
    editor.series.Incrementeaza_txtNrDocument("Factura");
    editor.parties.client().setName("Agro Nord SRL");
    prompter.clear();
    prompter.answerYes();
    EXPECT_FALSE(editor.registration.cmdInregistrare_Click().done);
    ASSERT_EQ(prompter.messages().size(), 1U);
    EXPECT_NE(prompter.messages()[0].find("Retea intrerupta"), std::string::npos)
        << prompter.messages()[0];

    Database moved = Database::open(dir.path() / "gone" / "RO1.db", kKey);
    EXPECT_EQ(Rows::select(moved, "PRAGMA integrity_check"), (std::vector<Rows::Row>{{"ok"}}));
    EXPECT_EQ(Rows::select(moved,
                           "SELECT d.NumarDocument, count(p.ID) FROM tblDocumente d JOIN "
                           "tblProduse p ON p.NumarDocument = d.NumarDocument GROUP BY d.ID"),
              (std::vector<Rows::Row>{{"1", "3"}}));
}

}  // namespace
}  // namespace quorint::test
