/*
 * Tests the page InvoiceLayout::draw produces. Each sample document is stored through
 * PrintCompany, read back with PrintRecords, and drawn to a PDF with fixed inputs and a
 * FixedClock. The result is checked in five ways: texts found by pdftotext, exact "(text) Tj"
 * operators in the raw content stream when drawn with legacy fonts, a qpdf check, a pixel
 * comparison with a reference picture, and a white band along the sheet's edges. Further fixtures
 * measure where wrapped product names place later lines, the per-rate summary rows, and the
 * invoice a reversal cites.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../pdf/PdfChecker.h"
#include "Bitmaps.h"
#include "FixedClock.h"
#include "PageImage.h"
#include "PdfText.h"
#include "PrintCompany.h"
#include "core/documents/ReversalLinkStore.h"
#include "core/output/layouts/InvoiceLayout.h"
#include "core/output/records/PrintSettingsStore.h"

namespace quorint::test {
namespace {

namespace fs = std::filesystem;

// A text as a PDF string holds it.
std::string escaped(const std::string& text) {
    // Puts a backslash before each parenthesis and backslash, as PDF literal strings need, so a
    // searched text matches its bytes in the content stream: "59.50 (Lei)" becomes "59.50
    // \(Lei\)".
    std::string result;
    for (const char c : text) {
        if (c == '(' || c == ')' || c == '\\') result += '\\';
        result += c;
    }
    return result;
}

// One document of each arrangement the page has.
struct Sample {
    // Names the test instance, the PDF file and the reference picture. "DeliveryNoteWithPictures"
    // also makes draw add a logo and a stamp.
    const char* name;
    // Starts as PrintCompany::invoice(); each sample overrides only the fields it exercises.
    DocumentRow document;
    std::vector<DocumentLineRow> lines;
    // Texts pdftotext -layout finds on the page (it shows a run of blanks as one), and texts
    // it must not find.
    std::vector<std::string> present;
    std::vector<std::string> absent;
    // Whole texts drawn exactly so, blanks included.
    std::vector<std::string> exact{};
};

// gtest prints a parameter with this in messages; printing just the name keeps failure output
// short.
void PrintTo(const Sample& sample, std::ostream* out) { *out << sample.name; }

// Seven rows, two more than a name keeps. Rows five to seven are joined on the fifth row, hence
// "Rand5 Rand6 Rand7" among the present texts.
const std::string kSevenRows = "Rand1\nRand2\nRand3\nRand4\nRand5\nRand6\nRand7";

std::vector<Sample> samples() {
    std::vector<Sample> list;
    {
        Sample s{"SingleRateLei", PrintCompany::invoice(), {}, {}, {}};
        // Turns on the client's remarks so the "observatii client" line is drawn.
        s.document.ClientAfisazaObservatii = true;
        s.document.ClientObservatii = "client fidel";
        s.lines = {PrintCompany::line("Surub", "4", "10", "1.90"),
                   PrintCompany::line(kSevenRows, "1", "20", "3.80"),
                   PrintCompany::line("Piulita", "2", "20", "3.80")};
        // The totals follow from the lines: values 10 + 20 + 20 = 50.00, VAT 1.90 + 3.80 + 3.80 =
        // 9.50, and a general total of 59.50.
        s.present = {"Factura",
                     "Serie document: AB Nr: 12",
                     "Data document:",
                     "05.03.2026",
                     "Data scadenta:",
                     "20.03.2026",
                     "Cota TVA: 19% - Normala",
                     "Aviz: AV 3",
                     "RON (Leu)",
                     "(Furnizor:)",
                     "(Cumparator:)",
                     "Alfa Beta SRL",
                     "Sediu: Bulevardul Eroilor nr. 7",
                     "Telefon: 0268 111 222",
                     "observatii client: client fidel",
                     "Denumire produs / serviciu",
                     "fara TVA (Lei)",
                     "Valoare TVA",
                     "5(3x4)",
                     "2.50",
                     "4.000",
                     "Rand5 Rand6 Rand7",
                     "TOTAL:",
                     "50.00 (Lei)",
                     "9.50 (Lei)",
                     "TOTAL GENERAL:",
                     "59.50 (Lei)",
                     "Livrare la sediu",
                     "Pagina 1 din 1",
                     "Intocmit de: Ion Pop",
                     "Numele delegatului: Vasile Ion",
                     "Semnatura de primire:",
                     "Generat cu"};
        s.absent = {"Curs:", "TVA la incasare"};
        // Checked against the content stream, where the blanks between caption and value survive;
        // pdftotext would show them as one.
        s.exact = {"Serie document: AB   Nr: 12",
                   "Data document:   05.03.2026",
                   "Data scadenta:   20.03.2026",
                   "Cota TVA: 19% - Normala",
                   "Aviz: AV 3",
                   "Moneda:   RON (Leu)"};
        list.push_back(s);
    }
    {
        // Several rates in euro at an exchange rate of 5. Each euro sum shows lei in parentheses:
        // 300 × 5 = 1500, 347 × 5 = 1735, and the 100 advance gives 500. What remains is 300 - 100
        // = 200 base and 47 - 19 = 28 VAT.
        Sample s{"MultipleRatesEuroWithAdvance", PrintCompany::invoice(), {}, {}, {}};
        s.document.CotaTVA = "Multipla";
        s.document.Moneda = "EUR";
        s.document.CursValutar = "5";
        s.document.ProdusTotalValoare = "300";
        s.document.ProdusTotalTVA = "47";
        s.document.TotalValoareValuta_Ron = "347";
        s.document.ProdusTotalGENERAL = "1735";
        s.document.FacturaCuTvaLaIncasare = true;
        s.document.FTLIcheckDataAvans = true;
        s.document.FTLIcheckDataLivrare = true;
        s.document.FTLIDataAvans = "2026-02-01 00:00:00";
        s.document.FTLIDataLivrare = "2026-03-02 00:00:00";
        s.document.FTLIAvansBazaIncasat = "100";
        s.document.FTLIAvansTvaIncasat = "19";
        s.lines = {PrintCompany::line("Marfa A", "2", "200", "38", "19"),
                   PrintCompany::line("Carte B", "1", "100", "9", "9")};
        s.present = {"Cota TVA: Multipla", "Moneda: (EUR)", "Curs: 5", "Factura cu",
                     "TVA la incasare", "Data avans: 01.02.2026", "Data livrare: 02.03.2026",
                     "Cota TVA", "19.00", "9.00", "300.00 (EUR)", "(1500.00 Lei)", "347.00 (EUR)",
                     "(1735.00 Lei)", "100.00 (EUR)", "(500.00 Lei)", "200.00 (EUR)", "28.00 (EUR)",
                     // The advance's own date, not the invoice's.
                     "Avans incasat (01.02.2026):", "Rest de incasat:"};
        // "Baza incasata" does appear in the advance-invoice sample, so its absence here separates
        // the two arrangements.
        s.absent = {"RON (Leu)", "Baza incasata"};
        // With several rates, the document and due dates share one line, as do the advance and
        // delivery dates.
        s.exact = {"Cota TVA:   Multipla",
                   "Aviz:   AV 3",
                   "Moneda:   (EUR)",
                   "Curs:   5",
                   "Data document: 05.03.2026   /   Data scadenta: 20.03.2026",
                   "Data avans: 01.02.2026   /   Data livrare: 02.03.2026"};
        list.push_back(s);
    }
    {
        // A cancelled proforma from a supplier that pays no VAT: every VAT caption and the plain
        // TOTAL row must be missing, while the page test expects the ANULAT mark. The present
        // "10.00" is the price 50 / 5.
        Sample s{"NonPayerProformaCancelled", PrintCompany::invoice(), {}, {}, {}};
        s.document.TipDocument = "Proforma";
        s.document.FurnizorPlatitorTVA = false;
        s.document.Anulat = true;
        s.document.FTLIcheckDataAvans = true;
        s.document.CotaTVA = "0";
        s.document.ProdusTotalTVA = "0";
        s.document.ProdusTotalGENERAL = "50";
        s.lines = {PrintCompany::line("Consultanta", "5", "50", "0", "0")};
        s.present = {"Proforma", "Aviz: AV 3", "TOTAL GENERAL:", "50.00 (Lei)", "10.00"};
        s.exact = {"Data document:   05.03.2026", "Data scadenta:   20.03.2026", "Aviz:   AV 3"};
        s.absent = {
            "Cota TVA", "Valoare TVA", "TOTAL: ", "Data avans", "Factura cu", "observatii client"};
        list.push_back(s);
    }
    {
        Sample s{"DeliveryNoteWithPictures", PrintCompany::invoice(), {}, {}, {}};
        s.document.TipDocument = "Aviz";
        // Long enough to wrap; the word "apartament" near its end must still be found.
        s.document.FurnizorSediu =
            "Strada Foarte Lunga a Morilor de Vant nr. 1234, bloc A7, scara 3, etaj 10, "
            "apartament 99, sector 6";
        s.lines = {PrintCompany::line("Palet", "1", "50", "9.50")};
        s.present = {"Aviz de Insotire a Marfii", "Data document:", "apartament"};
        s.absent = {"Data avans"};
        list.push_back(s);
    }
    {
        // An advance invoice in lei with VAT on collection. The rest is 50 - 20 = 30.00 base and
        // 9.50 - 3.80 = 5.70 VAT.
        Sample s{"AdvanceInvoiceLeiOnCollection", PrintCompany::invoice(), {}, {}, {}};
        s.document.TipDocument = "Factura avans";
        s.document.FacturaCuTvaLaIncasare = true;
        s.document.FTLIAvansBazaIncasat = "20";
        s.document.FTLIAvansTvaIncasat = "3.80";
        s.lines = {PrintCompany::line("Avans", "1", "50", "9.50")};
        s.present = {"Factura avans",    "Factura cu",    "TVA la incasare", "Avans incasat:",
                     "20.00 (Lei)",      "3.80 (Lei)",    "30.00 (Lei)",     "5.70 (Lei)",
                     "Rest de incasat:", "Baza incasata", "Baza de incasat", "TVA incasat"};
        // The advance-date flag stays off here, so the caption carries no date in parentheses.
        s.absent = {"Avans incasat ("};
        list.push_back(s);
    }
    {
        // Letters with comma and with cedilla, and Latin letters of other languages.
        Sample s{"InvoiceDiacritics", PrintCompany::invoice(), {}, {}, {}};
        // Escaped so the source stays ASCII. The absent texts below make sure no letter is
        // replaced by its base letter.
        s.document.ClientNume =
            "\u0218tefan \u0219i fiii: \u0103\u00e2\u00ee\u0219\u021b "
            "\u0102\u00c2\u00ce\u0218\u021a \u015f\u0163\u015e\u0162";
        s.document.ClientSediu =
            "Bra\u0219ov, T\u00e2rgu Mure\u0219, \u0218tefan, \u021a\u0103nd\u0103rei, "
            "Constan\u021ba, \u0141\u00f3d\u017a, Gy\u0151r";
        s.lines = {PrintCompany::line("Pl\u0103cint\u0103 cu br\u00e2nz\u0103", "1", "10", "1.90")};
        s.present = {s.document.ClientNume,
                     "Sediu: "
                     "Bra\u0219ov, T\u00e2rgu Mure\u0219, \u0218tefan, \u021a\u0103nd\u0103rei, "
                     "Constan\u021ba, \u0141\u00f3d\u017a, Gy\u0151r",
                     "Pl\u0103cint\u0103 cu br\u00e2nz\u0103"};
        s.absent = {"Stefan", "Tandarei", "Placinta"};
        list.push_back(s);
    }
    return list;
}

class InvoiceLayoutTest : public ::testing::TestWithParam<Sample> {
  protected:
    // Draws the sample; with pictures for the delivery note.
    // With `legacyFonts` the texts stand readable in the content stream; they stand in the same
    // places with either fonts, whose widths are the same.
    fs::path draw(const Sample& sample, bool legacyFonts = false) {
        // The sample is stored and then read back, so the layout draws from what the database
        // returns, not from the Sample itself.
        const std::int64_t id = company_.add(sample.document, sample.lines);
        const auto document = PrintRecords(company_.db()).document(id);
        LayoutInputs inputs;
        inputs.settings = PrintSettingsStore(company_.db()).load();
        inputs.settings.watermark = "FIRMA TEST";
        // The empty entries sit between filled accounts to exercise gaps in the list.
        inputs.settings.extraAccounts = {"Cont 1: RO01", "Cont 2: RO02", "", "", "Cont 5"};
        // Two decimals, as in "59.50".
        inputs.valuePattern = "0.00";
        inputs.footer = "Generat cu programul de facturare Quorint  v.6.0.37   -   www.example.ro";
        inputs.title = "proba";
        inputs.legacyFonts = legacyFonts;
        // Only this sample gets pictures, so every other reference page stays without them.
        if (std::string(sample.name) == "DeliveryNoteWithPictures") {
            inputs.logo = company_.home() / "img" / "logo.bmp";
            inputs.stamp = company_.home() / "img" / "stamp.bmp";
            // Creates both picture files before draw reads them.
            Bitmaps::framed(inputs.logo, 60, 24);
            Bitmaps::framed(inputs.stamp, 30, 30);
        }
        // One file per sample name. A second draw of the same sample overwrites it, so a caller
        // must read the first file before drawing again.
        const fs::path file = company_.home() / (std::string(sample.name) + ".pdf");
        InvoiceLayout::draw(*document, inputs, file, clock_);
        return file;
    }

    PrintCompany company_;
    // Fixed so that every date or time the page draws from the clock is the same on each run, as
    // the reference pictures need.
    FixedClock clock_{2026, 3, 5, 10, 20, 30};
};

TEST_P(InvoiceLayoutTest, PageShowsItsTexts) {
    const fs::path file = draw(GetParam());
    const std::string text = PdfText::of(file);
    for (const std::string& expected : GetParam().present) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
    for (const std::string& unexpected : GetParam().absent) {
        EXPECT_EQ(text.find(unexpected), std::string::npos) << unexpected << "\n" << text;
    }
    // The legacy-font drawing is made after the pdftotext read, because it reuses the same file
    // name.
    const std::string pdf = PdfChecker(draw(GetParam(), true)).bytes();
    for (const std::string& drawn : GetParam().exact) {
        EXPECT_NE(pdf.find("(" + escaped(drawn) + ") Tj"), std::string::npos) << drawn;
    }
    // Drawn across the table at -60 degrees, which pdftotext does not read as a row.
    EXPECT_EQ(pdf.find("(ANULAT) Tj") != std::string::npos,
              GetParam().document.Anulat.value_or(false));
}

TEST_P(InvoiceLayoutTest, FileIsSoundForQpdf) {
    const fs::path file = draw(GetParam());
    int status = 0;
    // qpdf must exit with status 0 and print no warning.
    const std::string output = PdfChecker(file).qpdfCheck(status);
    EXPECT_EQ(status, 0) << output;
    EXPECT_EQ(output.find("WARNING"), std::string::npos) << output;
}

// A reference picture was made once from a reviewed page. On a difference the rendering and a
// map of the differing pixels are left in the build folder (print-render/) for a look.
TEST_P(InvoiceLayoutTest, PageLooksLikeItsReference) {
    const fs::path file = draw(GetParam());
    const std::string name = GetParam().name;
    // Anti-aliasing may move an edge pixel; a moved text row or box changes hundreds.
    const auto differing = PageImage::againstReference(file, name, company_.home(), 40);
    // Stops here when no reference exists; the fresh rendering left in print-render/ can serve as
    // one.
    ASSERT_TRUE(differing) << "no reference for " << name << "; the rendering is in print-render/";
    // Counts pixels whose grey differs by more than 32, against an allowance of 40.
    EXPECT_LE(*differing, 40u) << "see print-render/" << name << "-diff.png";
}

// Printers leave a strip along the edges of the sheet white: nothing is drawn within 5 mm.
TEST_P(InvoiceLayoutTest, NothingComesCloserThan5mmToAnEdge) {
    const fs::path file = draw(GetParam());
    // At 100 dpi the 5 mm band is int(5 / 25.4 × 100) = 19 pixels wide.
    EXPECT_EQ(PageImage::render(file, 100, company_.home()).markedNearEdges(5, 100), 0u);
}

// The sample's name becomes the test's suffix.
INSTANTIATE_TEST_SUITE_P(Samples, InvoiceLayoutTest, ::testing::ValuesIn(samples()),
                         [](const auto& test) { return std::string(test.param.name); });

// The issuer's line closes the name with a comma only when there is a name.
TEST_F(InvoiceLayoutTest, IssuerLineHasNoCommaWithoutAName) {
    for (const auto& [name, cnp, drawn] :
         {std::tuple{"Ion Pop", "1800101", "Intocmit de: Ion Pop,   C.N.P.: 1800101"},
          std::tuple{"", "1800101", "Intocmit de:    C.N.P.: 1800101"},
          std::tuple{"", "", "Intocmit de:    C.N.P.: "}}) {
        Sample sample{
            "Issuer", PrintCompany::invoice(), {PrintCompany::line("Surub", "1", "10")}, {}, {}};
        sample.document.EmitentNume = name;
        sample.document.EmitentCNP = cnp;
        const std::string pdf = PdfChecker(draw(sample, true)).bytes();
        EXPECT_NE(pdf.find("(" + escaped(drawn) + ") Tj"), std::string::npos) << drawn;
        // No case may leave a comma right after the caption.
        EXPECT_EQ(pdf.find("(Intocmit de: ,"), std::string::npos);
    }
}

// The baseline of a left-aligned text, in millimetres, as the page's content stream places it.
std::pair<double, double> baseline(const std::string& pdf, const std::string& text) {
    // Takes the last " Td" before the shown text and reads the two numbers that start its line,
    // which the code expects to be the Td operands. Points become millimetres by × 25.4 / 72, so
    // 25.51 pt gives 9.0 mm. A text that is never drawn yields {-1, -1}.
    const std::size_t shown = pdf.find("(" + text + ") Tj");
    if (shown == std::string::npos) return {-1, -1};
    const std::size_t td = pdf.rfind(" Td", shown);
    const std::size_t start = pdf.find_last_of("\r\n", td) + 1;
    std::istringstream numbers(pdf.substr(start, td - start));
    double x = 0;
    double y = 0;
    numbers >> x >> y;
    return {x * 25.4 / 72, y * 25.4 / 72};
}

// A plain fixture for tests that build their own documents instead of the samples.
class LineRowsTest : public ::testing::Test {
  protected:
    PrintCompany company_;
    FixedClock clock_{2026, 3, 5, 10, 20, 30};
};

// Each line's first row stands 5 mm under the one before, lowered further by the rows of the
// names above it: 4, 8, 11 and 15 mm for 2 to 5 rows; a longer name keeps 5 rows.
TEST_F(LineRowsTest, NamesOfSeveralRowsLowerTheLinesBelow) {
    struct Case {
        int rows;
        double lowered;
    };
    for (const Case c :
         {Case{1, 0}, Case{2, 4}, Case{3, 8}, Case{4, 11}, Case{5, 15}, Case{7, 15}}) {
        std::string name = "Rand1";
        for (int row = 2; row <= c.rows; ++row) name += "\nRand" + std::to_string(row);
        DocumentRow row = PrintCompany::invoice();
        row.NumarDocument = std::to_string(c.rows);
        const std::int64_t id = company_.add(
            row, {PrintCompany::line(name, "1", "1"), PrintCompany::line("Urmatorul", "1", "1")});
        const fs::path file = company_.home() / ("rows" + std::to_string(c.rows) + ".pdf");
        LayoutInputs inputs;
        // Legacy fonts keep texts searchable for baseline().
        inputs.legacyFonts = true;
        InvoiceLayout::draw(*PrintRecords(company_.db()).document(id), inputs, file, clock_);
        const std::string pdf = PdfChecker(file).bytes();

        const auto [x1, y1] = baseline(pdf, "Rand1");
        EXPECT_NEAR(x1, 9, 0.01);
        // PDF heights count up from the bottom of the page, so a lower row has a smaller y.
        EXPECT_NEAR(y1, 187, 0.01) << c.rows;
        // The fifth row of a longer name holds the rest of it.
        for (int kept = 2; kept <= std::min(c.rows, 5); ++kept) {
            std::string shown = "Rand" + std::to_string(kept);
            for (int rest = 6; kept == 5 && rest <= c.rows; ++rest) {
                shown += " Rand" + std::to_string(rest);
            }
            const auto [x, y] = baseline(pdf, shown);
            EXPECT_NEAR(x, 11, 0.01);
            // Later rows of a name step 3.8 mm down and stand at 11 mm, indented from the first
            // row's 9 mm. Row 3, for example, sits at 187 - 7.6 = 179.4.
            EXPECT_NEAR(y, 187 - 3.8 * (kept - 1), 0.01) << c.rows << " row " << kept;
        }
        // The next line sits 5 mm under the first row, minus the drop: for 3 rows, 182 - 8 = 174.
        EXPECT_NEAR(baseline(pdf, "Urmatorul").second, 182 - c.lowered, 0.01) << c.rows;
    }
}

// An invoice of several rates shows the taxable base and the VAT of each rate, as the Fiscal
// Code asks: a row a rate at the bottom of the table, the highest rate first, the sums under the
// value and VAT columns. One rate needs no such rows.
TEST_F(LineRowsTest, SeveralRatesShowTheBaseAndTheVatOfEachRate) {
    DocumentRow row = PrintCompany::invoice();
    row.CotaTVA = "Multipla";
    // Per rate, 21% gathers 100 + 50 - 20 = 130.00 base and 21 + 10.50 - 4.20 = 27.30 VAT. The
    // line given as "11% - Redusa" counts under 11%, and the 0% line under 0%.
    const std::int64_t id =
        company_.add(row, {PrintCompany::line("Ciment", "1", "100", "21", "21"),
                           PrintCompany::line("Carte", "2", "200", "22", "11% - Redusa"),
                           PrintCompany::line("Nisip", "1", "50", "10.50", "21"),
                           PrintCompany::line("Scutit", "1", "30", "0", "0"),
                           PrintCompany::line("Retur", "-1", "-20", "-4.20", "21")});
    LayoutInputs inputs;
    inputs.valuePattern = "0.00";
    const fs::path file = company_.home() / "rates.pdf";
    InvoiceLayout::draw(*PrintRecords(company_.db()).document(id), inputs, file, clock_);

    const std::vector<PdfText::Word> words = PdfText::words(file);
    // Returns the first word with that text whose top is less than `below`, or null. Passing the
    // previous row's bottom makes each search look only past that row.
    const auto find = [&words](const std::string& text, double below = 1000) {
        for (const PdfText::Word& word : words) {
            if (word.text == text && word.top < below) return &word;
        }
        return static_cast<const PdfText::Word*>(nullptr);
    };
    const PdfText::Word* last = find("Retur");
    ASSERT_NE(last, nullptr);
    struct Expected {
        const char* caption;
        const char* base;
        const char* vat;
    };
    double above = last->bottom;
    for (const Expected& e :
         {Expected{"21%:", "130.00", "27.30"}, Expected{"11%:", "200.00", "22.00"},
          Expected{"0%:", "30.00", "0.00"}}) {
        const PdfText::Word* caption = find(e.caption, above);
        ASSERT_NE(caption, nullptr) << e.caption;
        // The 0.5 margin admits words on the caption's own row; the bottom checks below then hold
        // them to that row.
        const PdfText::Word* base = find(e.base, caption->top + 0.5);
        const PdfText::Word* vat = find(e.vat, caption->top + 0.5);
        ASSERT_TRUE(base && vat) << e.caption;
        EXPECT_NEAR(base->bottom, caption->bottom, 0.2) << e.caption;
        EXPECT_NEAR(vat->bottom, caption->bottom, 0.2) << e.caption;
        // Caption, base and VAT must stand left to right without overlap.
        EXPECT_LT(caption->right, base->left) << e.caption;
        EXPECT_LT(base->right, vat->left) << e.caption;
        // Rows must come in this order, highest rate first.
        above = caption->bottom;
    }

    // A second document with a single rate, which must print no rate row.
    const std::int64_t single = company_.add(
        [] {
            DocumentRow one = PrintCompany::invoice();
            one.NumarDocument = "13";
            return one;
        }(),
        {PrintCompany::line("Ciment", "1", "100", "19", "19")});
    const fs::path oneRate = company_.home() / "one.pdf";
    InvoiceLayout::draw(*PrintRecords(company_.db()).document(single), inputs, oneRate, clock_);
    EXPECT_EQ(PdfText::of(oneRate).find("19%:"), std::string::npos);
}

// A reversal names the invoice it undoes, from the link kept when the reversal was made; one
// made before links were kept names none rather than a guess.
TEST_F(LineRowsTest, AReversalCitesTheInvoiceItUndoes) {
    DocumentRow invoice = PrintCompany::invoice();
    invoice.DataDocument = "2026-02-14 00:00:00";
    const std::int64_t invoiceId =
        company_.add(invoice, {PrintCompany::line("Ciment", "1", "100")});
    DocumentRow reversal = PrintCompany::invoice();
    reversal.TipDocument = "Factura storno";
    reversal.NumarDocument = "13";
    const std::int64_t linked =
        company_.add(reversal, {PrintCompany::line("Ciment", "-1", "-100")});
    // Only the first reversal is linked. The second reuses the same row under number 14 and gets
    // no link.
    ReversalLinkStore(company_.db()).link(linked, invoiceId);
    reversal.NumarDocument = "14";
    const std::int64_t unlinked =
        company_.add(reversal, {PrintCompany::line("Ciment", "-1", "-100")});

    const auto textOf = [this](std::int64_t id) {
        const fs::path file = company_.home() / (std::to_string(id) + ".pdf");
        InvoiceLayout::draw(*PrintRecords(company_.db()).document(id), LayoutInputs{}, file,
                            clock_);
        return PdfText::of(file);
    };
    const std::string cited = textOf(linked);
    EXPECT_NE(cited.find("Factura storno"), std::string::npos) << cited;
    // The citation takes the series, number and document date of the linked invoice.
    EXPECT_NE(cited.find("Stornare factura AB 12 din 14.02.2026"), std::string::npos) << cited;
    EXPECT_EQ(textOf(unlinked).find("Stornare"), std::string::npos);
    EXPECT_EQ(textOf(invoiceId).find("Stornare"), std::string::npos);
}

}  // namespace
}  // namespace quorint::test
