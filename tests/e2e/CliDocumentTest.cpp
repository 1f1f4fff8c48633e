/*
 * Runs the quorint-cli program end to end against the demonstration company to check the document
 * commands create, show, next-number and pdf. The fixture sets the company up once per test: it
 * runs "companies", then replaces the VAT rates and adds two invoice series directly through the
 * stores. Every test then drives the program only through cli(). It judges the result by exit
 * code, standard output and error, database counts and written files. Exit code 0 marks success, 1
 * a refusal that writes nothing, and 2 a usage error that names the bad input.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CliInstallation.h"
#include "PdfText.h"
#include "Rows.h"
#include "core/configuration/DocumentSeriesStore.h"
#include "core/configuration/SetariStore.h"
#include "core/configuration/VatRateStore.h"
#include "core/foundation/settings/ProgramSettings.h"
#include "core/foundation/storage/Database.h"

namespace quorint::test {
namespace {

namespace fs = std::filesystem;

// Two lines at different rates. The first is 2 x 10 excluding VAT at 19%, which gives 20.00 plus
// 3.80. The second is 109 including VAT at 9%, which gives 100.00 plus 9.00. The totals are
// therefore 120.00, 12.80 and 132.80, and five days after 2024-12-30 the due date falls on
// 2025-01-04.
constexpr const char* kInvoice = R"({
  "TipDocument": "Factura",
  "DataDocument": "2024-12-30",
  "NrZileScadenta": "5",
  "ClientNume": "Agro Nord SRL",
  "ClientJudet": "Cluj",
  "Observatii": "Livrare la sediu",
  "lines": [
    {"ProdusDenumire": "Ambalaj", "ProdusUM": "buc", "ProdusCantitate": "2",
     "ProdusPretUnitar": "10", "ProdusCotaTVA": "19% - Normala",
     "ProdusPretUnitarIncExcTVA": "nu"},
    {"ProdusDenumire": "Consultanta", "ProdusUM": "ora", "ProdusCantitate": "1",
     "ProdusPretUnitar": "109", "ProdusCotaTVA": "9% - Redusa",
     "ProdusPretUnitarIncExcTVA": "da"}
  ]
})";

// The demonstration company with two VAT rates and invoice series A (active) and B.
class CliDocumentTest : public CliInstallation {
  protected:
    // The "companies" run comes first because demo() opens the database in the home folder, which
    // exists only once a command has copied it there.
    CliDocumentTest() {
        EXPECT_EQ(cli({"companies"}).exitCode, 0);
        Database db = demo();
        VatRateStore rates(db);
        // Only these rates, in this order, whatever a new company starts with.
        rates.replaceAll({
            VatRateRow{.DenumireCotaTVA = "Normala", .ValoareCotaTVA = 19, .CotaTVADefault = "x"},
            VatRateRow{.DenumireCotaTVA = "Redusa", .ValoareCotaTVA = 9, .CotaTVADefault = "x"},
        });
        // Series A starts active at number 1 and series B inactive at 100, so next-number answers
        // from A by default and gives 100 only with --series B.
        DocumentSeriesStore series(db);
        series.add({.FurnizorTipDocument = "Factura",
                    .FurnizorSerieDocument = "A",
                    .FurnizorPrimulNrDocument = 1,
                    .FurnizorNrCurentDocument = 1,
                    .FurnizorSerieActiva = "activ"});
        series.add({.FurnizorTipDocument = "Factura",
                    .FurnizorSerieDocument = "B",
                    .FurnizorPrimulNrDocument = 100,
                    .FurnizorNrCurentDocument = 100,
                    .FurnizorSerieActiva = ""});
    }

    // Writes text to a file in the scratch folder and returns its path; a later call with the same
    // name overwrites the file.
    std::string file(const std::string& name, const std::string& text) const {
        const fs::path path = scratch / name;
        std::ofstream(path) << text;
        return path.string();
    }

    // Without --yes the program prints a confirmation question and exits with 1, writing nothing,
    // as the refusal test checks.
    CliRunner::Result create(const std::string& json, bool yes = true) const {
        std::vector<std::string> args{"--company", "Demo", "document", "create"};
        if (yes) args.emplace_back("--yes");
        args.push_back(file("document.json", json));
        return cli(args);
    }

    // Returns the document count and the product line count as "documents/lines", for example
    // "2/3" after one two-line and one one-line invoice.
    std::string documentCount() const {
        Database db = demo();
        return *Rows::select(db, "SELECT count(*) FROM tblDocumente").at(0).at(0) + "/" +
               *Rows::select(db, "SELECT count(*) FROM tblProduse").at(0).at(0);
    }
};

TEST_F(CliDocumentTest, AnInvoiceInTwoRatesIsRegisteredAndShownBack) {
    const auto created = create(kInvoice);
    ASSERT_EQ(created.exitCode, 0) << created.err;
    // The answer is type, series and number separated by tabs; A is used because it is the active
    // series and the input names none.
    EXPECT_EQ(created.out, "Factura\tA\t1\n");

    const auto shown = cli({"--company", "Demo", "document", "show", "--type", "Factura",
                            "--series", "A", "--number", "1", "--json"});
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    // The JSON carries dates with a time part and the document rate as "Multipla" since the lines
    // differ. The totals are the ones traced at kInvoice, and "100.00" and "9.00" are the second
    // line's value and VAT. The including/excluding flag comes back as a number rather than da/nu.
    for (const char* expected :
         {R"("ClientNume": "Agro Nord SRL")", R"("ClientJudet": "Cluj")",
          R"("DataDocument": "2024-12-30 00:00:00")",
          R"("ScadentaDocument": "2025-01-04 00:00:00")", R"("Observatii": "Livrare la sediu")",
          R"("CotaTVA": "Multipla")", R"("ProdusTotalValoare": "120.00")",
          R"("ProdusTotalTVA": "12.80")", R"("ProdusTotalGENERAL": "132.80")",
          R"("ProdusValoareFaraTVA": "100.00")", R"("ProdusValoareTVA": "9.00")",
          R"("ProdusCotaTVA": "19% - Normala")", R"("ProdusPretUnitarIncExcTVA": "-1")"}) {
        EXPECT_NE(shown.out.find(expected), std::string::npos) << expected << "\n" << shown.out;
    }
    // Lines come back in their input order.
    EXPECT_LT(shown.out.find(R"("ProdusDenumire": "Ambalaj")"),
              shown.out.find(R"("ProdusDenumire": "Consultanta")"));
    // Line fields appear only after the "lines" key.
    EXPECT_LT(shown.out.find(R"("lines")"), shown.out.find(R"("ProdusDenumire")"));

    // Without --json each field is printed as name, tab, value on a line of its own.
    const auto plain = cli({"--company", "Demo", "document", "show", "--type", "Factura",
                            "--series", "A", "--number", "1"});
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    EXPECT_NE(plain.out.find("ClientNume\tAgro Nord SRL\n"), std::string::npos) << plain.out;
    EXPECT_NE(plain.out.find("\nProdusDenumire\tConsultanta\n"), std::string::npos);
}

TEST_F(CliDocumentTest, UsageErrorsExitWithTwoNamingTheProblem) {
    struct Case {
        const char* json;
        const char* named;
    };
    // The cases are an unknown document field, an unknown line field, an unknown document type, an
    // impossible date and a top level that is not an object. Each must exit with 2 and name the
    // offending part on standard error.
    for (const Case& c : std::vector<Case>{
             {R"({"TipDocument": "Factura", "ClientNme": "X"})", "\"ClientNme\""},
             {R"({"TipDocument": "Factura", "lines": [{"ProdusPret": "1"}]})", "\"ProdusPret\""},
             {R"({"TipDocument": "Chitanta"})", "TipDocument"},
             {R"({"TipDocument": "Factura", "DataDocument": "2024-02-30"})", "2024-02-30"},
             {R"([1, 2])", "obiect JSON"}}) {
        const auto result = create(c.json);
        EXPECT_EQ(result.exitCode, 2) << c.json;
        EXPECT_NE(result.err.find(c.named), std::string::npos) << result.err;
    }
    // None of the bad inputs may have stored a document or a line.
    EXPECT_EQ(documentCount(), "0/0");
}

TEST_F(CliDocumentTest, RefusalsExitWithOneAndWriteNothing) {
    // The question goes to standard error, and unanswered it ends with exit 1 and nothing on
    // standard output.
    const auto unconfirmed = create(kInvoice, false);
    EXPECT_EQ(unconfirmed.exitCode, 1);
    EXPECT_NE(unconfirmed.err.find("Confirmati inregistrarea documentului \"Factura\" ?"),
              std::string::npos)
        << unconfirmed.err;
    EXPECT_EQ(unconfirmed.out, "");

    // Well-formed JSON that breaks a rule of the document is a refusal (1), not a usage error (2).
    const auto noClient = create(
        R"({"TipDocument": "Factura", "lines": [{"ProdusDenumire": "Ambalaj",
            "ProdusCantitate": "1", "ProdusPretUnitar": "5"}]})");
    EXPECT_EQ(noClient.exitCode, 1);
    EXPECT_NE(noClient.err.find("Introduceti numele cumparatorului !"), std::string::npos)
        << noClient.err;

    // A rate other than the two set up in the constructor is refused, and the message names it.
    const auto badRate = create(
        R"({"TipDocument": "Factura", "ClientNume": "X", "lines": [{"ProdusDenumire": "A",
            "ProdusCantitate": "1", "ProdusPretUnitar": "5", "ProdusCotaTVA": "24% - Veche"}]})");
    EXPECT_EQ(badRate.exitCode, 1);
    EXPECT_NE(badRate.err.find("24% - Veche"), std::string::npos) << badRate.err;

    // After all three refusals nothing is stored, so A1 cannot be shown either.
    EXPECT_EQ(documentCount(), "0/0");
    EXPECT_EQ(cli({"--company", "Demo", "document", "show", "--type", "Factura", "--series", "A",
                   "--number", "1"})
                  .exitCode,
              1);
}

TEST_F(CliDocumentTest, NextNumberMovesWithEachRegisteredDocument) {
    // Runs next-number for invoices with any extra arguments, asserts success and returns the raw
    // output with its newline.
    const auto next = [this](std::vector<std::string> tail) {
        std::vector<std::string> args{"--company",   "Demo",   "document",
                                      "next-number", "--type", "Factura"};
        args.insert(args.end(), tail.begin(), tail.end());
        const auto result = cli(args);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return result.out;
    };
    // Before any document the answers are the seeded current numbers: 1 for the active A and 100
    // for B.
    EXPECT_EQ(next({}), "1\n");
    EXPECT_EQ(next({"--series", "B"}), "100\n");

    ASSERT_EQ(create(kInvoice).exitCode, 0);
    // Registering A1 moves A's next number from 1 to 2.
    EXPECT_EQ(next({}), "2\n");

    const auto intoB = create(R"({"TipDocument": "Factura", "SerieDocument": "B",
        "ClientNume": "Agro Nord SRL", "lines": [{"ProdusDenumire": "Ambalaj",
        "ProdusUM": "buc", "ProdusCantitate": "1", "ProdusPretUnitar": "5"}]})");
    ASSERT_EQ(intoB.exitCode, 0) << intoB.err;
    EXPECT_EQ(intoB.out, "Factura\tB\t100\n");
    EXPECT_EQ(next({"--series", "B"}), "101\n");
    // Choosing B for the document made it the active series, as the editor does.
    EXPECT_EQ(next({}), "101\n");
    // Two documents holding 2 + 1 product lines.
    EXPECT_EQ(documentCount(), "2/3");
}

TEST_F(CliDocumentTest, UnknownCompanyIsRefused) {
    // RO999 is not a company of the share folder, so the command is refused with exit 1 and the
    // message echoes the name.
    const auto result = cli({"--company", "RO999", "document", "next-number", "--type", "Factura"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("RO999"), std::string::npos);
}

TEST_F(CliDocumentTest, PdfOfADocumentGoesToTheChosenFileOrTheTemporaryFolder) {
    ASSERT_EQ(create(kInvoice).exitCode, 0);
    {
        // The decimal formats are saved in the company settings before printing, so values show as
        // "10.00" and "132.80". The enclosing braces end this database handle before the next cli
        // run.
        Database db = demo();
        SetariStore settings(db);
        SetariRow row = settings.load();
        row.FormatareZecimale_Valori = "0.00";
        row.FormatareZecimale_Cantitate = "0.000";
        settings.save(row);
    }
    const fs::path chosen = scratch / "factura.pdf";

    // With --out the PDF goes to that path, which is echoed on standard output.
    const auto written = cli({"--company", "Demo", "document", "pdf", "--type", "Factura",
                              "--series", "A", "--number", "1", "--out", chosen.string()});
    ASSERT_EQ(written.exitCode, 0) << written.err;
    EXPECT_EQ(written.out, chosen.string() + "\n");
    // The checks cover the heading, the series line, the client, both lines, values, the total
    // with its currency, the remarks and the page footer.
    const std::string text = PdfText::of(chosen);
    for (const char* expected :
         {"Factura", "Serie document: A Nr: 1", "Agro Nord SRL", "Ambalaj", "Consultanta", "10.00",
          "100.00", "132.80 (Lei)", "Livrare la sediu", "Pagina 1 din 1"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }

    // Without --out the file lands in the home folder's temp directory. Its name starts with the
    // client name without spaces, the type, and series plus number, followed by an underscore and
    // more text.
    const auto temporary = cli({"--company", "Demo", "document", "pdf", "--type", "Factura",
                                "--series", "A", "--number", "1"});
    ASSERT_EQ(temporary.exitCode, 0) << temporary.err;
    // Drops the trailing newline of the echoed path.
    const fs::path shown = temporary.out.substr(0, temporary.out.size() - 1);
    EXPECT_EQ(shown.parent_path(), home / "temp");
    EXPECT_TRUE(shown.filename().string().starts_with("AgroNordSRL_Factura_A1_"));
    EXPECT_TRUE(fs::exists(shown));
}

TEST_F(CliDocumentTest, PdfOfEveryDocumentWithProgress) {
    // Two identical invoices become A1 and A2.
    ASSERT_EQ(create(kInvoice).exitCode, 0);
    ASSERT_EQ(create(kInvoice).exitCode, 0);
    const fs::path out = scratch / "toate";

    const auto all =
        cli({"--company", "Demo", "document", "pdf", "--all", "--out-dir", out.string()});

    ASSERT_EQ(all.exitCode, 0) << all.err;
    // With --all the names end at series plus number, and they are listed in number order. The
    // "documentul i / n" progress lines go to standard error, so standard output stays a plain
    // list of paths.
    EXPECT_EQ(all.out, (out / "AgroNordSRL_Factura_A1.pdf").string() + "\n" +
                           (out / "AgroNordSRL_Factura_A2.pdf").string() + "\n");
    EXPECT_EQ(all.err, "documentul 1 / 2\ndocumentul 2 / 2\n");
    // The second file really holds the second document.
    EXPECT_NE(PdfText::of(out / "AgroNordSRL_Factura_A2.pdf").find("Nr: 2"), std::string::npos);

    // A type with no documents is not an error: exit 0 and an empty list.
    const auto none = cli({"--company", "Demo", "document", "pdf", "--all", "--type", "Aviz",
                           "--out-dir", out.string()});
    EXPECT_EQ(none.exitCode, 0);
    EXPECT_EQ(none.out, "");
}

TEST_F(CliDocumentTest, PdfRefusalsAndUsageErrors) {
    // A9 does not exist, so the command fails before any file is created.
    const auto missing =
        cli({"--company", "Demo", "document", "pdf", "--type", "Factura", "--series", "A",
             "--number", "9", "--out", (scratch / "x.pdf").string()});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("nu exista documentul Factura A9"), std::string::npos)
        << missing.err;
    EXPECT_FALSE(fs::exists(scratch / "x.pdf"));

    ASSERT_EQ(create(kInvoice).exitCode, 0);
    // The "lipsa" folder is never created, so writing there fails with exit 1.
    const auto unwritable =
        cli({"--company", "Demo", "document", "pdf", "--type", "Factura", "--series", "A",
             "--number", "1", "--out", (scratch / "lipsa" / "x.pdf").string()});
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_NE(unwritable.err.find("PDF-ul nu a putut fi scris"), std::string::npos)
        << unwritable.err;

    struct Case {
        std::vector<std::string> args;
        const char* problem;
    };
    // Each case combines options wrongly: a single PDF without series and number, --all without
    // --out-dir, --all with --number, a single PDF with --out-dir, and show with --out. The loop
    // below adds the company prefix.
    for (const Case& c : std::vector<Case>{
             {{"pdf", "--type", "Factura"}, "document pdf cere --series si --number"},
             {{"pdf", "--all"}, "document pdf --all cere --out-dir"},
             {{"pdf", "--all", "--out-dir", "d", "--number", "1"},
              "document pdf --all nu primeste --number"},
             {{"pdf", "--type", "F", "--series", "A", "--number", "1", "--out-dir", "d"},
              "document pdf nu primeste --out-dir"},
             {{"show", "--type", "F", "--series", "A", "--number", "1", "--out", "f"},
              "document show nu primeste --out"}}) {
        std::vector<std::string> args{"--company", "Demo", "document"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto result = cli(args);
        EXPECT_EQ(result.exitCode, 2) << c.problem;
        EXPECT_NE(result.err.find(c.problem), std::string::npos) << result.err;
    }
}

}  // namespace
}  // namespace quorint::test
