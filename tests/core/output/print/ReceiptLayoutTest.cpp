/*
 * Draws receipts from sample collection rows and checks the PDFs that result. The checks cover the
 * text pdftotext extracts from each of the three copies on the page, the copy colours, qpdf
 * soundness, likeness to a reviewed reference picture, and a white margin. The parameterised suite
 * runs every test once per Sample. Its draw helper stores the sample row, reads it back as a
 * receipt record, and lays it out with a fixed clock and a watermark. Two plain tests follow: one
 * for amounts and rates stored in older formats, and one for the ReceiptPdf action, which must
 * follow the old-fonts program setting and write the title, author and language.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../pdf/PdfChecker.h"
#include "FixedClock.h"
#include "PageImage.h"
#include "PdfText.h"
#include "PrintCompany.h"
#include "ScriptedPrompter.h"
#include "core/collections/CollectionStore.h"
#include "core/collections/DateFactura.h"
#include "core/documents/words/mdlCifreInText.h"
#include "core/foundation/settings/IniFile.h"
#include "core/output/files/ReceiptPdf.h"
#include "core/output/layouts/ReceiptLayout.h"
#include "core/output/records/PrintSettingsStore.h"
#include "core/output/records/ReceiptRecords.h"

namespace quorint::test {
namespace {

namespace fs = std::filesystem;

// Each search resumes one character past the last match, so overlapping matches count: "aa" occurs
// twice in "aaa".
std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

struct Sample {
    const char* name;
    CollectionRow row;
    // When true, the receipt is drawn with the setting that prints receipts in black instead of
    // one colour per copy.
    bool black = false;
    // Texts pdftotext finds once in each of the three copies, and texts it must not find.
    std::vector<std::string> thrice;
    std::vector<std::string> absent;
};

// Lets gtest print a sample by its name in failure messages instead of dumping its bytes.
void PrintTo(const Sample& sample, std::ostream* out) { *out << sample.name; }

// The base receipt row, which each sample copies and changes in a few fields.
CollectionRow receipt() {
    return {.TipIncasare = "Chitanta",
            .DataIncasare = "2026-03-05 00:00:00",
            .SerieChitanta = "CH",
            .NumarDocument = "15",
            .Date_Factura = "AB12 / 05.03.2026, ",
            .FurnizorNume = "Firma Test SRL",
            .FurnizorCodFiscal = "RO1",
            .ClientNume = "Alfa Beta SRL",
            .ClientCodFiscal = "RO777",
            .ValoareIncasare = "150",
            .Anulat = false,
            .Moneda = "RON",
            .CursValutar = "0",
            .TotalValoare_Ron = "150",
            .FurnizorSediu = "Strada Lunga nr. 1",
            .FurnizorJudet = "Cluj",
            .FurnizorTelefon = "0264 000 111",
            .ClientSediu = "Bulevardul Eroilor nr. 7",
            .ClientJudet = "Brasov",
            .ClientNrRegCom = "J08/1/2020"};
}

std::vector<Sample> samples() {
    std::vector<Sample> list;
    {
        // The supplier as a receipt row holds it, in bare values, printed with captions.
        Sample s{"ReceiptLei", receipt(), false, {}, {}};
        // Only this sample sets the supplier's registry number, so its caption can be checked.
        s.row.FurnizorNrRegCom = "J12/1/2020";
        s.thrice = {"CHITANTA",
                    "Seria: CH Nr: 15",
                    "Data: 05.03.2026",
                    "(Furnizor:)",
                    "Firma Test SRL",
                    "0264 000 111",
                    "Judet: Cluj",
                    "Cod fiscal: RO1",
                    "Nr.reg.com.: J12/1/2020",
                    "Am primit de la: Alfa Beta SRL",
                    "Cod fiscal/CNP: RO777",
                    "Nr.reg.com./C.I.: J08/1/2020",
                    "Adresa: Bulevardul Eroilor nr. 7 , Judet: Brasov",
                    "Suma de: 150.00 Lei, adica " + mdlCifreInText::SumaInLei("150.00"),
                    "reprezentand contravaloare: AB12 / 05.03.2026",
                    "Casier,"};
        // "Curs" is absent because a lei receipt shows no rate. The trailing ", " stored after the
        // invoice reference is not printed.
        s.absent = {"Curs", "ANULAT", "AB12 / 05.03.2026,"};
        list.push_back(s);
    }
    {
        // 150 EUR at 4.95 make 742.50 Lei. Ten invoice references, AB10 to AB19, make a long text,
        // and only its opening is checked.
        Sample s{"ReceiptEuroTwoRows", receipt(), false, {}, {}};
        s.row.Moneda = "EUR";
        s.row.ValoareIncasare = "150";
        s.row.CursValutar = "4.95";
        s.row.TotalValoare_Ron = "742.5";
        s.row.Date_Factura = "";
        for (int i = 10; i < 20; ++i)
            s.row.Date_Factura += "AB" + std::to_string(i) + " / 05.03.2026, ";
        s.thrice = {"Suma de: 150.00 EUR (742.50 Lei), adica " +
                        mdlCifreInText::SumaInValuta("150.00", "EUR") + " (" +
                        mdlCifreInText::SumaInLei("742.50") + ")",
                    "Curs EUR: 4.95", "reprezentand contravaloare: AB10 / 05.03.2026"};
        // In a currency receipt the lei amount stands in parentheses, so "Lei, adica" must not
        // appear.
        s.absent = {"ANULAT", "Lei, adica"};
        list.push_back(s);
    }
    {
        Sample s{"ReceiptCancelledBlackWithoutInvoice", receipt(), true, {}, {}};
        s.row.Anulat = true;
        s.row.Date_Factura = DateFactura::withoutInvoice("Avans lucrari");
        s.thrice = {"reprezentand contravaloare: Avans lucrari", "CHITANTA"};
        // The text of a receipt without an invoice prints with no trailing double space.
        s.absent = {"Avans lucrari  "};
        list.push_back(s);
    }
    {
        // Letters with comma and with cedilla, and Latin letters of other languages.
        Sample s{"ReceiptDiacritics", receipt(), false, {}, {}};
        s.row.ClientNume =
            "\u0218tefan \u0219i fiii: \u0103\u00e2\u00ee\u0219\u021b "
            "\u0102\u00c2\u00ce\u0218\u021a \u015f\u0163\u015e\u0162";
        s.row.Date_Factura = DateFactura::withoutInvoice(
            "Bra\u0219ov, T\u00e2rgu Mure\u0219, \u0218tefan, \u021a\u0103nd\u0103rei, "
            "Constan\u021ba, \u0141\u00f3d\u017a, Gy\u0151r");
        s.thrice = {"Am primit de la: " + s.row.ClientNume,
                    "reprezentand contravaloare: "
                    "Bra\u0219ov, T\u00e2rgu Mure\u0219, \u0218tefan, \u021a\u0103nd\u0103rei, "
                    "Constan\u021ba, \u0141\u00f3d\u017a, Gy\u0151r"};
        // Letters with diacritics must come out as themselves, neither flattened to plain Latin
        // nor replaced by a question mark.
        s.absent = {"Stefan", "Tandarei", "Gy?r"};
        list.push_back(s);
    }
    return list;
}

class ReceiptLayoutTest : public ::testing::TestWithParam<Sample> {
  protected:
    // With `legacyFonts` the texts stand readable in the content stream.
    fs::path draw(const Sample& sample, bool legacyFonts = false) {
        // Each call adds a new collection row, so a test that draws twice stores the sample twice.
        const auto id = CollectionStore(company_.db()).addCollection(sample.row);
        const auto record = ReceiptRecords(company_.db()).receipt(id);
        LayoutInputs inputs;
        inputs.settings = PrintSettingsStore(company_.db()).load();
        // The watermark is always on, so every sample is checked with it drawn.
        inputs.settings.watermark = "FIRMA TEST";
        inputs.settings.receiptsBlack = sample.black;
        inputs.footer = "Generat cu programul de facturare Quorint";
        inputs.title = "proba";
        inputs.legacyFonts = legacyFonts;
        const fs::path file = company_.home() / (std::string(sample.name) + ".pdf");
        ReceiptLayout::draw(*record, inputs, file, clock_);
        return file;
    }

    PrintCompany company_;
    FixedClock clock_{2026, 3, 5, 10, 20, 30};
};

TEST_P(ReceiptLayoutTest, EachCopyShowsTheTexts) {
    const fs::path file = draw(GetParam());
    const std::string text = PdfText::raw(file);
    for (const std::string& expected : GetParam().thrice) {
        EXPECT_EQ(occurrences(text, expected), 3u) << expected << "\n" << text;
    }
    for (const std::string& unexpected : GetParam().absent) {
        EXPECT_EQ(text.find(unexpected), std::string::npos) << unexpected << "\n" << text;
    }
    // A second drawing with the old fonts leaves "ANULAT" readable in the content stream. It must
    // be shown three times, once per copy, for a cancelled row, and never otherwise.
    const std::string pdf = PdfChecker(draw(GetParam(), true)).bytes();
    EXPECT_EQ(occurrences(pdf, "(ANULAT) Tj"), GetParam().row.Anulat.value_or(false) ? 3u : 0u);
}

TEST_P(ReceiptLayoutTest, CopiesTakeTheirColours) {
    const std::string pdf = PdfChecker(draw(GetParam())).bytes();
    // Blue, red and green, each the main colour of its copy's texts and frame.
    for (const char* colour : {"0.11 0 0.835", "0.922 0.161 0.161", "0.196 0.659 0"}) {
        // "rg" sets the fill colour and "RG" the stroke colour; both appear for each copy colour
        // exactly when the receipt is not black.
        EXPECT_EQ(pdf.find(std::string(colour) + " rg") != std::string::npos, !GetParam().black)
            << colour;
        EXPECT_EQ(pdf.find(std::string(colour) + " RG") != std::string::npos, !GetParam().black)
            << colour;
    }
}

TEST_P(ReceiptLayoutTest, FileIsSoundForQpdf) {
    const fs::path file = draw(GetParam());
    int status = 0;
    const std::string output = PdfChecker(file).qpdfCheck(status);
    // A zero exit status alone is not enough, because qpdf can still print warnings for a damaged
    // file.
    EXPECT_EQ(status, 0) << output;
    EXPECT_EQ(output.find("WARNING"), std::string::npos) << output;
}

TEST_P(ReceiptLayoutTest, PageLooksLikeItsReference) {
    const fs::path file = draw(GetParam());
    const std::string name = GetParam().name;
    // Anti-aliasing may move an edge pixel; a moved text row or box changes hundreds.
    const auto differing = PageImage::againstReference(file, name, company_.home(), 40);
    // A missing reference fails the test, while the rendering is still left behind for review.
    ASSERT_TRUE(differing) << "no reference for " << name << "; the rendering is in print-render/";
    EXPECT_LE(*differing, 40u) << "see print-render/" << name << "-diff.png";
}

// Printers leave a strip along the edges of the sheet white: nothing is drawn within 5 mm.
TEST_P(ReceiptLayoutTest, NothingComesCloserThan5mmToAnEdge) {
    const fs::path file = draw(GetParam());
    // The page is rendered and measured at the same 100 dpi; at that resolution 5 mm is 5 / 25.4 *
    // 100, about 20 pixels from each edge.
    EXPECT_EQ(PageImage::render(file, 100, company_.home()).markedNearEdges(5, 100), 0u);
}

// Each test instance takes the sample's name, which also names its PDF and its reference picture.
INSTANTIATE_TEST_SUITE_P(Samples, ReceiptLayoutTest, ::testing::ValuesIn(samples()),
                         [](const auto& test) { return std::string(test.param.name); });

// A collection row of an older installation may hold an amount without a pattern, a rate with
// a decimal comma or nothing at all: the amounts print with two decimals, each read up to its
// first character that is no part of a number, and the rate prints as stored.
TEST(ReceiptStoredTextsTest, AmountsPrintWithTwoDecimalsAndTheRateAsStored) {
    struct Case {
        const char* value;
        const char* rate;
        const char* lei;
        const char* amountLine;
        const char* rateLine;
    };
    // Worked cases. 12.5 EUR prints as 12.50, and the stored lei 62.1875 rounds to 62.19, while
    // the rate with a decimal comma prints as stored. Empty amounts print as 0.00. "1 234.005"
    // prints as 1234.01, but "6170,03" stops at its comma and gives 6170.00.
    const Case cases[] = {
        {"12.5", "4,9750", "62.1875", "Suma de: 12.50 EUR (62.19 Lei), adica", "Curs EUR: 4,9750"},
        {"", "4.9750", "", "Suma de: 0.00 EUR (0.00 Lei), adica", "Curs EUR: 4.9750"},
        {"1 234.005", "5", "6170,03", "Suma de: 1234.01 EUR (6170.00 Lei), adica", "Curs EUR: 5"},
    };
    PrintCompany company;
    const FixedClock clock{2026, 3, 5, 10, 20, 30};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        CollectionRow row = receipt();
        // Prefixing the amount text keeps each case's receipt number distinct.
        row.NumarDocument = std::string("7") + c.value;
        row.Moneda = "EUR";
        row.ValoareIncasare = c.value;
        row.CursValutar = c.rate;
        row.TotalValoare_Ron = c.lei;
        const auto id = CollectionStore(company.db()).addCollection(row);
        LayoutInputs inputs;
        inputs.settings = PrintSettingsStore(company.db()).load();
        inputs.footer = "Generat cu programul de facturare Quorint";
        // Every case writes the same file, so each run overwrites the PDF of the case before it.
        const fs::path file = company.home() / "stored.pdf";
        ReceiptLayout::draw(*ReceiptRecords(company.db()).receipt(id), inputs, file, clock);
        const std::string text = PdfText::raw(file);
        EXPECT_EQ(occurrences(text, c.amountLine), 3u) << text;
        EXPECT_EQ(occurrences(text, c.rateLine), 3u) << text;
    }
}

// The action behind every printed receipt reads the program setting of the old fonts.
TEST(ReceiptPdfTest, FontsAreEmbeddedUnlessTheProgramSettingAsksForTheOldOnes) {
    PrintCompany company;
    const FixedClock clock{2026, 3, 5, 10, 20, 30};
    ScriptedPrompter prompter;
    const auto id = CollectionStore(company.db()).addCollection(receipt());
    const DocumentPdf::Place place{company.home(), "RO1", company.settingsFile(), "credit", true};
    const fs::path embedded = company.home() / "embedded.pdf";
    // write returns true when it produced the file.
    ASSERT_TRUE(ReceiptPdf(company.db(), prompter, clock, place).write(id, embedded));
    // /FontFile2 is the PDF key for an embedded TrueType font program, so finding it shows the
    // fonts were embedded.
    EXPECT_NE(PdfChecker(embedded).bytes().find("/FontFile2"), std::string::npos);
    // The title names the receipt and its client, the author is the supplier.
    EXPECT_EQ(PdfChecker(embedded).pdfinfo("Title"), "Chitanta CH 15 - Alfa Beta SRL");
    EXPECT_EQ(PdfChecker(embedded).pdfinfo("Author"), "Firma Test SRL");
    EXPECT_NE(PdfChecker(embedded).object(2).find("/Lang (ro-RO)"), std::string::npos);

    // Turns the old fonts on through config.ini in the company folder. The action is then built
    // anew, so that it reads the changed setting.
    IniFile::INIwrite(company.home() / "config.ini", "Quorint", "LegacyPdfFonts", "1");
    const fs::path old = company.home() / "old.pdf";
    ASSERT_TRUE(ReceiptPdf(company.db(), prompter, clock, place).write(id, old));
    EXPECT_EQ(PdfChecker(old).bytes().find("/FontFile2"), std::string::npos);
    // Without embedded fonts, the file falls back to the standard WinAnsi encoding.
    EXPECT_NE(PdfChecker(old).bytes().find("/Encoding /WinAnsiEncoding"), std::string::npos);
}

}  // namespace
}  // namespace quorint::test
