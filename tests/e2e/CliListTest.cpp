/*
 * Checks quorint-cli's list documents and list collections output as tab-separated text, JSON and
 * CSV against a company seeded with invoices and collections. The fixture first creates the home
 * copy via companies, then writes rows directly through DocumentStore and CollectionStore and
 * keeps the new document IDs, because the listing prints them. records() parses exported CSV
 * independently of the program, so the CSV tests compare fields rather than raw bytes.
 * CliListCsvTest adds three invoices with awkward names and an exchange rate, and sets the C
 * locale so the decimal mark is predictable.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "CliInstallation.h"
#include "FileSizeLimit.h"
#include "core/collections/CollectionStore.h"
#include "core/documents/DocumentRow.h"
#include "core/documents/DocumentStore.h"
#include "core/foundation/storage/Database.h"

namespace quorint::test {
namespace {

using Json = nlohmann::json;

// The records of a CSV text as a spreadsheet reads them: fields split at `separator` outside
// quotes, "" inside quotes one quote, records ended by CR LF.
std::vector<std::vector<std::string>> records(const std::string& text, char separator) {
    // Starts with one record of one empty field, so every character has a field to go into and
    // empty text yields a single empty field.
    std::vector<std::vector<std::string>> read(1, std::vector<std::string>(1));
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Taken again on each pass because emplace_back on either vector can invalidate the
        // previous reference.
        std::string& field = read.back().back();
        if (quoted) {
            if (c != '"') {
                field += c;
            } else if (i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else {
                quoted = false;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == separator) {
            read.back().emplace_back();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
            // No record is opened after a final CR LF, so a,b followed by CR LF parses as one
            // record [a, b] with no trailing empty record.
            if (i + 1 < text.size()) read.emplace_back(1);
        } else {
            field += c;
        }
    }
    return read;
}

// The demonstration company with three invoices and two collections of clients whose names
// no demonstration document carries, so a search finds only them.
class CliListTest : public CliInstallation {
  protected:
    CliListTest() {
        // Copies the demonstration company into the home folder before demo() opens it.
        EXPECT_EQ(cli({"companies"}).exitCode, 0);
        Database db = demo();
        DocumentStore documents(db);
        // Each invoice is unpaid and shares one date, due date and series ZZ; total fills the
        // currency value, the product value and the remaining balance, and ron gives the lei
        // value.
        const auto invoice = [](const char* client, const char* number, const char* currency,
                                const char* total, const char* ron) {
            return DocumentRow{.TipDocument = "Factura",
                               .DataDocument = "2024-03-05 00:00:00",
                               .SerieDocument = "ZZ",
                               .NumarDocument = number,
                               .ScadentaDocument = "2024-04-05 00:00:00",
                               .ClientNume = client,
                               .Moneda = currency,
                               .TotalValoareValuta_Ron = total,
                               .ProdusTotalValoare = total,
                               .ProdusTotalGENERAL = ron,
                               .RestDePlata = total,
                               .Anulat = false};
        };
        // ids_ keeps insertion order, so id(0) is the RON invoice and id(1), id(2) are the two EUR
        // ones.
        ids_.push_back(documents.addDocument(invoice("Zeta Unu SRL", "1", "RON", "100", "100")));
        ids_.push_back(documents.addDocument(invoice("Zeta Doi SRL", "2", "EUR", "10", "49.75")));
        ids_.push_back(documents.addDocument(invoice("Zeta Trei SRL", "3", "EUR", "20.5", "102")));
        CollectionStore collections(db);
        // Both collections are in lei for two different clients, 60 by CEC and 5 by receipt;
        // CollectionsByKind and the collections export rely on these amounts.
        collections.addCollection({.TipIncasare = "CEC",
                                   .DataIncasare = "2024-03-06 00:00:00",
                                   .NumarDocument = "1",
                                   .ClientNume = "Zeta Unu SRL",
                                   .ValoareIncasare = "60",
                                   .Moneda = "RON"});
        collections.addCollection({.TipIncasare = "Chitanta",
                                   .DataIncasare = "2024-03-07 00:00:00",
                                   .SerieChitanta = "ZC",
                                   .NumarDocument = "1",
                                   .ClientNume = "Zeta Doi SRL",
                                   .ValoareIncasare = "5",
                                   .Moneda = "RON"});
    }

    // at() throws on an index past the stored IDs.
    std::string id(std::size_t i) const { return std::to_string(ids_.at(i)); }

    std::vector<std::int64_t> ids_;
};

// Lei and euro: a totals row per currency, lei first, each naming its currency.
TEST_F(CliListTest, DocumentsAreListedAsTheWindowShowsThemWithTheTotalsLast) {
    const auto result = cli({"--company", "Demo", "list", "documents", "--search", "zeta"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // The default order lists the last added invoice first and numbers Nr.crt down the shown rows.
    // Total EUR adds 20.50 and 10.00 to make 30.50, and its lei column adds 102 and 49.75 to make
    // 151.75.
    EXPECT_EQ(result.out,
              std::string(
                  "ID\tAnulat\tNr.crt\tCumparator\tTip Document\tSerie document\tData emiterii\t"
                  "Data scadentei\tValoare fara TVA\tValoare\tValoare(RON)\tRest de plata\tMoneda\t"
                  "Curs valutar\te-Factura\n") +
                  id(2) +
                  "\tFalse\t1\tZeta Trei SRL\tFactura\tZZ3\t05.03.2024\t05.04.2024\t"
                  "20.50\t20.50\t102.00\t20.50\tEUR\t\tnetrimis\n" +
                  id(1) +
                  "\tFalse\t2\tZeta Doi SRL\tFactura\tZZ2\t05.03.2024\t05.04.2024\t"
                  "10.00\t10.00\t49.75\t10.00\tEUR\t\tnetrimis\n" +
                  id(0) +
                  "\tFalse\t3\tZeta Unu SRL\tFactura\tZZ1\t05.03.2024\t05.04.2024\t"
                  "100.00\t100.00\t100.00\t100.00\tRON\t\tnetrimis\n"
                  "\t\t\tTotal RON:\t\t\t\t\t100.00\t100.00\t100.00\t100.00\tRON\t\t\n"
                  "\t\t\tTotal EUR:\t\t\t\t\t30.50\t30.50\t151.75\t30.50\tEUR\t\t\n");
}

// "total" only where one currency makes one total; "totals" always, a row per currency. A
// cancelled invoice stays listed and adds nothing.
TEST_F(CliListTest, JsonHasATotalPerCurrencyAndLeavesCancelledDocumentsOut) {
    // Anulat set to -1 reads back as True. With Zeta Doi cancelled, the EUR total holds only Zeta
    // Trei (20.50, and 102.00 in lei), while the cancelled row stays in rows.
    demo().execute("UPDATE tblDocumente SET Anulat = -1 WHERE ID = ?", ids_.at(1));
    const auto result =
        cli({"--company", "Demo", "list", "documents", "--search", "zeta", "--json"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const Json listed = Json::parse(result.out);
    ASSERT_EQ(listed["rows"].size(), 3u);
    EXPECT_EQ(listed["rows"][1]["Anulat"], "True");
    // Two currencies leave no single total, so total is null.
    EXPECT_TRUE(listed["total"].is_null());
    ASSERT_EQ(listed["totals"].size(), 2u);
    const Json& lei = listed["totals"][0];
    EXPECT_EQ(lei["Cumparator"], "Total RON:");
    EXPECT_EQ(lei["Moneda"], "RON");
    EXPECT_EQ(lei["Rest de plata"], "100.00");
    const Json& euro = listed["totals"][1];
    EXPECT_EQ(euro["Cumparator"], "Total EUR:");
    EXPECT_EQ(euro["Moneda"], "EUR");
    EXPECT_EQ(euro["Valoare"], "20.50");
    EXPECT_EQ(euro["Valoare(RON)"], "102.00");
    EXPECT_EQ(euro["Rest de plata"], "20.50");

    // A search with no match still gives totals as an empty array and total as null.
    const auto none =
        cli({"--company", "Demo", "list", "documents", "--search", "nimeni", "--json"});
    ASSERT_EQ(none.exitCode, 0) << none.err;
    EXPECT_TRUE(Json::parse(none.out)["total"].is_null());
    EXPECT_TRUE(Json::parse(none.out)["totals"].empty());
}

TEST_F(CliListTest, OneCurrencySortedByAColumnAsJson) {
    // Upper-case ZETA finds the same rows, so the search ignores case. Valoare:desc puts 20.50
    // before 10.00, and Nr.crt follows the sorted order.
    const auto result = cli({"--company", "Demo", "list", "documents", "--search", "ZETA",
                             "--currency", "EUR", "--sort", "Valoare:desc", "--json"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const Json listed = Json::parse(result.out);
    ASSERT_EQ(listed["rows"].size(), 2u);
    EXPECT_EQ(listed["rows"][0]["Cumparator"], "Zeta Trei SRL");
    EXPECT_EQ(listed["rows"][0]["Nr.crt"], "1");
    EXPECT_EQ(listed["rows"][1]["Cumparator"], "Zeta Doi SRL");
    // With one currency, the single total is labelled Total: and sums 20.50 + 10.00 and 102 +
    // 49.75.
    EXPECT_EQ(listed["total"]["Cumparator"], "Total:");
    EXPECT_EQ(listed["total"]["Valoare"], "30.50");
    EXPECT_EQ(listed["total"]["Valoare(RON)"], "151.75");
    // As the list shows it: the one total names no currency; "totals" does.
    EXPECT_EQ(listed["total"]["Moneda"], "");
    ASSERT_EQ(listed["totals"].size(), 1u);
    EXPECT_EQ(listed["totals"][0]["Moneda"], "EUR");
    EXPECT_EQ(listed["totals"][0]["Valoare"], "30.50");
}

TEST_F(CliListTest, CollectionsByKind) {
    // --type CEC keeps only the 60 lei collection, so the total is that one row.
    const auto result = cli({"--company", "Demo", "list", "collections", "--type", "CEC",
                             "--search", "zeta", "--json"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const Json listed = Json::parse(result.out);
    ASSERT_EQ(listed["rows"].size(), 1u);
    EXPECT_EQ(listed["rows"][0]["Cumparator"], "Zeta Unu SRL");
    EXPECT_EQ(listed["total"]["Valoare"], "60.00");
}

// The C locale writes "." as decimal mark, so the export separates its fields with ",".
class CliListCsvTest : public CliListTest {
  protected:
    CliListCsvTest() {
        ::setenv("LC_ALL", "C", 1);
        Database db = demo();
        DocumentStore documents(db);
        // Invoice 4 holds a quote and a comma, so its field must be quoted with the quote doubled.
        // Invoice 5 starts with =, which the export prefixes with an apostrophe. Invoice 6 is in
        // EUR at rate 5.
        for (const auto& [client, number, currency, rate, total] :
             {std::tuple{"Zeta \"Patru\", SRL", "4", "RON", "", "238"},
              std::tuple{"=1+1 Zeta", "5", "RON", "", "495"},
              std::tuple{"Zeta Sase SRL", "6", "EUR", "5", "10"}}) {
            documents.addDocument(DocumentRow{.TipDocument = "Factura",
                                              .DataDocument = "2024-03-06 00:00:00",
                                              .SerieDocument = "ZZ",
                                              .NumarDocument = number,
                                              .ClientNume = client,
                                              .Moneda = currency,
                                              .TotalValoareValuta_Ron = total,
                                              .CursValutar = rate,
                                              .ProdusTotalValoare = total,
                                              .ProdusTotalGENERAL = total,
                                              .RestDePlata = total,
                                              .Anulat = false});
        }
    }
    ~CliListCsvTest() override { ::unsetenv("LC_ALL"); }
};

TEST_F(CliListCsvTest, DocumentsGoToTheFileTheWindowsExportWrites) {
    const std::string file = (scratch / "facturi.csv").string();
    const auto result = cli({"--company", "Demo", "list", "documents", "--search", "zeta", "--sort",
                             "Serie document", "--csv", file});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // When writing to a file, standard output carries only the file's path.
    EXPECT_EQ(result.out, file + "\n");
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string csv = text.str();
    // The file begins with the UTF-8 byte order mark, which is stripped before parsing.
    ASSERT_EQ(csv.substr(0, 3), "\xEF\xBB\xBF");
    const auto rows = records(csv.substr(3), ',');
    // Ten records: the header, six invoices, one empty separator row and a total row per currency.
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{
                           "Nr.crt", "Cumparator", "Tip document", "Serie document",
                           "Data emiterii", "Data scadentei", "Moneda", "Curs valutar", "Valoare",
                           "Total RON", "Rest de plata", "Document anulat"}));
    // Every row, including the totals and the blank row, has all twelve columns.
    for (const auto& row : rows) EXPECT_EQ(row.size(), 12u) << row.at(0);
    // Ascending by series: ZZ1, ZZ2, ZZ3, ZZ4, ZZ5, ZZ6.
    EXPECT_EQ(rows[1][3], "ZZ1");
    EXPECT_EQ(rows[4][1], "Zeta \"Patru\", SRL");
    // The Total RON column prints numbers without forced decimals (238, later 833), while Valoare
    // and Rest de plata in the totals rows show two.
    EXPECT_EQ(rows[4][9], "238");
    EXPECT_EQ(rows[5][1], "'=1+1 Zeta");
    EXPECT_EQ(rows[5][9], "495");
    // ZZ6 is 10 EUR at rate 5, which gives 50 in lei; Document anulat reads nu for an invoice that
    // is not cancelled.
    EXPECT_EQ(rows[6][9], "50");
    EXPECT_EQ(rows[6][11], "nu");
    EXPECT_EQ(rows[7], std::vector<std::string>(12));
    // Lei: 100, 238 and 495. Euro: the two invoices without a rate count 0, then 5 x 10.
    EXPECT_EQ(rows[8], (std::vector<std::string>{"", "Total RON:", "", "", "", "", "RON", "",
                                                 "833.00", "833", "833.00", ""}));
    EXPECT_EQ(rows[9], (std::vector<std::string>{"", "Total EUR:", "", "", "", "", "EUR", "",
                                                 "40.50", "50", "40.50", ""}));
    // Checks the raw text rather than the parsed field: the name is enclosed in quotes and each
    // inner quote is doubled.
    EXPECT_NE(csv.find("\"Zeta \"\"Patru\"\", SRL\""), std::string::npos);
}

TEST_F(CliListCsvTest, WithoutAFileTheRowsGoToStandardOutput) {
    // --csv with no file name writes the export to standard output, byte order mark first.
    const auto result =
        cli({"--company", "Demo", "list", "collections", "--search", "zeta", "--csv"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    ASSERT_EQ(result.out.substr(0, 3), "\xEF\xBB\xBF");
    const auto rows = records(result.out.substr(3), ',');
    // Five records: the header, the two collections, a blank row and one total; both collections
    // are in lei, so 60 + 5 gives 65.00.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].at(5), "Incasare la factura");
    EXPECT_EQ(rows[4].at(7), "65.00");

    // --csv cannot be combined with --json or given twice; both are usage errors.
    EXPECT_EQ(cli({"--company", "Demo", "list", "documents", "--csv", "-", "--json"}).exitCode, 2);
    EXPECT_EQ(cli({"--company", "Demo", "list", "documents", "--csv", "a.csv", "--csv", "b.csv"})
                  .exitCode,
              2);
    // A folder that does not exist makes the write fail with exit 1, not 2.
    const auto unwritable = cli({"--company", "Demo", "list", "documents", "--csv",
                                 (scratch / "missing" / "x.csv").string()});
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_NE(unwritable.err.find("nu a putut fi scris"), std::string::npos);
}

TEST_F(CliListCsvTest, AFileTheFullDiskRefusesIsNotLeftBehind) {
    const auto file = scratch / "facturi.csv";
    CliRunner::Result result;
    {
        // Room for the message, not for the list.
        const FileSizeLimit fullDisk(400);
        result = cli({"--company", "Demo", "list", "documents", "--csv", file.string()});
    }
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("nu a putut fi scris"), std::string::npos) << result.err;
    // The failed export leaves neither the target nor any file whose name contains facturi.csv in
    // scratch, so no partial or temporary copy survives.
    EXPECT_FALSE(std::filesystem::exists(file));
    for (const auto& entry : std::filesystem::directory_iterator(scratch)) {
        EXPECT_EQ(entry.path().filename().string().find("facturi.csv"), std::string::npos)
            << entry.path();
    }
}

TEST_F(CliListTest, WrongOptionsAreUsageErrors) {
    const std::vector<std::vector<std::string>> wrong = {
        {"--company", "Demo", "list", "documents", "--state", "sters"},
        {"--company", "Demo", "list", "documents", "--from", "01.03.2024"},
        {"--company", "Demo", "list", "documents", "--from", "x", "--to", "31.03.2024"},
        {"--company", "Demo", "list", "facturi"},
        {"list", "documents"},
        {"--company", "Demo", "list", "documents", "--sort", "Nimic"},
        {"--company", "Demo", "list", "collections", "--paid", "rest"},
    };
    for (const auto& args : wrong) {
        // Each malformed list command must be a usage error; the last argument is printed to tell
        // which case failed.
        EXPECT_EQ(cli(args).exitCode, 2) << args.back();
    }
}

}  // namespace
}  // namespace quorint::test
