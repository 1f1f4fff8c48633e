/*
 * Checks the collection commands end to end on a company the program creates. It has a receipt
 * series CH starting at 7 and two RON invoices, F 1 and F 2, each with 100 left to pay. Commands
 * go through company, which puts --home and --company before the arguments and can feed JSON on
 * standard input. select opens the database directly to read back what was stored. One test
 * follows a receipt through creation, listing, PDF, cancel and restore, and the others check
 * refusals and a EUR receipt whose rate comes from a local rate server.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "CliInstallation.h"
#include "LocalHttpServer.h"
#include "Rows.h"
#include "core/foundation/settings/IniFile.h"
#include "core/foundation/settings/ProgramSettings.h"
#include "core/foundation/storage/Database.h"

namespace quorint::test {
namespace {

namespace fs = std::filesystem;

// A company made by the program with a receipt series and two invoices of one client.
class CliCollectionTest : public CliInstallation {
  protected:
    CliCollectionTest() {
        EXPECT_EQ(
            cli({"company", "create", "--name", "Dacoprint SRL", "--cui", "RO31845218"}).exitCode,
            0);
        // The first receipt of series CH therefore takes number 7, as printed after creation
        // below.
        EXPECT_EQ(company({"series", "add", "--type", "Chitanta", "--series", "CH", "--first", "7"})
                      .exitCode,
                  0);
        Database db = open();
        // Both invoices are inserted directly rather than through the CLI, each with total and
        // remaining amount 100 and not cancelled.
        for (const char* number : {"1", "2"}) {
            db.execute(
                "INSERT INTO tblDocumente (TipDocument, SerieDocument, NumarDocument, "
                "DataDocument, ClientID, ClientNume, Moneda, TotalValoareValuta_Ron, "
                "ProdusTotalGENERAL, RestDePlata, Anulat) VALUES ('Factura', 'F', ?, "
                "'2026-02-10 00:00:00', 1, 'Agro Nord SRL', 'RON', '100', '100', '100', 0)",
                number);
        }
    }

    Database open() const {
        return Database::open(home / "db" / "RO31845218.db",
                              ProgramSettings::kDefaultDatabasePassword);
    }

    CliRunner::Result company(std::vector<std::string> args,
                              const std::optional<std::string>& input = std::nullopt) const {
        args.insert(args.begin(), {"--home", home.string(), "--company", "RO31845218"});
        return runner.run(args, input);
    }

    std::vector<Rows::Row> select(const std::string& sql) const {
        Database db = open();
        return Rows::select(db, sql);
    }
};

TEST_F(CliCollectionTest, CollectsListsPrintsCancelsAndRestores) {
    // The client name is given in lower case and still matches the invoices. Paying 100 on F 1 and
    // 40 on F 2 leaves 0 and 60.
    const auto created = company({"collection", "create", "-"}, R"({
        "ClientNume": "agro nord srl", "DataIncasare": "2026-02-20",
        "invoices": [{"SerieDocument": "F", "NumarDocument": "1", "Suma": "100"},
                     {"SerieDocument": "F", "NumarDocument": "2", "Suma": "40"}]})");
    ASSERT_EQ(created.exitCode, 0) << created.err;
    EXPECT_EQ(created.out, "Chitanta\tCH\t7\n");
    EXPECT_EQ(select("SELECT RestDePlata FROM tblDocumente ORDER BY ID"),
              (std::vector<Rows::Row>{{"0"}, {"60"}}));

    const auto listed = company({"collection", "list"});
    // The text up to the first tab is cut off and the rest is compared. The row totals 100 + 40 =
    // 140.00 and lists F 2 first, marked as partly paid.
    EXPECT_EQ(listed.out.substr(listed.out.find('\t') + 1),
              "Chitanta\tCH\t7\t20.02.2026\tAgro Nord SRL\t140.00\tRON\t"
              "F2 / 10.02.2026(partial), F1 / 10.02.2026, \t\n");

    const fs::path pdf = scratch / "chitanta.pdf";
    const auto printed =
        company({"collection", "pdf", "--series", "CH", "--number", "7", "--out", pdf.string()});
    EXPECT_EQ(printed.exitCode, 0) << printed.err;
    // A PDF larger than 1000 bytes is taken as a real print.
    EXPECT_GT(fs::file_size(pdf), 1000u);

    // Without --yes the cancel exits 1. With it, both invoices owe 100 again, a second cancel of
    // the same receipt exits 1, and restoring it brings back 0 and 60.
    EXPECT_EQ(company({"collection", "cancel", "--series", "CH", "--number", "7"}).exitCode, 1);
    const auto cancelled =
        company({"collection", "cancel", "--series", "CH", "--number", "7", "--yes"});
    EXPECT_EQ(cancelled.exitCode, 0) << cancelled.err;
    EXPECT_EQ(select("SELECT RestDePlata FROM tblDocumente ORDER BY ID"),
              (std::vector<Rows::Row>{{"100"}, {"100"}}));
    EXPECT_EQ(
        company({"collection", "cancel", "--series", "CH", "--number", "7", "--yes"}).exitCode, 1);
    EXPECT_EQ(
        company({"collection", "restore", "--series", "CH", "--number", "7", "--yes"}).exitCode, 0);
    EXPECT_EQ(select("SELECT RestDePlata FROM tblDocumente ORDER BY ID"),
              (std::vector<Rows::Row>{{"0"}, {"60"}}));

    const auto document = company(
        {"document", "cancel", "--type", "Factura", "--series", "F", "--number", "2", "--yes"});
    EXPECT_EQ(document.exitCode, 0) << document.err;
    // Cancelling invoice F 2 sets Anulat to -1 but leaves its remaining 60 unchanged.
    EXPECT_EQ(select("SELECT Anulat, RestDePlata FROM tblDocumente WHERE NumarDocument = '2'"),
              (std::vector<Rows::Row>{{"-1", "60"}}));
}

TEST_F(CliCollectionTest, RefusesWhatTheWindowsRefuse) {
    // 300 exceeds the 100 left on F 1, so the model refuses it with exit 1. Naming F 1 twice and
    // using a key the command does not know are usage errors with exit 2.
    const auto tooMuch = company({"collection", "create"}, R"({"ClientNume": "Agro Nord SRL",
        "invoices": [{"SerieDocument": "F", "NumarDocument": "1", "Suma": "300"}]})");
    EXPECT_EQ(tooMuch.exitCode, 1);
    EXPECT_NE(tooMuch.err.find("Valoarea introdusa este mai mare decat restul de plata !"),
              std::string::npos)
        << tooMuch.err;
    const auto twice = company({"collection", "create"}, R"({"ClientNume": "Agro Nord SRL",
        "invoices": [{"SerieDocument": "F", "NumarDocument": "1", "Suma": "5"},
                     {"SerieDocument": "F", "NumarDocument": "1", "Suma": "3"}]})");
    EXPECT_EQ(twice.exitCode, 2);
    EXPECT_NE(twice.err.find("factura F 1 este data de doua ori in \"invoices\""),
              std::string::npos)
        << twice.err;
    const auto unknown = company({"collection", "create"}, R"({"Suma": "3"})");
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_NE(unknown.err.find("cheie necunoscuta \"Suma\""), std::string::npos);
    // A collection that names no invoices and states no purpose is refused by the model with exit
    // 1.
    const auto noPurpose = company({"collection", "create"}, R"({"ClientNume": "Beta",
        "ClientSediu": "Iasi", "ClientJudet": "Iasi", "ClientCodFiscal": "RO1",
        "ValoareIncasare": "50"})");
    EXPECT_EQ(noPurpose.exitCode, 1);
    EXPECT_NE(noPurpose.err.find("Introduceti ce reprezinta"), std::string::npos);
    // No receipt was stored by any of the four runs.
    EXPECT_EQ(select("SELECT count(*) FROM tblIncasari"), (std::vector<Rows::Row>{{"0"}}));
}

// An amount or rate is taken as written or refused by name: read by its leading characters,
// "12,5" would collect 12 and "1e3" 1.
TEST_F(CliCollectionTest, NumbersAreTakenWholeOrRefusedByName) {
    struct Case {
        const char* json;
        const char* named;
    };
    // Each case must exit 2 and name the key with the text as written; a JSON number such as 1e1
    // is quoted the same way.
    for (const Case& c : std::vector<Case>{
             {R"({"ClientNume": "Agro Nord SRL", "invoices": [{"SerieDocument": "F",
                 "NumarDocument": "1", "Suma": "12,5"}]})",
              "Suma: \"12,5\""},
             {R"({"ClientNume": "Agro Nord SRL", "invoices": [{"SerieDocument": "F",
                 "NumarDocument": "1", "Suma": 1e1}]})",
              "Suma: \"1e1\""},
             {R"({"ClientNume": "Beta", "ClientSediu": "Iasi", "ClientJudet": "Iasi",
                 "ClientCodFiscal": "RO1", "Date_Factura": "Avans", "ValoareIncasare": "3abc"})",
              "ValoareIncasare: \"3abc\""},
             {R"({"ClientNume": "Agro Nord SRL", "Moneda": "EUR", "CursValutar": "4,9",
                 "invoices": [{"SerieDocument": "F", "NumarDocument": "1", "Suma": "5"}]})",
              "CursValutar: \"4,9\""}}) {
        const auto result = company({"collection", "create"}, c.json);
        EXPECT_EQ(result.exitCode, 2) << c.json;
        EXPECT_NE(result.err.find(c.named), std::string::npos) << result.err;
    }
    // Nothing was stored, and both invoices still owe 100.
    EXPECT_EQ(select("SELECT count(*) FROM tblIncasari"), (std::vector<Rows::Row>{{"0"}}));
    EXPECT_EQ(select("SELECT RestDePlata FROM tblDocumente ORDER BY ID"),
              (std::vector<Rows::Row>{{"100"}, {"100"}}));
}

}  // namespace
}  // namespace quorint::test

namespace quorint::test {
namespace {

// Without CursValutar a collection in EUR takes the day's rate from the configured source,
// as a document does.
TEST_F(CliCollectionTest, AForeignCollectionWithoutARateFetchesIt) {
    LocalHttpServer server;
    // The same answer is registered for both arg values the program may request.
    for (const char* day : {"azi", "ieri"}) {
        server.answer(std::string("/Preluare_curs_BNR/value.php?arg=") + day,
                      {.status = 200, .body = "4.9712$4.5520", .contentType = "text/plain"});
    }
    IniFile::INIwrite(home / "config.ini", ProgramSettings::kSection, "RatesSource", "dollar");
    IniFile::INIwrite(home / "config.ini", ProgramSettings::kSection, "RatesUrl", server.baseUrl());
    {
        Database db = open();
        // A EUR invoice E 1 with rate 4.9 and 50 left to pay; the collection below pays 20 and
        // gives no rate of its own.
        db.execute(
            "INSERT INTO tblDocumente (TipDocument, SerieDocument, NumarDocument, DataDocument, "
            "ClientID, ClientNume, Moneda, CursValutar, TotalValoareValuta_Ron, "
            "ProdusTotalGENERAL, RestDePlata, Anulat) VALUES ('Factura', 'E', '1', "
            "'2026-02-10 00:00:00', 1, 'Agro Nord SRL', 'EUR', '4.9', '50', '245', '50', 0)");
    }
    const auto created = company({"collection", "create", "-"}, R"({
        "ClientNume": "Agro Nord SRL", "Moneda": "EUR", "DataIncasare": "2026-02-20",
        "invoices": [{"SerieDocument": "E", "NumarDocument": "1", "Suma": "20"}]})");
    ASSERT_EQ(created.exitCode, 0) << created.err;
    // The stored rate 4.9712 comes from the served answer, not from the invoice's 4.9, and the
    // amount is stored with two decimals.
    EXPECT_EQ(select("SELECT Moneda, CursValutar, ValoareIncasare FROM tblIncasari"),
              (std::vector<Rows::Row>{{"EUR", "4.9712", "20.00"}}));
}

}  // namespace
}  // namespace quorint::test
