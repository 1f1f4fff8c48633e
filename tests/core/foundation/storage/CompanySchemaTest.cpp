/*
 * Checks that CompanySchema::Creaza_Baza_Date_Firma builds a company file with the expected parts:
 * table order, column types, primary keys, seed rows, indexes, schema version and encryption. It
 * also checks that the call refuses to overwrite an existing file or create a missing folder.
 * kExpectedTables is the single description of the schema. The table test compares the file
 * against it, and rowOf uses it to build full-width expected rows. allRows reads any table back as
 * optional strings in ID order, so a whole table compares in one EXPECT_EQ. Each test creates its
 * file in the fixture's own TempDir, then reopens it with Database::open and the same password.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "TempDir.h"
#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/SchemaUpgrade.h"
#include "core/foundation/storage/engines/DatabaseError.h"

namespace quorint::test {
namespace {

struct ExpectedTable {
    std::string name;
    // "Column TYPE", ID first.
    std::vector<std::string> columns;
};

// Column kinds as the engine declares them: text, memo and dates are TEXT; whole numbers and
// yes/no are INTEGER.
const std::vector<ExpectedTable> kExpectedTables = {
    {"tblMailAcount",
     {"ID INTEGER", "TipServer TEXT", "ServerSMTP TEXT", "Port TEXT", "NumeUtilizator TEXT",
      "Email TEXT", "Parola TEXT", "CheckAutentificare INTEGER", "NumeCont TEXT", "ParolaCont TEXT",
      "Activ INTEGER"}},
    {"tblDateFurnizor",
     {"ID INTEGER", "FurnizorID INTEGER", "FurnizorNume TEXT", "FurnizorSediu TEXT",
      "FurnizorJudet TEXT", "FurnizorCodFiscal TEXT", "FurnizorNrRegCom TEXT",
      "FurnizorCapitalSoc TEXT", "FurnizorPlatitorTVA INTEGER", "FurnizorTelefon TEXT",
      "FurnizorEmail TEXT", "FurnizorWeb TEXT", "FurnizorPunctLucru TEXT", "FurnizorWatermark TEXT",
      "FurnizorTvaLaIncasare INTEGER"}},
    {"tblConturiFurnizor",
     {"ID INTEGER", "FurnizorID INTEGER", "FurnizorContIbanActiv TEXT", "FurnizorIban TEXT",
      "FurnizorBanca TEXT"}},
    {"tblSeriiDocumenteFurnizor",
     {"ID INTEGER", "FurnizorID INTEGER", "FurnizorTipDocument TEXT", "FurnizorSerieDocument TEXT",
      "FurnizorPrimulNrDocument INTEGER", "FurnizorNrCurentDocument INTEGER",
      "FurnizorSerieActiva TEXT"}},
    {"tblDateClienti",
     {"ID INTEGER", "ClientID INTEGER", "ClientNume TEXT", "ClientSediu TEXT", "ClientJudet TEXT",
      "ClientCodFiscal TEXT", "ClientNrRegCom TEXT", "ClientIban TEXT", "ClientBanca TEXT",
      "ClientTelefon TEXT", "ClientEmail TEXT", "ClientObservatii TEXT",
      "ClientAfisazaObservatii INTEGER"}},
    {"tblDateEmitenti",
     {"ID INTEGER", "EmitentID INTEGER", "EmitentNume TEXT", "EmitentCNP TEXT",
      "EmitentActiv TEXT"}},
    {"tblDateDelegati",
     {"ID INTEGER", "ClientID INTEGER", "DelegatNume TEXT", "DelegatCI TEXT", "DelegatAuto TEXT",
      "DelegatActiv TEXT"}},
    {"tblSetari",
     {"ID INTEGER", "PretUnitarIncExcTVA INTEGER", "AutoActualizareProduse INTEGER",
      "AutoActualizareClienti INTEGER", "AutoActualizareObservatii INTEGER",
      "DenumireSelectieTVA TEXT", "NrZileScadenta INTEGER", "FormatareZecimale_Valori TEXT",
      "FormatareZecimale_Cantitate TEXT", "CheckLocalBackup INTEGER", "CheckEmailBackup INTEGER",
      "OptionCursValutarIeriAzi INTEGER", "ProcentAdaugatLaCurs TEXT",
      "chkFacturaCuTvaLaIncasare INTEGER", "OptionDoc2Color INTEGER", "OptionChit3Color INTEGER"}},
    {"tblStringNumeFisier",
     {"ID INTEGER", "CheckStringCombo1 TEXT", "CheckStringCombo2 TEXT", "CheckStringCombo3 TEXT"}},
    {"tblEmailBackup", {"ID INTEGER", "SendToEmailBackup TEXT", "MesajEmail TEXT"}},
    {"tblCoteTVA",
     {"ID INTEGER", "DenumireCotaTVA TEXT", "ValoareCotaTVA INTEGER", "CotaTVADefault TEXT"}},
    {"tblDocumente",
     {"ID INTEGER",
      "TipDocument TEXT",
      "DataDocument TEXT",
      "SerieDocument TEXT",
      "NumarDocument TEXT",
      "ScadentaDocument TEXT",
      "CotaTVA TEXT",
      "AvizNr TEXT",
      "FurnizorID INTEGER",
      "FurnizorNume TEXT",
      "FurnizorSediu TEXT",
      "FurnizorJudet TEXT",
      "FurnizorCodFiscal TEXT",
      "FurnizorNrRegCom TEXT",
      "FurnizorIban TEXT",
      "FurnizorBanca TEXT",
      "FurnizorCapitalSoc TEXT",
      "FurnizorPlatitorTVA INTEGER",
      "FurnizorTelefon TEXT",
      "FurnizorEmail TEXT",
      "FurnizorWeb TEXT",
      "FurnizorPunctLucru TEXT",
      "ClientID INTEGER",
      "ClientNume TEXT",
      "ClientSediu TEXT",
      "ClientJudet TEXT",
      "ClientCodFiscal TEXT",
      "ClientNrRegCom TEXT",
      "ClientIban TEXT",
      "ClientBanca TEXT",
      "ClientTelefon TEXT",
      "ClientEmail TEXT",
      "EmitentNume TEXT",
      "EmitentCNP TEXT",
      "DelegatNume TEXT",
      "DelegatCI TEXT",
      "DelegatAuto TEXT",
      "Moneda TEXT",
      "TotalValoareValuta_Ron TEXT",
      "CursValutar TEXT",
      "ProdusTotalValoare TEXT",
      "ProdusTotalTVA TEXT",
      "ProdusTotalGENERAL TEXT",
      "RestDePlata TEXT",
      "Anulat INTEGER",
      "Observatii TEXT",
      "ClientObservatii TEXT",
      "ClientAfisazaObservatii INTEGER",
      "FacturaCuTvaLaIncasare INTEGER",
      "FTLIcheckDataAvans INTEGER",
      "FTLIcheckDataLivrare INTEGER",
      "FTLIDataAvans TEXT",
      "FTLIDataLivrare TEXT",
      "FTLICotaTVA TEXT",
      "FTLIAvansBazaIncasat TEXT",
      "FTLIAvansTvaIncasat TEXT"}},
    {"tblProduse",
     {"ID INTEGER", "TipDocument TEXT", "SerieDocument TEXT", "NumarDocument TEXT",
      "FurnizorID INTEGER", "ProdusDenumire TEXT", "ProdusUM TEXT", "ProdusCantitate TEXT",
      "ProdusPretUnitar TEXT", "ProdusPretUnitarIncExcTVA INTEGER", "ProdusValoareFaraTVA TEXT",
      "ProdusValoareTVA TEXT", "ProdusCotaTVA TEXT"}},
    {"tblNomenclator",
     {"ID INTEGER", "DenumireProdus TEXT", "UM TEXT", "PretUnitar TEXT",
      "PretUnitarIncExcTVA INTEGER", "CotaTVA TEXT", "Moneda TEXT"}},
    {"tblIncasari",
     {"ID INTEGER",
      "IDIncasare TEXT",
      "TipIncasare TEXT",
      "DataIncasare TEXT",
      "SerieChitanta TEXT",
      "NumarDocument TEXT",
      "Date_Factura TEXT",
      "RestDePlata TEXT",
      "FurnizorID INTEGER",
      "FurnizorNume TEXT",
      "FurnizorSediu TEXT",
      "FurnizorJudet TEXT",
      "FurnizorCodFiscal TEXT",
      "FurnizorNrRegCom TEXT",
      "FurnizorTelefon TEXT",
      "FurnizorEmail TEXT",
      "FurnizorWeb TEXT",
      "FurnizorPunctLucru TEXT",
      "ClientID INTEGER",
      "ClientNume TEXT",
      "ClientSediu TEXT",
      "ClientJudet TEXT",
      "ClientCodFiscal TEXT",
      "ClientNrRegCom TEXT",
      "ValoareIncasare TEXT",
      "Anulat INTEGER",
      "Moneda TEXT",
      "CursValutar TEXT",
      "TotalValoare_Ron TEXT"}},
    {"tblIncasaridefalcate",
     {"ID INTEGER", "IDFactura TEXT", "IDIncasare TEXT", "ValoareIncasare TEXT", "Anulat INTEGER"}},
    {"tblConturiFurnizorExtra",
     {"ID INTEGER", "ContFurnizorExtra1 TEXT", "ContFurnizorExtra2 TEXT", "ContFurnizorExtra3 TEXT",
      "ContFurnizorExtra4 TEXT", "ContFurnizorExtra5 TEXT"}},
};

using Row = std::vector<std::optional<std::string>>;
// Shorthand for a NULL cell inside literal Row tables, as in tblEmailBackup's MesajEmail column.
const std::nullopt_t N = std::nullopt;

// Reads every column through text() unless isNull says the cell is NULL, so INTEGER cells come
// back as decimal text ("-1", "0") and NULL comes back as nullopt. ORDER BY ID makes the seed rows
// compare in insertion order. The table name is pasted into the SQL, so callers pass names from
// kExpectedTables.
std::vector<Row> allRows(Database& db, const std::string& table) {
    std::vector<Row> rows;
    auto query = db.prepare("SELECT * FROM " + table + " ORDER BY ID");
    while (query.step()) {
        Row row;
        for (int i = 0; i < query.columnCount(); ++i) {
            row.push_back(query.isNull(i) ? std::nullopt : std::optional(query.text(i)));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// Every column of a table with only the named values set; the rest NULL.
Row rowOf(const std::string& table, const std::vector<std::pair<std::string, std::string>>& set) {
    // Finds the table's entry and starts with a row as wide as its column list, with every cell
    // nullopt. Each requested name is matched against the part of the column entry before its
    // first space, so "FurnizorNume" matches "FurnizorNume TEXT". An unknown column records a
    // non-fatal failure naming table.column. An unknown table records a failure and returns an
    // empty Row, which no real row can equal.
    for (const auto& expected : kExpectedTables) {
        if (expected.name != table) continue;
        Row row(expected.columns.size());
        for (const auto& [column, value] : set) {
            bool found = false;
            for (std::size_t i = 0; i < expected.columns.size(); ++i) {
                if (expected.columns[i].substr(0, expected.columns[i].find(' ')) == column) {
                    row[i] = value;
                    found = true;
                }
            }
            EXPECT_TRUE(found) << table << "." << column;
        }
        return row;
    }
    ADD_FAILURE() << "no table " << table;
    return {};
}

// Relay account passed to every creation. The seed test expects its host, address and password in
// the first tblMailAcount row, and the encryption test searches the raw file for its host.
const RelayAccount kRelay{"relay.example.ro", "noreply@example.ro", "Xq9#scrambled"};

class CompanySchemaTest : public ::testing::Test {
  protected:
    // Each test gets its own dir_, so the same file name never collides between tests.
    std::filesystem::path file() const { return dir_.path() / "RO123.db"; }
    TempDir dir_;
};

// Tables are listed in sqlite_master rowid order, which is their creation order. sqlite_sequence
// exists only because AUTOINCREMENT tables create it, and names starting with qx are left out, so
// only the schema's own tables remain.
TEST_F(CompanySchemaTest, FileHoldsExactlyTheSeventeenTablesInOrder) {
    CompanySchema::Creaza_Baza_Date_Firma(file(), "pw", "Firma SRL", "RO123", kRelay);
    Database db = Database::open(file(), "pw");

    std::vector<std::string> tables;
    auto list = db.prepare(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name <> 'sqlite_sequence' "
        "AND name NOT LIKE 'qx%' "
        "ORDER BY rowid");
    while (list.step()) tables.push_back(list.text(0));
    std::vector<std::string> expectedNames;
    for (const auto& table : kExpectedTables) expectedNames.push_back(table.name);
    EXPECT_EQ(tables, expectedNames);

    for (const auto& expected : kExpectedTables) {
        std::vector<std::string> columns;
        auto info = db.prepare("PRAGMA table_info(" + expected.name + ")");
        const int name = info.columnIndex("name");
        const int type = info.columnIndex("type");
        const int pk = info.columnIndex("pk");
        while (info.step()) {
            columns.push_back(info.text(name) + " " + info.text(type));
            // table_info's pk is 1 for a primary-key column and 0 otherwise, so this requires ID
            // and only ID to be the key of every table.
            EXPECT_EQ(info.integer(pk), info.text(name) == "ID" ? 1 : 0)
                << expected.name << "." << info.text(name);
        }
        EXPECT_EQ(columns, expected.columns) << expected.name;

        auto sql = db.prepare("SELECT sql FROM sqlite_master WHERE name = ?");
        sql.bind(1, expected.name);
        ASSERT_TRUE(sql.step());
        // AUTOINCREMENT does not show in table_info, so the stored CREATE text is searched for it.
        // In SQLite this keyword stops row ids of deleted rows from being reused.
        EXPECT_NE(sql.text(0).find("ID INTEGER PRIMARY KEY AUTOINCREMENT"), std::string::npos)
            << expected.name;
    }
}

TEST_F(CompanySchemaTest, NewCompanyHasExactlyTheFirstRows) {
    // The apostrophe in the name checks that the company name is stored literally rather than
    // breaking the SQL.
    CompanySchema::Creaza_Baza_Date_Firma(file(), "pw", "Firma O'Neil SRL", "RO123", kRelay);
    Database db = Database::open(file(), "pw");

    // One literal per table, in schema order; an empty list means the table must have no rows.
    // Yes/no cells read as -1 or 0 text. The first mail row repeats the relay address and password
    // for both the login pair and the account pair, while rows 2 and 3 are blank SMTP and Gmail
    // presets.
    const std::vector<std::pair<std::string, std::vector<Row>>> expected = {
        {"tblMailAcount",
         {{"1", "Quorint", "relay.example.ro", "25", "Quorint - PROGRAM DE FACTURARE",
           "noreply@example.ro", "Xq9#scrambled", "-1", "noreply@example.ro", "Xq9#scrambled",
           "-1"},
          {"2", "SMTP", "", "", "", "", "", "0", "", "", "0"},
          {"3", "Gmail", "smtp.gmail.com", "465", "", "", "", "0", "", "", "0"}}},
        {"tblDateFurnizor",
         {rowOf("tblDateFurnizor", {{"ID", "1"},
                                    {"FurnizorNume", "Firma O'Neil SRL"},
                                    {"FurnizorCodFiscal", "RO123"},
                                    {"FurnizorPlatitorTVA", "0"}})}},
        {"tblConturiFurnizor", {}},
        {"tblSeriiDocumenteFurnizor", {}},
        {"tblDateClienti", {}},
        {"tblDateEmitenti", {}},
        {"tblDateDelegati", {}},
        {"tblSetari",
         {rowOf("tblSetari", {{"ID", "1"},
                              {"AutoActualizareProduse", "-1"},
                              {"AutoActualizareClienti", "-1"},
                              {"CheckEmailBackup", "0"},
                              {"DenumireSelectieTVA", "21% - Normala"},
                              {"FormatareZecimale_Valori", "0.00"},
                              {"FormatareZecimale_Cantitate", "0.00"}})}},
        {"tblStringNumeFisier", {{"1", "Nume firma", "Tip document", "Serie / nr. document"}}},
        {"tblEmailBackup", {{"1", "", N}}},
        {"tblCoteTVA",
         {{"1", "Normala", "21", "x"},
          {"2", "Normala", "24", "x"},
          {"3", "Normala", "20", "x"},
          {"4", "Normala", "19", "x"},
          {"5", "Redusa", "11", "x"},
          {"6", "Redusa", "9", "x"},
          {"7", "SFDD", "0", "x"},
          {"8", "SDD", "0", "x"},
          {"9", "T.Inversa", "0", "x"},
          {"10", "TVA inclus", "0", "x"}}},
        {"tblDocumente", {}},
        {"tblProduse", {}},
        {"tblNomenclator", {}},
        {"tblIncasari", {}},
        {"tblIncasaridefalcate", {}},
        {"tblConturiFurnizorExtra", {{"1", "", "", "", "", ""}}},
    };
    // Checks that the literal has as many entries as the schema has tables, because the loop below
    // checks only the tables the literal names.
    ASSERT_EQ(expected.size(), kExpectedTables.size());
    // The table name is streamed into the failure message, so a mismatch says which table differs.
    for (const auto& [table, rows] : expected) EXPECT_EQ(allRows(db, table), rows) << table;
}

// Empty name and fiscal code are stored as NULL, not ''. Only ID and FurnizorPlatitorTVA remain
// set in the supplier row.
TEST_F(CompanySchemaTest, EmptyNameAndFiscalCodeAreLeftNull) {
    CompanySchema::Creaza_Baza_Date_Firma(file(), "pw", "", "", kRelay);
    Database db = Database::open(file(), "pw");
    EXPECT_EQ(
        allRows(db, "tblDateFurnizor"),
        std::vector<Row>{rowOf("tblDateFurnizor", {{"ID", "1"}, {"FurnizorPlatitorTVA", "0"}})});
}

// holdsCompany is true on a created company file and becomes false once tblDateFurnizor is
// dropped. A fresh file made by Database::create, with no tables, also reads as false.
TEST_F(CompanySchemaTest, ACompanyIsAFileWithItsSupplierTable) {
    CompanySchema::Creaza_Baza_Date_Firma(file(), "pw", "Firma", "RO1", kRelay);
    {
        Database company = Database::open(file(), "pw");
        EXPECT_TRUE(CompanySchema::holdsCompany(company));
        company.executeScript("DROP TABLE tblDateFurnizor");
        EXPECT_FALSE(CompanySchema::holdsCompany(company));
    }
    Database empty = Database::create(file().parent_path() / "empty.db", "pw");
    EXPECT_FALSE(CompanySchema::holdsCompany(empty));
}

// tblMailAcount is seeded with IDs 1 to 3, so the next generated ID is 4. tblDocumente starts
// empty, so its first insert gets 1.
TEST_F(CompanySchemaTest, LaterRowsTakeGeneratedIds) {
    CompanySchema::Creaza_Baza_Date_Firma(file(), "pw", "Firma", "RO123", kRelay);
    Database db = Database::open(file(), "pw");
    db.execute("INSERT INTO tblMailAcount (TipServer) VALUES (?)", "SMTP");
    EXPECT_EQ(db.lastInsertRowId(), 4);
    db.execute("INSERT INTO tblDocumente (TipDocument) VALUES (?)", "Factura");
    EXPECT_EQ(db.lastInsertRowId(), 1);
}

// The schema version must equal SchemaUpgrade::kCurrentVersion, and each listed index must exist
// on the named table.
TEST_F(CompanySchemaTest, IndexesForListsAndCollectionsExistAndTheVersionIsStamped) {
    CompanySchema::Creaza_Baza_Date_Firma(file(), "pw", "Firma", "RO123", kRelay);
    Database db = Database::open(file(), "pw");
    EXPECT_EQ(SchemaUpgrade::version(db), SchemaUpgrade::kCurrentVersion);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"idx_tblDocumente_TipDocument_SerieDocument_NumarDocument_TotalValoareValuta_Ron_"
         "RestDePlata",
         "tblDocumente"},
        {"idx_tblDocumente_TipDocument_SerieDocument_NumarDocument_value", "tblDocumente"},
        {"idx_tblProduse_TipDocument_SerieDocument_NumarDocument", "tblProduse"},
        {"idx_tblIncasaridefalcate_IDFactura", "tblIncasaridefalcate"},
        {"idx_tblIncasaridefalcate_IDIncasare", "tblIncasaridefalcate"},
        {"idx_tblDocumente_lists", "tblDocumente"},
        {"idx_tblIncasari_lists", "tblIncasari"},
        {"idx_tblIncasari_SerieChitanta_NumarDocument", "tblIncasari"},
    };
    for (const auto& [index, table] : expected) {
        auto query =
            db.prepare("SELECT tbl_name FROM sqlite_master WHERE type = 'index' AND name = ?");
        query.bind(1, index);
        // ASSERT inside the loop ends the whole test at the first missing index, and the message
        // names that index.
        ASSERT_TRUE(query.step()) << index;
        EXPECT_EQ(query.text(0), table);
    }
}

// The password check is case-sensitive, so "PW" must not open a file made with "pw".
TEST_F(CompanySchemaTest, FileIsEncryptedWithThePassword) {
    CompanySchema::Creaza_Baza_Date_Firma(file(), "pw", "Firma", "RO123", kRelay);
    EXPECT_THROW(Database::open(file(), "PW"), DatabaseError);
    std::ifstream in(file(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GE(bytes.size(), 16u);
    // A plain SQLite file starts with the 16-byte header string checked here, NUL included. An
    // encrypted file must not show it, nor any stored host or table name.
    EXPECT_NE(bytes.substr(0, 16), std::string("SQLite format 3\0", 16));
    EXPECT_EQ(bytes.find("relay.example.ro"), std::string::npos);
    EXPECT_EQ(bytes.find("tblMailAcount"), std::string::npos);
}

// The second creation on the same path must throw, and the supplier name must still read "First",
// proving the first file was left intact.
TEST_F(CompanySchemaTest, ExistingCompanyIsNeverOverwritten) {
    CompanySchema::Creaza_Baza_Date_Firma(file(), "pw", "First", "RO123", kRelay);
    EXPECT_THROW(CompanySchema::Creaza_Baza_Date_Firma(file(), "pw", "Second", "RO123", kRelay),
                 DatabaseError);
    Database db = Database::open(file(), "pw");
    auto query = db.prepare("SELECT FurnizorNume FROM tblDateFurnizor");
    ASSERT_TRUE(query.step());
    EXPECT_EQ(query.text(0), "First");
}

// Creation does not make parent folders: it throws, and no file appears at the missing path.
TEST_F(CompanySchemaTest, CreationInMissingFolderFailsWithoutMakingIt) {
    const auto missingFolder = dir_.path() / "no-such-folder" / "RO123.db";
    EXPECT_THROW(CompanySchema::Creaza_Baza_Date_Firma(missingFolder, "pw", "F", "RO1", kRelay),
                 DatabaseError);
    EXPECT_FALSE(std::filesystem::exists(missingFolder));
}

}  // namespace
}  // namespace quorint::test
