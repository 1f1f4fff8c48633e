#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "Bitmaps.h"
#include "FixedClock.h"
#include "PageImage.h"
#include "PdfText.h"
#include "PrintCompany.h"
#include "core/collections/CollectionStore.h"
#include "core/documents/ReversalLinkStore.h"
#include "core/documents/words/mdlCifreInText.h"
#include "core/output/layouts/InvoiceLayout.h"
#include "core/output/layouts/PrintableArea.h"
#include "core/output/layouts/ReceiptLayout.h"
#include "core/output/records/PrintSettingsStore.h"
#include "core/output/records/ReceiptRecords.h"

namespace quorint::test {
namespace {

namespace fs = std::filesystem;
using Word = PdfText::Word;

// The first `characters` characters of `words` said again and again, blanks between them.
std::string filled(std::size_t characters, const std::string& words) {
    std::string text;
    std::size_t count = 0;
    while (count < characters) {
        for (std::size_t at = 0; at < words.size() && count < characters;) {
            const auto lead = static_cast<unsigned char>(words[at]);
            const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            text += words.substr(at, length);
            at += length;
            ++count;
        }
        if (count < characters) {
            text += ' ';
            ++count;
        }
    }
    return text;
}

// The widest texts each box of the editor, the nomenclators and the configuration window takes,
// as Romanian firms and the ANAF register write them.
const std::string kCompanyWords = "SOCIETATEA COMERCIALĂ DE CONSTRUCȚII ȘI MONTAJ INDUSTRIAL WMW";
const std::string kAddressWords =
    "Strada Mihail Kogălniceanu nr. 1234, bl. A7, sc. 3, et. 10, ap. 99, Sector 6, București";
const std::string kName = filled(250, kCompanyWords);
const std::string kAddress = filled(250, kAddressWords);
const std::string kWatermark = filled(250, "FILIGRAN");

// Every field of a document as long as its box lets it be.
DocumentRow widest(const std::string& type, const std::string& rate, bool payer,
                   const std::string& currency) {
    DocumentRow row = PrintCompany::invoice();
    row.TipDocument = type;
    row.CotaTVA = rate;
    row.FurnizorPlatitorTVA = payer;
    row.Moneda = currency;
    row.CursValutar = currency == "RON" ? "1" : "4.9712";
    row.SerieDocument = filled(45, "WMWMW");
    row.NumarDocument = std::string(25, '9');
    row.AvizNr = filled(255, "AV 1234567 / 31.12.2026,");
    // Supplier texts carry their captions as the editor's labels show them.
    row.FurnizorNume = filled(250, "SC ÎNTREPRINDEREA MUNICIPALĂ DE GOSPODĂRIRE WMW");
    row.FurnizorSediu = "Sediu: " + kAddress;
    row.FurnizorJudet = "Judet: " + filled(250, "Caraș-Severin");
    row.FurnizorCodFiscal = "Cod fiscal: RO" + std::string(43, '8');
    row.FurnizorNrRegCom = "Nr.reg.com: " + filled(45, "J40/123456/2026");
    row.FurnizorIban = "IBAN: " + filled(125, "RO49AAAA1B31007593840000");
    row.FurnizorBanca = "Banca: " + filled(125, "BANCA COMERCIALĂ ROMÂNĂ SUCURSALA");
    row.FurnizorCapitalSoc = "Capital social: " + filled(45, "999999999 lei");
    row.FurnizorTelefon = "Telefon: " + filled(95, "0722 000 111 / 0268 111 222");
    row.FurnizorEmail = "Email: " + filled(95, "facturare.contabilitate@exemplu-firma-mare.ro");
    row.FurnizorWeb = "web: " + filled(95, "www.exemplu-firma-mare-si-lunga.ro");
    row.FurnizorPunctLucru = "Punct de lucru: " + kAddress;
    row.ClientNume = kName;
    row.ClientSediu = kAddress;
    row.ClientJudet = filled(125, "Caraș-Severin");
    row.ClientCodFiscal = "RO" + std::string(248, '7');
    row.ClientNrRegCom = filled(250, "J08/1234567/2019");
    row.ClientIban = filled(125, "RO66BBBB0000000000000001");
    row.ClientBanca = filled(125, "BANCA TRANSILVANIA SUCURSALA");
    row.ClientTelefon = filled(95, "0268 111 222");
    row.ClientEmail = filled(95, "achizitii.aprovizionare@client-exemplu.ro");
    row.ClientObservatii = filled(95, "Livrare numai dimineata");
    row.ClientAfisazaObservatii = true;
    row.EmitentNume = filled(95, "Maria-Magdalena Popescu-Ionescu");
    row.EmitentCNP = std::string(45, '2');
    row.DelegatNume = filled(95, "Constantin-Alexandru Vasilescu");
    row.DelegatCI = filled(45, "BV 123456");
    row.DelegatAuto = filled(45, "BV 99 WMW");
    row.Observatii = filled(250, "Plata prin ordin de plata in termen de 30 de zile");
    row.ProdusTotalValoare = "9999999999.99";
    row.ProdusTotalTVA = "9999999999.99";
    row.ProdusTotalGENERAL = "9999999999.99";
    row.TotalValoareValuta_Ron = "9999999999.99";
    return row;
}

DocumentLineRow line(const std::string& name, const std::string& quantity = "999999.999",
                     const std::string& rate = "19") {
    DocumentLineRow row =
        PrintCompany::line(name, quantity, "9999999999.99", "9999999999.99", rate);
    row.ProdusUM = "WMWMWMW";
    return row;
}

struct Extreme {
    const char* name;
    DocumentRow document;
    std::vector<DocumentLineRow> lines;
    // A reversal linked to an invoice of the widest series and number, which it cites.
    bool cites = false;
};

void PrintTo(const Extreme& extreme, std::ostream* out) { *out << extreme.name; }

const std::string kLongProduct = filled(224, "Servicii de proiectare și execuție WMW");

std::vector<Extreme> extremes() {
    std::vector<Extreme> list;
    {
        // As many lines as the editor takes: 22 rows of names, then a name of five rows.
        Extreme e{"SingleRateLei", widest("Factura", "19% - Normala", true, "RON"), {}};
        for (int i = 1; i <= 22; ++i) e.lines.push_back(line("Produs " + std::to_string(i)));
        e.lines.push_back(line(kLongProduct, "0.001"));
        list.push_back(e);
    }
    {
        Extreme e{"MultipleRatesEuroAdvance", widest("Factura", "Multipla", true, "EUR"), {}};
        e.document.FacturaCuTvaLaIncasare = true;
        e.document.FTLIcheckDataAvans = true;
        e.document.FTLIcheckDataLivrare = true;
        e.document.FTLIDataAvans = "2026-02-01 00:00:00";
        e.document.FTLIDataLivrare = "2026-03-02 00:00:00";
        e.document.FTLIAvansBazaIncasat = "9999999999.99";
        e.document.FTLIAvansTvaIncasat = "9999999999.99";
        e.document.ProdusTotalValoare = "-9999999999.99";
        for (const char* rate : {"21", "11", "9", "5", "0"}) {
            e.lines.push_back(line(kLongProduct, "-999999.999", rate));
        }
        list.push_back(e);
    }
    {
        Extreme e{"NonPayerProformaDollars", widest("Proforma", "0", false, "USD"), {}};
        e.document.Anulat = true;
        for (int i = 1; i <= 12; ++i) {
            DocumentLineRow row = line(filled(90, "Piesa de schimb originala WMW"));
            row.ProdusUM = filled(25, "bucati");
            e.lines.push_back(row);
        }
        list.push_back(e);
    }
    {
        Extreme e{
            "ReversalCitingItsInvoice", widest("Factura storno", "19% - Normala", true, "RON"), {}};
        e.cites = true;
        for (int i = 1; i <= 3; ++i) e.lines.push_back(line("Produs " + std::to_string(i), "-1"));
        list.push_back(e);
    }
    {
        // Written before the editor counted rows: more than the table holds.
        Extreme e{"OverfullDeliveryNote", widest("Aviz", "19% - Normala", true, "RON"), {}};
        for (int i = 0; i < 23; ++i) e.lines.push_back(line(kLongProduct));
        list.push_back(e);
    }
    return list;
}

// A straight line of the frame, in the frame's millimetres.
struct Segment {
    double x1, y1, x2, y2;
};

std::vector<Segment> rectangle(double x, double y, double width, double height) {
    return {{x, y, x + width, y},
            {x, y + height, x + width, y + height},
            {x, y, x, y + height},
            {x + width, y, x + width, y + height}};
}

// Every line an invoice page draws between its texts, and the edges of the logo and of the
// party blocks, which no text may cross.
std::vector<Segment> invoiceLines(const DocumentRow& row,
                                  const std::vector<DocumentLineRow>& entries) {
    std::vector<Segment> lines;
    const auto add = [&lines](const std::vector<Segment>& more) {
        lines.insert(lines.end(), more.begin(), more.end());
    };
    add(rectangle(1, 265.7, 75, 19));
    add(row.Moneda == "RON" ? rectangle(78, 279.7, 32, 5) : rectangle(78, 276.2, 32, 8.5));
    const bool payer = row.FurnizorPlatitorTVA.value_or(false);
    if (payer && row.FacturaCuTvaLaIncasare.value_or(false)) add(rectangle(78, 265.7, 32, 8.5));
    add(rectangle(1, 195, 207.7, 10));
    add(rectangle(1, 34, 207.7, 160.3));
    add(rectangle(1, 3, 207.7, 26.25));
    lines.push_back({1, 198, 208.7, 198});
    const std::vector<double> separators =
        !payer                      ? std::vector<double>{7, 149.7, 160.7, 173.3, 191}
        : row.CotaTVA == "Multipla" ? std::vector<double>{7, 117, 128, 140.6, 158.3, 176, 193.7}
                                    : std::vector<double>{7, 132, 143, 155.6, 173.3, 191};
    for (const double x : separators) {
        lines.push_back({x, 195, x, 205});
        lines.push_back({x, 34, x, 194.3});
    }
    lines.push_back({41, 3, 41, 29.25});
    lines.push_back({132, 3, 132, 29.25});
    if (payer) {
        const bool advance = row.FacturaCuTvaLaIncasare.value_or(false) &&
                             !row.FTLIAvansBazaIncasat.value_or("").empty();
        for (const double y :
             advance ? std::vector<double>{24, 16.5, 9} : std::vector<double>{20}) {
            lines.push_back({132, y, 208.7, y});
        }
        for (const double x : {173.3, 191.0}) lines.push_back({x, advance ? 9.0 : 20.0, x, 29.25});
    }
    // The line over the base and VAT of each rate of a document of several rates.
    if (payer && row.CotaTVA == "Multipla") {
        std::vector<std::string> rates;
        for (const DocumentLineRow& entry : entries) {
            if (std::find(rates.begin(), rates.end(), entry.ProdusCotaTVA.text()) == rates.end()) {
                rates.push_back(entry.ProdusCotaTVA.text());
            }
        }
        const double y = 37 + 4 * static_cast<double>(rates.size() - 1) + 3.5;
        lines.push_back({140.6, y, 208.7, y});
    }
    // The supplier's block ends where the client's begins; the logo's left edge.
    lines.push_back({109, 205.5, 109, 262});
    lines.push_back({131.5, 265.5, 131.5, 294});
    return lines;
}

// The frame, the title box and the cutting lines of each receipt copy, the supplier block's
// right edge beside the title, and the left edges of the logo and of the stamp.
std::vector<Segment> receiptLines() {
    std::vector<Segment> lines;
    for (int copy = 0; copy < 3; ++copy) {
        const double offset = 99.0 * copy;
        for (const Segment& s : rectangle(1, 201 - offset, 207.7, 90)) lines.push_back(s);
        for (const Segment& s : rectangle(99, 253.5 - offset, 70, 9)) lines.push_back(s);
        lines.push_back({98, 241 - offset, 98, 270 - offset});
        lines.push_back({149, 266 - offset, 149, 291 - offset});
        lines.push_back({174.5, 222 - offset, 174.5, 247 - offset});
    }
    lines.push_back({1, 196.5, 208.7, 196.5});
    lines.push_back({1, 97.5, 208.7, 97.5});
    return lines;
}

// Text boxes may touch a line or each other by this much: anti-aliasing, not a collision.
constexpr double kTolerance = 0.15;

bool crosses(const Word& word, const Segment& line) {
    const double x1 = PrintableArea::pageX(std::min(line.x1, line.x2));
    const double x2 = PrintableArea::pageX(std::max(line.x1, line.x2));
    const double y1 = PrintableArea::pageY(std::min(line.y1, line.y2));
    const double y2 = PrintableArea::pageY(std::max(line.y1, line.y2));
    if (x1 == x2) {
        return word.left < x1 - kTolerance && word.right > x1 + kTolerance &&
               word.top > y1 + kTolerance && word.bottom < y2 - kTolerance;
    }
    return word.bottom < y1 - kTolerance && word.top > y1 + kTolerance &&
           word.right > x1 + kTolerance && word.left < x2 - kTolerance;
}

// pdftotext's box of a word runs from the font's descent to its ascent, 1.117 times its size
// for the faces printed; rows of a text are set closer than that, as type always is. Two
// words collide when their letters' bodies do: from a tenth of the size under the baseline to
// the height of the capitals.
struct Body {
    double bottom;
    double top;
};

Body bodyOf(const Word& word) {
    const double size = (word.top - word.bottom) / 1.117;
    const double baseline = word.bottom + 0.212 * size;
    return {baseline - 0.1 * size, baseline + 0.72 * size};
}

bool overlap(const Word& a, const Word& b) {
    const Body first = bodyOf(a);
    const Body second = bodyOf(b);
    return std::min(a.right, b.right) - std::max(a.left, b.left) > kTolerance &&
           std::min(first.top, second.top) - std::max(first.bottom, second.bottom) > kTolerance;
}

std::string describe(const Word& word) {
    std::ostringstream out;
    out << "\"" << word.text << "\" [" << word.left << ", " << word.bottom << " - " << word.right
        << ", " << word.top << "]";
    return out.str();
}

// The watermark and the cancellation mark are drawn across everything, on purpose; pdftotext
// reads their slanted letters as pieces of words. Rows of dots are separators drawn low in the
// space between two rows.
bool drawnAcross(const Word& word) {
    const std::string text =
        word.text.ends_with("…") ? word.text.substr(0, word.text.size() - 3) : word.text;
    const bool capitals = !text.empty() && std::all_of(text.begin(), text.end(),
                                                       [](char c) { return c >= 'A' && c <= 'Z'; });
    return capitals && (kWatermark.find(text) != std::string::npos ||
                        std::string("ANULAT").find(text) != std::string::npos);
}

bool separator(const Word& word) { return word.text.find_first_not_of('.') == std::string::npos; }

// What the whole table asks of a page: every word within 5 mm of no edge, on no line, over no
// other word; and nothing at all drawn near an edge.
void expectEveryWordInItsPlace(const fs::path& pdf, const std::vector<Segment>& lines,
                               const fs::path& work) {
    const std::vector<Word> words = PdfText::words(pdf);
    ASSERT_FALSE(words.empty());
    constexpr double kWidth = 595.2 * 25.4 / 72;
    constexpr double kHeight = 842 * 25.4 / 72;
    std::vector<const Word*> placed;
    for (const Word& word : words) {
        EXPECT_TRUE(word.left >= 5 && word.bottom >= 5 && word.right <= kWidth - 5 &&
                    word.top <= kHeight - 5)
            << "near an edge: " << describe(word);
        if (drawnAcross(word)) continue;
        for (const Segment& line : lines) {
            EXPECT_FALSE(crosses(word, line))
                << describe(word) << " crosses the line from (" << line.x1 << ", " << line.y1
                << ") to (" << line.x2 << ", " << line.y2 << ")";
        }
        if (separator(word)) continue;
        for (const Word* other : placed) {
            EXPECT_FALSE(overlap(word, *other)) << describe(word) << " over " << describe(*other);
        }
        placed.push_back(&word);
    }
    EXPECT_EQ(PageImage::render(pdf, 100, work).markedNearEdges(5, 100), 0u);
}

// The page's text with no blanks nor row breaks, row after row from the top and each row from
// the left: what a reader reads, whatever the rows. The marks drawn across it are no part of
// it.
std::string joined(std::vector<Word> words) {
    const auto baseline = [](const Word& word) {
        return std::round((word.bottom + 0.212 * (word.top - word.bottom) / 1.117) * 10);
    };
    std::stable_sort(words.begin(), words.end(), [&](const Word& a, const Word& b) {
        if (baseline(a) != baseline(b)) return baseline(a) > baseline(b);
        return a.left < b.left;
    });
    std::string text;
    for (const Word& word : words) {
        if (!drawnAcross(word)) text += word.text;
    }
    return text;
}

std::string withoutBlanks(const std::string& text) {
    std::string result;
    std::copy_if(text.begin(), text.end(), std::back_inserter(result),
                 [](char c) { return c != ' '; });
    return result;
}

class ExtremeDocumentsTest : public ::testing::TestWithParam<Extreme> {
  protected:
    // The page as it was reviewed: texts shrunk, wrapped and cut as they were then.
    void expectLikeItsReference(const fs::path& file, const std::string& name) {
        const auto differing = PageImage::againstReference(file, name, company_.home(), 40);
        ASSERT_TRUE(differing) << "no reference for " << name
                               << "; the rendering is in print-render/";
        EXPECT_LE(*differing, 40u) << "see print-render/" << name << "-diff.png";
    }

    LayoutInputs inputs() {
        LayoutInputs inputs;
        inputs.settings = PrintSettingsStore(company_.db()).load();
        inputs.settings.watermark = kWatermark;
        for (std::string& account : inputs.settings.extraAccounts) {
            account = filled(120, "Cont BCR RO49RNCB0000000000000001 Sucursala Brasov");
        }
        inputs.valuePattern = "0.00";
        inputs.footer = "Generat cu programul de facturare Quorint  v.6.0.37   -   www.example.ro";
        inputs.logo = company_.home() / "img" / "logo.bmp";
        inputs.stamp = company_.home() / "img" / "stamp.bmp";
        Bitmaps::logo(inputs.logo, 800, 300);
        Bitmaps::logo(inputs.stamp, 300, 300);
        return inputs;
    }

    PrintCompany company_;
    FixedClock clock_{2026, 3, 5, 10, 20, 30};
};

TEST_P(ExtremeDocumentsTest, EveryWordStaysInItsBoxAndOnThePage) {
    const Extreme& extreme = GetParam();
    const std::int64_t id = company_.add(extreme.document, extreme.lines);
    if (extreme.cites) {
        DocumentRow invoice = extreme.document;
        invoice.TipDocument = "Factura";
        ReversalLinkStore(company_.db()).link(id, company_.add(invoice, {}));
    }
    const fs::path file = company_.home() / (std::string(extreme.name) + ".pdf");
    InvoiceLayout::draw(*PrintRecords(company_.db()).document(id), inputs(), file, clock_);
    expectEveryWordInItsPlace(file, invoiceLines(extreme.document, extreme.lines), company_.home());
    expectLikeItsReference(file, "Widest" + std::string(extreme.name));
}

INSTANTIATE_TEST_SUITE_P(Widest, ExtremeDocumentsTest, ::testing::ValuesIn(extremes()),
                         [](const auto& test) { return std::string(test.param.name); });

class ExtremeReceiptsTest : public ExtremeDocumentsTest {};

// Receipts of the widest client and amounts: the rows stay in their copy and the amount in
// words is printed whole.
TEST_F(ExtremeReceiptsTest, EveryWordStaysInItsCopyAndTheAmountIsSpelledWhole) {
    struct Case {
        const char* currency;
        const char* value;
        const char* rate;
        const char* lei;
        bool cancelled;
    };
    for (const Case& c : {Case{"EUR", "187777.77", "4.9712", "933480.84", false},
                          Case{"RON", "9999999999.99", "0", "9999999999.99", true}}) {
        SCOPED_TRACE(c.value);
        std::string paid;
        for (int i = 0; i < 40; ++i) paid += "WMW" + std::to_string(1000 + i) + " / 31.12.2026, ";
        const auto id =
            CollectionStore(company_.db())
                .addCollection({.TipIncasare = "Chitanta",
                                .DataIncasare = "2026-03-05 00:00:00",
                                .SerieChitanta = filled(45, "WMWMW"),
                                .NumarDocument = std::string(25, '9'),
                                .Date_Factura = paid,
                                .FurnizorNume = widest("Factura", "", true, "RON").FurnizorNume,
                                .FurnizorCodFiscal = "RO" + std::string(43, '8'),
                                .ClientNume = kName,
                                .ClientCodFiscal = "RO" + std::string(248, '7'),
                                .ValoareIncasare = c.value,
                                .Anulat = c.cancelled,
                                .Moneda = c.currency,
                                .CursValutar = c.rate,
                                .TotalValoare_Ron = c.lei,
                                .FurnizorSediu = kAddress,
                                .FurnizorJudet = filled(250, "Caraș-Severin"),
                                .FurnizorNrRegCom = filled(45, "J40/123456/2026"),
                                .FurnizorTelefon = filled(95, "0722 000 111"),
                                .FurnizorEmail = filled(95, "facturare@exemplu.ro"),
                                .FurnizorWeb = filled(95, "www.exemplu.ro"),
                                .FurnizorPunctLucru = kAddress,
                                .ClientSediu = kAddress,
                                .ClientJudet = filled(125, "Caraș-Severin"),
                                .ClientNrRegCom = filled(45, "J08/1234567/2019")});
        const fs::path file = company_.home() / (std::string(c.currency) + ".pdf");
        ReceiptLayout::draw(*ReceiptRecords(company_.db()).receipt(id), inputs(), file, clock_);
        expectEveryWordInItsPlace(file, receiptLines(), company_.home());
        expectLikeItsReference(file, "WidestReceipt" + std::string(c.currency));

        const std::string words = std::string(c.currency) == "RON"
                                      ? mdlCifreInText::SumaInLei(c.value)
                                      : mdlCifreInText::SumaInValuta(c.value, c.currency) + " (" +
                                            mdlCifreInText::SumaInLei(c.lei) + ")";
        const std::string page = joined(PdfText::words(file));
        std::size_t copies = 0;
        for (std::size_t at = page.find(withoutBlanks(words)); at != std::string::npos;
             at = page.find(withoutBlanks(words), at + 1)) {
            ++copies;
        }
        EXPECT_EQ(copies, 3u) << words << "\n" << page;
    }
}

}  // namespace
}  // namespace quorint::test
