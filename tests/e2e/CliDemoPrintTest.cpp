/*
 * End-to-end checks that printing to PDF keeps the shipped demonstration company's non-ASCII names
 * intact. The fixture copies the shipped Demo database and settings file into the installation's
 * share folder. Each test then runs the print command as a user would, and expectTexts pulls the
 * PDF's text to look for whole strings. A missing string fails with the file name and the full
 * extracted text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CliInstallation.h"
#include "PdfText.h"
#include "TestPaths.h"

namespace quorint::test {
namespace {

namespace fs = std::filesystem;

// The demonstration company as it is shipped, printed as a user or a script prints it. Its
// names carry the Romanian letters with comma below and a Hungarian name whose "ő" is outside
// Windows-1252: a PDF that folds or replaces any of them fails here.
class CliDemoPrintTest : public CliInstallation {
  protected:
    CliDemoPrintTest() {
        // overwrite_existing replaces any Demo files the installation already holds, so every test
        // prints from the shipped copies.
        for (const char* file : {"Demo.db", "Demo.ini"}) {
            fs::copy_file(TestPaths::share() / file, share / file,
                          fs::copy_options::overwrite_existing);
        }
    }

    // Each expected piece is searched anywhere in the extracted text, so order and layout do not
    // matter, only that the characters survive.
    static void expectTexts(const fs::path& file, const std::vector<std::string>& expected) {
        const std::string text = PdfText::of(file);
        for (const std::string& piece : expected) {
            EXPECT_NE(text.find(piece), std::string::npos)
                << file.filename() << " lacks \"" << piece << "\"\n"
                << text;
        }
    }
};

// The supplier's lines, on every document.
const std::vector<std::string> kSupplier = {
    "Sediu: Str. Traian nr. 17, et. 2, ap. 5, Sector 3, București", "Judet: București",
    "Punct de lucru: Bd. Iuliu Maniu nr. 6, Sector 6, București"};

// One document to print: its type, series and number as the command takes them, and the texts its
// PDF must hold besides the supplier's lines.
struct Printed {
    const char* type;
    const char* series;
    const char* number;
    std::vector<std::string> texts;
};

TEST_F(CliDemoPrintTest, EveryDocumentPrintsItsNamesAsWritten) {
    const std::vector<Printed> documents = {
        {"Proforma", "DMP", "1", {"Agroverde Szőke Prod SRL", "Str. Fabricii de Zahăr nr. 12"}},
        {"Factura",
         "DMF",
         "1",
         {"Agroverde Szőke Prod SRL", "Cărți de vizită color față-verso",
          "Flyer A5 hârtie lucioasă 135 g"}},
        {"Proforma", "DMP", "2", {"Carpat Transport Logistic SA", "Calea București nr. 221"}},
        {"Factura",
         "DMF",
         "2",
         {"Carpat Transport Logistic SA", "Brașov", "Roll-up 85 x 200 cm cu geantă",
          "Carte tipărită broșată A5, 200 pagini"}},
        {"Aviz", "DMA", "1", {"Carpat Transport Logistic SA", "Roll-up 85 x 200 cm cu geantă"}},
        {"Proforma", "DMP", "3", {"Farmacia Sfânta Maria SRL", "Revistă lunară tipărită"}},
        {"Factura",
         "DMF",
         "3",
         {"Farmacia Sfânta Maria SRL", "Str. Lăpușneanu nr. 41, Iași",
          "Autocolant vinil print și laminare"}},
    };
    for (const Printed& document : documents) {
        // Labels each failure with its document, since one loop covers them all; an ASSERT failure
        // on the exit code ends the whole test at the first failed print.
        SCOPED_TRACE(std::string(document.type) + " " + document.series + document.number);
        // Each document gets its own file, named by series and number.
        const fs::path file = scratch / (std::string(document.series) + document.number + ".pdf");
        const auto printed =
            cli({"--company", "Demo", "document", "pdf", "--type", document.type, "--series",
                 document.series, "--number", document.number, "--out", file.string()});
        ASSERT_EQ(printed.exitCode, 0) << printed.err;
        expectTexts(file, kSupplier);
        expectTexts(file, document.texts);
    }
}

TEST_F(CliDemoPrintTest, AReceiptPrintsItsNamesAsWritten) {
    // The argument "-" makes collection create read its JSON from standard input; collecting 100
    // on invoice DMF 1 yields receipt DMC 1.
    const auto collected = cli({"--company", "Demo", "collection", "create", "-"},
                               R"({"ClientNume": "Agroverde Szőke Prod SRL",
                                   "DataIncasare": "2025-03-25",
                                   "invoices": [{"SerieDocument": "DMF", "NumarDocument": "1",
                                                 "Suma": "100"}]})");
    ASSERT_EQ(collected.exitCode, 0) << collected.err;
    EXPECT_EQ(collected.out, "Chitanta\tDMC\t1\n");
    const fs::path file = scratch / "chitanta.pdf";
    const auto printed = cli({"--company", "Demo", "collection", "pdf", "--series", "DMC",
                              "--number", "1", "--out", file.string()});
    ASSERT_EQ(printed.exitCode, 0) << printed.err;
    // The receipt carries the client's address and the supplier's sector line, both with Romanian
    // letters.
    expectTexts(file, {"Agroverde Szőke Prod SRL", "Str. Fabricii de Zahăr nr. 12, Cluj-Napoca",
                       "Sector 3, București"});
}

}  // namespace
}  // namespace quorint::test
