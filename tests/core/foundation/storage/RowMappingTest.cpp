/*
 * Checks the column mappings of documents, document lines and collections against a newly created
 * company file, and round-trips rows through DocumentStore and CollectionStore. The first test
 * requires each mapped column to exist with the engine type of its kind, in table order. The
 * round-trip tests read typed values back: dates, amounts, yes/no and IDs. They then store the
 * read row again and compare every column byte for byte, using quote() so that types and NULLs
 * count.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "Rows.h"
#include "TempDir.h"
#include "core/collections/CollectionRow.h"
#include "core/collections/CollectionStore.h"
#include "core/documents/DocumentStore.h"
#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/RowMapping.h"

namespace quorint::test {
namespace {

using namespace std::chrono_literals;

// One mapped column as a name and a kind, copied out so the mappings of different row types fit
// one list of cases.
struct Declared {
    std::string name;
    ColumnKind kind;
};

// Copies a mapping's names and kinds in declaration order, which the order check relies on.
template <typename Row>
std::vector<Declared> declared(std::span<const MappedColumn<Row>> columns) {
    std::vector<Declared> names;
    for (const MappedColumn<Row>& column : columns) {
        names.push_back({std::string(column.name), column.kind()});
    }
    return names;
}

// Name and declared type of every column of a table but ID, in table order.
std::vector<std::pair<std::string, std::string>> schemaOf(Database& db, const std::string& table) {
    std::vector<std::pair<std::string, std::string>> columns;
    // A table_info row holds the name in column 1 and the declared type in column 2. ID is skipped
    // because the mappings do not hold it.
    for (const Rows::Row& row : Rows::select(db, "PRAGMA table_info(" + table + ")")) {
        if (*row.at(1) != "ID") columns.emplace_back(*row.at(1), *row.at(2));
    }
    return columns;
}

// The engine type a kind is stored under, as the company file declares it.
std::string engineType(ColumnKind kind) {
    // Only YesNo and Id kinds are declared INTEGER; every other kind is TEXT.
    return kind == ColumnKind::YesNo || kind == ColumnKind::Id ? "INTEGER" : "TEXT";
}

class RowMappingTest : public ::testing::Test {
  protected:
    RowMappingTest() {
        CompanySchema::Creaza_Baza_Date_Firma(dir_.path() / "RO1.db", "pw", "Firma", "RO1", {});
        db_.emplace(Database::open(dir_.path() / "RO1.db", "pw"));
    }

    // Every column of the row with that ID but ID itself, each as the engine quotes it, so
    // that a text "-1" and an integer -1 differ.
    std::vector<Rows::Row> stored(const std::string& table, std::int64_t id) {
        std::string columns;
        for (const auto& [name, type] : schemaOf(*db_, table)) {
            // Builds "quote(A), quote(B)" for columns A and B, in table order.
            columns += (columns.empty() ? "quote(" : ", quote(") + name + ")";
        }
        return Rows::select(
            *db_, "SELECT " + columns + " FROM " + table + " WHERE ID = " + std::to_string(id));
    }

    TempDir dir_;
    std::optional<Database> db_;
};

TEST_F(RowMappingTest, EveryMappedColumnIsInTheNewCompanyFileInTableOrder) {
    struct Case {
        std::string table;
        std::vector<Declared> mapped;
        // Columns no row of the program reads or writes.
        std::set<std::string> leftOut;
    };
    // In tblIncasari, IDIncasare and FurnizorID are not mapped, so they are left out of the
    // expected order.
    for (const Case& c :
         std::vector<Case>{{"tblDocumente", declared<DocumentRow>(kDocumentColumns), {}},
                           {"tblProduse", declared<DocumentLineRow>(kDocumentLineColumns), {}},
                           {"tblIncasari",
                            declared<CollectionRow>(kCollectionColumns),
                            {"IDIncasare", "FurnizorID"}}}) {
        SCOPED_TRACE(c.table);
        const auto schema = schemaOf(*db_, c.table);
        std::vector<std::string> expectedOrder;
        for (const auto& [name, type] : schema) {
            // The expected order is the table's columns, minus ID and the left-out ones.
            if (!c.leftOut.contains(name)) expectedOrder.push_back(name);
        }
        std::vector<std::string> mappedOrder;
        for (const Declared& column : c.mapped) {
            mappedOrder.push_back(column.name);
            const auto found = std::find_if(schema.begin(), schema.end(), [&](const auto& each) {
                return each.first == column.name;
            });
            // A mapped column missing from the table stops the case, since found cannot be used
            // after that.
            ASSERT_NE(found, schema.end()) << column.name << " is not a column of " << c.table;
            // The declared type must be the engine type of the column's kind, for example INTEGER
            // for an Id.
            EXPECT_EQ(found->second, engineType(column.kind)) << column.name;
        }
        // Table order, each column once: "document show" lists a row in the order of the file.
        EXPECT_EQ(mappedOrder, expectedOrder);
    }
}

TEST_F(RowMappingTest, ADocumentReadBackIsStoredAgainWithTheSameTexts) {
    DocumentStore store(*db_);
    // Texts as this program writes them and as older installations left them: an amount
    // without a pattern, a comma, a rate item, a date that is none, NULLs.
    const DocumentRow written{.TipDocument = "Factura",
                              .DataDocument = "2024-03-05 00:00:00",
                              .SerieDocument = "FCT",
                              .NumarDocument = "0012",
                              .ScadentaDocument = "5 martie",
                              .CotaTVA = "Multipla",
                              .FurnizorID = 3,
                              .FurnizorPlatitorTVA = true,
                              .ClientID = 7,
                              .ClientNume = "Client SRL",
                              .Moneda = "EUR",
                              .TotalValoareValuta_Ron = "12.5",
                              .CursValutar = "4,9750",
                              .ProdusTotalValoare = "10.50",
                              .ProdusTotalTVA = "",
                              .ProdusTotalGENERAL = "62.19",
                              .RestDePlata = "-0.00",
                              .Anulat = std::nullopt,
                              .ClientAfisazaObservatii = false,
                              .FTLIDataAvans = "2024-02-29 00:00:00",
                              .FTLICotaTVA = "19% - Normala",
                              .FTLIAvansBazaIncasat = std::nullopt};
    const DocumentLineRow line{.TipDocument = "Factura",
                               .SerieDocument = "FCT",
                               .NumarDocument = "0012",
                               .FurnizorID = 3,
                               .ProdusDenumire = "Marfa",
                               .ProdusCantitate = "1.50",
                               .ProdusPretUnitar = "3.33333333333333",
                               .ProdusPretUnitarIncExcTVA = false,
                               .ProdusValoareFaraTVA = "5",
                               .ProdusCotaTVA = "19% - Normala"};
    // addDocument returns the new row's ID, which is used to read the document back and to compare
    // stored bytes.
    const std::int64_t first = store.addDocument(written);
    store.addLine(line);

    const auto read = store.document(first);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->ID, first);
    const DocumentRow& row = read->row;
    // A real date parses. "5 martie" gives no date but keeps its text, so it can be written back
    // unchanged.
    EXPECT_EQ(row.DataDocument.date(), std::chrono::year_month_day(2024y / 3 / 5));
    EXPECT_EQ(row.ScadentaDocument.date(), std::nullopt);
    EXPECT_EQ(row.ScadentaDocument.text(), "5 martie");
    EXPECT_EQ(row.FTLIDataAvans->date(), std::chrono::year_month_day(2024y / 2 / 29));
    // FTLIDataLivrare was never set, so it reads as nullopt and is stored as NULL.
    EXPECT_EQ(row.FTLIDataLivrare, std::nullopt);
    EXPECT_EQ(row.TotalValoareValuta_Ron.amount(), Amount::parse("12.5"));
    // The text "4,9750" reads as the amount 4 and "19% - Normala" as 19, while the texts
    // themselves are kept.
    EXPECT_EQ(row.CursValutar.amount(), Amount(4));
    EXPECT_EQ(row.FTLICotaTVA->amount(), Amount(19));
    EXPECT_EQ(row.FTLIAvansBazaIncasat, std::nullopt);
    EXPECT_EQ(row.FurnizorPlatitorTVA, true);
    EXPECT_EQ(row.ClientAfisazaObservatii, false);
    EXPECT_EQ(row.Anulat, std::nullopt);
    EXPECT_EQ(row.ClientID, 7);
    ASSERT_EQ(read->lines.size(), 1u);
    // The amount is 1.5, but the text stays "1.50", so a rewrite keeps the trailing zero.
    EXPECT_EQ(read->lines[0].ProdusCantitate.amount(), Amount::parse("1.5"));
    EXPECT_EQ(read->lines[0].ProdusCantitate.text(), "1.50");
    EXPECT_EQ(read->lines[0].ProdusPretUnitarIncExcTVA, false);

    // Snapshot of the first row's stored bytes, for the re-store checks below.
    const auto before = stored("tblDocumente", first);
    ASSERT_EQ(before.size(), 1u);
    // What the file holds: the texts given, yes/no as -1 and 0, the IDs as integers.
    for (const auto& [column, quoted] :
         std::vector<std::pair<std::string, std::string>>{{"ScadentaDocument", "'5 martie'"},
                                                          {"TotalValoareValuta_Ron", "'12.5'"},
                                                          {"CursValutar", "'4,9750'"},
                                                          {"RestDePlata", "'-0.00'"},
                                                          {"FurnizorPlatitorTVA", "-1"},
                                                          {"ClientAfisazaObservatii", "0"},
                                                          {"Anulat", "NULL"},
                                                          {"ClientID", "7"},
                                                          {"FTLIDataLivrare", "NULL"},
                                                          {"FTLICotaTVA", "'19% - Normala'"}}) {
        // Each column is quoted on its own: yes is stored as -1 and no as 0, IDs are integers, and
        // unset values are NULL.
        const auto quotedColumn =
            Rows::select(*db_, "SELECT quote(" + column +
                                   ") FROM tblDocumente WHERE ID = " + std::to_string(first));
        EXPECT_EQ(quotedColumn.at(0).at(0), quoted) << column;
    }

    // Stored again, by a new row and by a rewrite, the row is the same to the byte.
    const std::int64_t second = store.addDocument(row);
    // A new row made from the read-back row must store the same bytes as the first.
    EXPECT_EQ(stored("tblDocumente", second), before);
    store.rewriteDocument(first, row);
    // Rewriting the first row with its own read-back values leaves its bytes unchanged.
    EXPECT_EQ(stored("tblDocumente", first), before);

    // The one line stored so far. The line added again becomes the second row, ID 2, and must
    // match it byte for byte.
    const auto lineBefore = Rows::select(*db_, "SELECT ID FROM tblProduse").at(0).at(0);
    store.addLine(read->lines[0]);
    EXPECT_EQ(stored("tblProduse", 2), stored("tblProduse", std::stoll(*lineBefore)));
}

TEST_F(RowMappingTest, ACollectionReadBackIsStoredAgainWithTheSameTexts) {
    CollectionStore store(*db_);
    const CollectionRow written{.TipIncasare = "Chitanta",
                                .DataIncasare = "2024-04-01 00:00:00",
                                .SerieChitanta = "CH",
                                .NumarDocument = "7",
                                .Date_Factura = "FCT12 / 05.03.2024(partial), ",
                                .RestDePlata = "2.5",
                                .ClientID = 7,
                                .ClientNume = "Client SRL",
                                .ValoareIncasare = "10.00",
                                .Anulat = false,
                                .Moneda = "RON",
                                .CursValutar = "",
                                .TotalValoare_Ron = "10"};
    // addCollection returns the new ID, which is then read back through byId.
    const std::int64_t first = store.addCollection(written);
    const auto read = store.byId(first);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->row.DataIncasare.date(), std::chrono::year_month_day(2024y / 4 / 1));
    EXPECT_EQ(read->row.ValoareIncasare.amount(), Amount(10));
    EXPECT_EQ(read->row.RestDePlata.amount(), Amount::parse("2.5"));
    EXPECT_EQ(read->row.Anulat, false);

    const auto before = stored("tblIncasari", first);
    // IDIncasare, first in table order, is left NULL for the engine because the collection mapping
    // does not hold it.
    EXPECT_EQ(before.at(0).at(0), "NULL");  // IDIncasare, left to the engine
    const std::int64_t second = store.addCollection(read->row);
    // The read-back collection stored again matches the first row's bytes, including that NULL.
    EXPECT_EQ(stored("tblIncasari", second), before);
}

}  // namespace
}  // namespace quorint::test
