#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "CompanyDatabase.h"
#include "core/documents/DocumentStore.h"
#include "core/documents/ReversalLinkStore.h"
#include "core/efactura/ExportStateStore.h"
#include "core/efactura/UnitCodeStore.h"
#include "core/efactura/spv/SpvInvoiceStore.h"
#include "core/nomenclators/ClientRow.h"
#include "core/nomenclators/ClientStore.h"

namespace quorint::test {
namespace {

// The stores that keep one row per key write it with INSERT OR REPLACE: the second write of a
// key leaves one row, holding the second write's values, and the columns it does not name back
// at their defaults.
class ReplacingStoresTest : public CompanyDatabase {
  protected:
    // The rows of `table` whose `column` holds `value`, as text, ID first.
    std::vector<Rows::Row> rowsWhere(const std::string& table, const std::string& column,
                                     const std::string& value) {
        return rows("SELECT * FROM " + table + " WHERE " + column + " = '" + value + "'");
    }
};

TEST_P(ReplacingStoresTest, AUnitsSecondCodeReplacesItsFirst) {
    UnitCodeStore store(*db_);
    store.set("cutie", "BX");
    store.set("Cutie.", "XBX");
    EXPECT_EQ(store.codeOf("cutie"), "XBX");
    EXPECT_EQ(rowsWhere("qxCoduriUM", "UM", "cutie").size(), 1U);
}

TEST_P(ReplacingStoresTest, ASecondUploadStartsTheInvoicesStateAfresh) {
    SpvInvoiceStore store(*db_);
    store.beginUpload(7, "2026-01-05 10:00:00");
    store.uploaded(7, "4100", "2026-01-05 10:00:01");
    store.decided(7, SpvInvoiceStore::kRefused, "2026-01-05 11:00:00", "900", "E1");
    store.keepArchive(7, std::string("PK\0\1", 4));
    const auto first = rowsWhere("qxSpvFactura", "DocumentID", "7");
    ASSERT_EQ(first.size(), 1U);

    store.beginUpload(7, "2026-01-06 09:00:00");
    const std::optional<SpvInvoiceStore::Invoice> invoice = store.find(7);
    ASSERT_TRUE(invoice);
    EXPECT_EQ(invoice->Stare, SpvInvoiceStore::kUnknown);
    EXPECT_EQ(invoice->DataIncarcare, "2026-01-06 09:00:00");
    EXPECT_EQ(invoice->IndexIncarcare, "");
    EXPECT_EQ(invoice->DataStare, "");
    EXPECT_EQ(invoice->IdDescarcare, "");
    EXPECT_EQ(invoice->Mesaje, "");
    EXPECT_EQ(store.archive(7), "");
    const auto second = rowsWhere("qxSpvFactura", "DocumentID", "7");
    ASSERT_EQ(second.size(), 1U);
    // The replacing row is a new row, numbered after every row before it: the uploads waiting
    // on one date are taken in the order they were begun.
    EXPECT_GT(std::stoll(second[0][0].value()), std::stoll(first[0][0].value()));
    EXPECT_FALSE(second[0].back());
}

TEST_P(ReplacingStoresTest, ADocumentsLastExportIsKept) {
    ExportStateStore store(*db_);
    const DocumentStore::Key key{"Factura", "QX", "12"};
    store.record(key, "2026-01-05 10:00:00", "/a/12.xml");
    store.record(key, "2026-01-07 08:30:00", "/b/12.xml");
    store.record({"Factura", "QX", "13"}, "2026-01-07 08:31:00", "/b/13.xml");
    const auto state = store.find(key);
    ASSERT_TRUE(state);
    EXPECT_EQ(state->DataExport, "2026-01-07 08:30:00");
    EXPECT_EQ(state->Fisier, "/b/12.xml");
    EXPECT_EQ(rowsWhere("qxExportEfactura", "NumarDocument", "12").size(), 1U);
    EXPECT_EQ(store.find({"Factura", "QX", "13"})->Fisier, "/b/13.xml");
}

TEST_P(ReplacingStoresTest, AReversalsSecondLinkReplacesItsFirst) {
    ReversalLinkStore store(*db_);
    store.link(40, 30);
    store.link(40, 31);
    store.link(41, 30);
    EXPECT_EQ(store.invoiceOf(40), 31);
    EXPECT_EQ(store.invoiceOf(41), 30);
    EXPECT_EQ(rowsWhere("qxStornoFactura", "DocumentID", "40").size(), 1U);
}

TEST_P(ReplacingStoresTest, ADocumentsClientOriginIsWrittenOver) {
    DocumentStore store(*db_);
    store.setClientOrigin(5, {"DE", false});
    store.setClientOrigin(5, {"FR", true});
    const DocumentStore::ClientOrigin origin = store.clientOrigin(5);
    EXPECT_EQ(origin.Tara, "FR");
    EXPECT_TRUE(origin.PersoanaFizica);
    EXPECT_EQ(rowsWhere("qxDocumentClient", "DocumentID", "5").size(), 1U);
}

TEST_P(ReplacingStoresTest, AClientsCountryIsWrittenOver) {
    ClientStore store(*db_);
    ClientRow row;
    row.ClientNume = "Muller GmbH";
    row.Tara = "DE";
    const std::int64_t id = store.add(row);
    row.Tara = "AT";
    row.PersoanaFizica = true;
    ASSERT_TRUE(store.update(id, row));
    const std::optional<ClientRow> read = store.byId(id);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Tara, "AT");
    EXPECT_TRUE(read->PersoanaFizica);
    EXPECT_EQ(rowsWhere("qxClientTara", "ClientID", std::to_string(id)).size(), 1U);
}

// The server is told which columns to write back to their defaults from the table as it was when
// the statement was first prepared; a column added since is written back too.
TEST_P(ReplacingStoresTest, AColumnAddedSinceIsReplacedToo) {
    db_->executeScript(
        "CREATE TABLE r (ID INTEGER PRIMARY KEY AUTOINCREMENT, K TEXT NOT NULL, V TEXT);"
        "CREATE UNIQUE INDEX idx_r_K ON r (K)");
    const std::string replace = "INSERT OR REPLACE INTO r (K, V) VALUES (?, ?)";
    db_->execute(replace, "a", "1");
    db_->executeScript("ALTER TABLE r ADD COLUMN W TEXT NOT NULL DEFAULT 'd'");
    db_->execute("UPDATE r SET W = 'x'");
    db_->execute(replace, "a", "2");
    EXPECT_EQ(rows("SELECT K, V, W FROM r"), (std::vector<Rows::Row>{{"a", "2", "d"}}));
}

QUORINT_ON_BOTH_ENGINES(ReplacingStoresTest);

}  // namespace
}  // namespace quorint::test
