/*
 * Tests CompanyMove, which copies a company's SQLite file to a server database and back, and
 * updates the DbConnect section of the company's settings file. The tests need a test server and
 * are skipped when ServerDatabase reports none. The fixture creates a fresh company file and fills
 * it with awkward values. snapshot() reads every row of each table the file lists, with the file
 * as the layout for both sides, so a file and the server can be compared row by row. One test
 * makes a full round trip; the parameterized cases spoil the file or the server and require that a
 * failed move changes nothing; the last test makes a move back to the file fail and checks that
 * the company stays on the server.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "Invoices.h"
#include "ServerDatabase.h"
#include "TempDir.h"
#include "core/collections/AmountColumns.h"
#include "core/collections/CollectionStore.h"
#include "core/foundation/registry/CompanyConnection.h"
#include "core/foundation/registry/CompanyMove.h"
#include "core/foundation/settings/IniFile.h"
#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/Database.h"
#include "core/nomenclators/ClientStore.h"
#include "core/nomenclators/ProductStore.h"

namespace quorint::test {
namespace {

// The key every test here creates and opens the company file with; moving back to a file takes the
// same key.
constexpr const char* kKey = "86341725";

using Value = std::optional<std::string>;
// Table -> its rows by ID, each value as its bytes, prefixed with the type it is stored as when
// types are compared (file with file).
using Snapshot = std::map<std::string, std::vector<std::vector<Value>>>;

// Internal sqlite_ tables are skipped, and sorting by name gives both sides of a comparison the
// same table order.
std::vector<std::string> fileTables(Database& file) {
    std::vector<std::string> tables;
    auto query = file.prepare(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' "
        "ORDER BY name");
    while (query.step()) tables.push_back(query.text(0));
    return tables;
}

std::vector<std::string> fileColumns(Database& file, const std::string& table) {
    std::vector<std::string> columns;
    auto query = file.prepare("PRAGMA table_info(" + table + ")");
    while (query.step()) columns.push_back(query.text(1));
    return columns;
}

// Compared adds SQLite's typeof() to each value, so it is used only when both sides are files;
// against the server the values alone are compared.
enum class Types { Compared, Ignored };

// Every row of every table the file `layout` holds, read from `db` column by column.
Snapshot snapshot(Database& db, Database& layout, Types types = Types::Compared) {
    Snapshot all;
    const bool file = types == Types::Compared;
    for (const std::string& table : fileTables(layout)) {
        const std::vector<std::string> columns = fileColumns(layout, table);
        std::string selected;
        for (const std::string& column : columns) {
            selected += (selected.empty() ? "" : ", ") +
                        (file ? "typeof(" + column + "), " + column : column);
        }
        auto query = db.prepare("SELECT " + selected + " FROM " + table + " ORDER BY ID");
        auto& rows = all[table];
        while (query.step()) {
            std::vector<Value> row;
            for (std::size_t i = 0; i < columns.size(); ++i) {
                const int at = file ? 2 * static_cast<int>(i) + 1 : static_cast<int>(i);
                if (query.isNull(at)) {
                    row.emplace_back();
                } else {
                    // blob() returns the stored bytes, so a NUL or a high byte survives and
                    // numbers are compared as the text the database holds.
                    row.emplace_back((file ? query.text(at - 1) + ":" : "") + query.blob(at));
                }
            }
            rows.push_back(std::move(row));
        }
    }
    return all;
}

// Only the current schema is listed, so tables the server keeps elsewhere never enter the
// comparison.
std::set<std::string> serverTables(Database& server) {
    std::set<std::string> tables;
    auto query = server.prepare(
        "SELECT table_name FROM information_schema.tables WHERE table_schema = "
        "current_schema()");
    while (query.step()) tables.insert(query.text(0));
    return tables;
}

class CompanyMoveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // GTEST_SKIP ends SetUp and skips the test body, so no test here touches server_ while it
        // is empty.
        if (!ServerDatabase::available()) {
            GTEST_SKIP() << "no test server: QUORINT_TEST_POSTGRES is unset";
        }
        server_.emplace();
        std::filesystem::create_directories(dir_.path() / "db");
        company_.cui = "RO123";
        company_.databaseFileName = "RO123.db";
        company_.localDatabasePath = dir_.path() / "db" / "RO123.db";
        company_.settingsFile = dir_.path() / "db" / "RO123.ini";
        CompanySchema::Creaza_Baza_Date_Firma(company_.localDatabasePath, kKey, "Firma SRL",
                                              "RO123", {});
        // The settings file must exist with a DbConnect section before any move, and Mod and
        // Server start out unset in it.
        IniFile::INIwrite(company_.settingsFile, "DbConnect", "Avansat", "0");
        Database file = Database::open(company_.localDatabasePath, kKey);
        fill(file);
    }

    // Documents, their lines, collections with their shares, clients and products, with the
    // values a copy gets wrong first: NULLs, gaps in the IDs, texts beyond ASCII, bytes.
    static void fill(Database& file) {
        const std::int64_t first = Invoices::add(file, {.number = "1", .total = "119.00"});
        Invoices::add(file, {.number = "2", .total = "-12.5", .client = "Ţară \"Nouă\" SRL"});
        const std::int64_t third = Invoices::add(
            file, {.number = "3", .total = "1000000.01", .currency = "EUR", .rate = "4.9771"});
        // If the invoices got IDs 1, 2 and 3, deleting ID 2 leaves a gap that the copy must keep,
        // rather than renumbering the third invoice to 2.
        file.execute("DELETE FROM tblDocumente WHERE ID = ?", first + 1);
        const std::string line =
            "INSERT INTO tblProduse (TipDocument, SerieDocument, NumarDocument, ProdusDenumire, "
            "ProdusUM, ProdusCantitate, ProdusPretUnitar, ProdusValoareFaraTVA, "
            "ProdusValoareTVA, ProdusCotaTVA) VALUES ('Factura', 'FCT', ?, ?, 'buc', ?, ?, ?, ?, "
            "'19')";
        // The text carries a tab and a newline, and the price has more digits than a double keeps,
        // so it must arrive as written.
        file.execute(line, "1", "Şurub\tM8\nzincat", "3", "33.333333333333333333", "100.00",
                     "19.00");
        file.execute(line, "3", "Consultanţă", "1.5", "560000.005", "840000.01", "160000.00");
        CollectionStore collections(file);
        CollectionRow collection;
        collection.TipIncasare = "Chitanta";
        collection.DataIncasare = "2015-03-06 00:00:00";
        collection.SerieChitanta = "CH";
        collection.NumarDocument = "7";
        collection.ClientID = 7;
        collection.ClientNume = "Alfa SRL";
        collection.ValoareIncasare = "50.05";
        collection.RestDePlata = "68.95";
        collection.Moneda = "RON";
        collection.TotalValoare_Ron = "50.05";
        const std::int64_t collected = collections.addCollection(collection);
        // The allocation links the first invoice to the first collection by their IDs, so the IDs
        // must match after the copy.
        collections.addAllocation({.IDFactura = first,
                                   .IDIncasare = collected,
                                   .ValoareIncasare = "50.05",
                                   .Anulat = std::nullopt});
        collection.NumarDocument = "8";
        // The second collection reuses the same row with a new number and an amount of eighteen
        // decimals that must come back as the same text.
        collection.ValoareIncasare = "-0.000000000000000001";
        collections.addCollection(collection);
        ClientStore clients(file);
        ClientRow client;
        client.ClientNume = "Alfa SRL";
        client.ClientCodFiscal = "RO123";
        clients.add(client);
        client.ClientNume = "Beta ‘Ltd’ — Ünïcode";
        client.ClientAfisazaObservatii = true;
        clients.add(client);
        ProductStore products(file);
        ProductRow product;
        product.DenumireProdus = "Cablu";
        product.UM = "m";
        product.PretUnitar = "2.50";
        product.CotaTVA = "19";
        product.Moneda = "RON";
        products.add(product);
        // Bytes the server keeps as bytes, a NUL and a high byte among them.
        file.prepare(
                "INSERT INTO qxSpvPrimite (IdMesaj, DataCreare, CifEmitent, Detalii, Arhiva) "
                "VALUES ('m1', '202403051200', '123', 'x', ?)")
            .bindBlob(1, std::string("PK\x03\x04\x00\xff\x80zip", 10))
            .run();
        file.execute("UPDATE tblDocumente SET Observatii = NULL WHERE ID = ?", third);
        file.execute(
            "INSERT INTO qxVersiuneDocument (DocumentID, Versiune, ModificatDe, ModificatLa) "
            "VALUES (?, 3, ?, '2026-12-14 10:15:00')",
            third, "ion@birou-2");
    }

    std::string setting(const char* key) {
        return IniFile::INIread(company_.settingsFile, "DbConnect", key);
    }

    // Members are destroyed in reverse order, so server_ goes before dir_ removes the temporary
    // folder.
    CompanyMove move_{AmountColumns::all()};
    TempDir dir_;
    CurrentCompany company_;
    std::optional<ServerDatabase> server_;
};

TEST_F(CompanyMoveTest, ToTheServerAndBackKeepsEveryRowOfEveryTable) {
    Snapshot before;
    {
        Database file = Database::open(company_.localDatabasePath, kKey);
        before = snapshot(file, file);
        Database server = server_->connect();
        move_.toServer(company_, file, server, server_->uri());
        // Types are ignored here because the server stores its own types; the values must still
        // match row for row.
        EXPECT_EQ(snapshot(server, file, Types::Ignored), snapshot(file, file, Types::Ignored))
            << "on the server";
        // Each file table is expected in lower case, plus qxversiuneschema, which exists only on
        // the server.
        std::set<std::string> expected{"qxversiuneschema"};
        for (const std::string& table : fileTables(file)) {
            std::string lower;
            for (const char c : table) lower += static_cast<char>(std::tolower(c));
            expected.insert(lower);
        }
        EXPECT_EQ(serverTables(server), expected);
        // New rows on the server follow the highest ID moved.
        auto highest = server.prepare("SELECT max(ID) FROM tblDateClienti");
        ASSERT_TRUE(highest.step());
        const std::int64_t last = highest.integer(0);
        // The new row's ID must be the highest moved ID plus one; the row is then deleted so the
        // move back sees exactly what was moved.
        server.execute("INSERT INTO tblDateClienti (ClientNume) VALUES (?)", "Nou");
        EXPECT_EQ(server.lastInsertRowId(), last + 1);
        server.execute("DELETE FROM tblDateClienti WHERE ID = ?", last + 1);
    }
    EXPECT_EQ(setting("Mod"), "Server");
    EXPECT_EQ(setting("Server"), server_->uri());
    EXPECT_EQ(CompanyConnection::serverUri(company_), server_->uri());

    std::filesystem::path aside;
    {
        Database server = server_->connect();
        // toFile returns the path where the old file was set aside; the file rebuilt from the
        // server takes localDatabasePath.
        aside = move_.toFile(company_, server, kKey);
    }
    // A successful move back clears Mod and Server and leaves no newFile behind.
    EXPECT_EQ(setting("Mod"), "");
    EXPECT_EQ(setting("Server"), "");
    EXPECT_FALSE(std::filesystem::exists(CompanyMove::newFile(company_)));
    // The file from before the move is kept beside the new one.
    ASSERT_TRUE(std::filesystem::exists(aside));
    EXPECT_NE(aside, company_.localDatabasePath);
    Database kept = Database::open(aside, kKey);
    // Types are compared here, file with file, so a value that came back as text in place of an
    // integer would fail.
    EXPECT_EQ(snapshot(kept, kept), before);
    Database back = Database::open(company_.localDatabasePath, kKey);
    EXPECT_EQ(snapshot(back, back), before);
    EXPECT_EQ(fileTables(back), fileTables(kept));
}

struct Spoiled {
    const char* name;
    // Spoils the company's file or the server before the move.
    std::function<void(Database& file, Database& server)> spoil;
    // A piece of the message.
    const char* why;
};

class FailedMoveToServer : public CompanyMoveTest, public ::testing::WithParamInterface<Spoiled> {};

// A server snapshot is taken only when the server already holds a company, since an empty one has
// none of the file's tables to read.
TEST_P(FailedMoveToServer, ChangesNothing) {
    const Spoiled& c = GetParam();
    Database file = Database::open(company_.localDatabasePath, kKey);
    Database server = server_->connect();
    c.spoil(file, server);
    const Snapshot fileBefore = snapshot(file, file);
    const std::set<std::string> tablesBefore = serverTables(server);
    const bool heldCompany = CompanySchema::holdsCompany(server);
    const Snapshot serverBefore = heldCompany ? snapshot(server, file, Types::Ignored) : Snapshot{};
    try {
        move_.toServer(company_, file, server, server_->uri());
        // Reached only when toServer did not throw.
        FAIL() << "the move went through";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(c.why), std::string::npos) << error.what();
        // Every failure message must carry both the case's own reason and the statement that
        // nothing changed.
        EXPECT_NE(std::string(error.what()).find("nimic nu s-a schimbat"), std::string::npos);
    }
    EXPECT_EQ(setting("Mod"), "");
    EXPECT_EQ(setting("Server"), "");
    EXPECT_EQ(snapshot(file, file), fileBefore);
    // A fresh connection reads what the server kept, apart from what the session used for the move
    // still sees.
    Database again = server_->connect();
    EXPECT_EQ(serverTables(again), tablesBefore);
    if (heldCompany) EXPECT_EQ(snapshot(again, file, Types::Ignored), serverBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Spoils, FailedMoveToServer,
    ::testing::Values(
        Spoiled{"ServerHoldsACompany",
                [](Database&, Database& server) {
                    CompanySchema::layOutOnServer(server, "Alta firma", "RO9", {});
                    Invoices::add(server, {.number = "99", .total = "5.00"});
                },
                "contine deja o firma"},
        // Found once several tables are copied already.
        Spoiled{"ARowTheServerCannotTake",
                [](Database& file, Database&) {
                    // SQLite stores the text "unu" in this column as given; the server refuses the
                    // row, and the message must name tblProduse.
                    file.execute("UPDATE tblProduse SET FurnizorID = 'unu' WHERE ID = 1");
                },
                "tblProduse"},
        Spoiled{"ATextWithANul",
                [](Database& file, Database&) {
                    // The explicit length of 8 keeps the NUL inside the bound text.
                    file.prepare("UPDATE tblDateClienti SET ClientSediu = ? WHERE ID = 1")
                        .bind(1, std::string_view("Str. A\0B", 8))
                        .run();
                },
                "caracter nul"},
        // Another program's table: the company goes into a database of its own.
        Spoiled{"AServerDatabaseThatIsNotEmpty",
                [](Database&, Database& server) {
                    // One table from elsewhere makes the server database count as not empty.
                    server.executeScript("CREATE TABLE altceva (ID INTEGER PRIMARY KEY, x TEXT)");
                },
                "nu este goala"}),
    [](const ::testing::TestParamInfo<Spoiled>& shown) { return std::string(shown.param.name); });

TEST_F(CompanyMoveTest, AFailedMoveToTheFileLeavesTheCompanyOnTheServer) {
    {
        Database file = Database::open(company_.localDatabasePath, kKey);
        Database server = server_->connect();
        move_.toServer(company_, file, server, server_->uri());
    }
    const Snapshot fileBefore = [&] {
        Database file = Database::open(company_.localDatabasePath, kKey);
        return snapshot(file, file);
    }();
    // A file left by a move that was killed is not overwritten.
    IniFile::INIwrite(CompanyMove::newFile(company_), "Ramas", "De", "la o mutare");
    Database server = server_->connect();
    EXPECT_THROW(move_.toFile(company_, server, kKey), std::runtime_error);
    // After the failure the settings still point at the server.
    EXPECT_EQ(setting("Mod"), "Server");
    EXPECT_EQ(setting("Server"), server_->uri());
    EXPECT_EQ(IniFile::INIread(CompanyMove::newFile(company_), "Ramas", "De"), "la o mutare");
    Database file = Database::open(company_.localDatabasePath, kKey);
    // The local file from before the move back is left as it was.
    EXPECT_EQ(snapshot(file, file), fileBefore);
}

}  // namespace
}  // namespace quorint::test
