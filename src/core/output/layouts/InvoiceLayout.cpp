#include "core/output/layouts/InvoiceLayout.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/output/layouts/PageWriter.h"
#include "core/output/layouts/PrintableArea.h"
#include "core/output/pdf/classModulPDF.h"
#include "core/text/AmountText.h"

namespace quorint {

namespace {

constexpr int kLeft = 0;
constexpr int kRight = 1;
constexpr int kCentred = 2;

constexpr int kStroke = 1;
constexpr int kFill = 4;

constexpr std::int32_t rgb(int red, int green, int blue) {
    return red + 256 * green + 65536 * blue;
}
constexpr std::int32_t kBlack = 0;
constexpr std::int32_t kGrey = rgb(128, 128, 128);
constexpr std::int32_t kBoxFill = rgb(235, 235, 235);
constexpr std::int32_t kCancelled = rgb(100, 100, 100);

constexpr const char* kDots = "...............................";

// A column of the table header: its centre, the title rows (one-line titles sit lower) and
// the column number; "M" in a title stands for the currency.
struct HeaderColumn {
    double x;
    const char* top;
    const char* bottom;
    const char* number;
};

// Where each kind puts its columns. The line values: unit and quantity centred, the amounts
// right-aligned at their column's right edge.
struct Arrangement {
    int nameWidth;
    std::vector<HeaderColumn> header;
    std::vector<double> separators;
    double unitX;
    double quantityX;
    double priceX;
    double valueX;
    // 0 when the kind has no VAT column.
    double vatX;
    // The scaling of the line number and values.
    double valueScaling;
    const char* cotaCaption;
    const char* avizCaption;
};

Arrangement arrangementOf(InvoiceLayout::Kind kind) {
    switch (kind) {
        case InvoiceLayout::Kind::SingleRate:
            return {SplitRows::kProductNameSingleRate,
                    {{4.25, "Nr.", "crt.", "0"},
                     {73, "Denumire produs / serviciu", nullptr, "1"},
                     {137.5, "U.M.", nullptr, "2"},
                     {149.25, "Cantitate", nullptr, "3"},
                     {164.5, "Pret unitar", "fara TVA (M)", "4"},
                     {182.5, "Valoare", "(M)", "5(3x4)"},
                     {200, "Valoare TVA", "(M)", "6"}},
                    {7, 132, 143, 155.6, 173.3, 191},
                    137.5,
                    149.25,
                    173,
                    190.6,
                    208.25,
                    79,
                    "Cota TVA: ",
                    "Aviz: "};
        case InvoiceLayout::Kind::MultipleRates:
            return {SplitRows::kProductNameMultipleRates,
                    {{4.25, "Nr.", "crt.", "0"},
                     {73, "Denumire produs / serviciu", nullptr, "1"},
                     {122.5, "U.M.", nullptr, "2"},
                     {134.25, "Cantitate", nullptr, "3"},
                     {149.5, "Pret unitar", "fara TVA (M)", "4"},
                     {167.5, "Valoare", "(M)", "5(3x4)"},
                     {185, "Valoare TVA", "(M)", "6"},
                     {201.25, "Cota TVA", nullptr, "7"}},
                    {7, 117, 128, 140.6, 158.3, 176, 193.7},
                    122.5,
                    134.25,
                    158,
                    175.6,
                    193.25,
                    85,
                    "Cota TVA:   ",
                    "Aviz:   "};
        case InvoiceLayout::Kind::NonPayer:
            break;
    }
    return {SplitRows::kProductNameNonPayer,
            {{4.25, "Nr.", "crt.", "0"},
             {73, "Denumire produs / serviciu", nullptr, "1"},
             {155.5, "U.M.", nullptr, "2"},
             {167.25, "Cantitate", nullptr, "3"},
             {182.5, "Pret unitar", "(M)", "4"},
             {200, "Valoare", "(M)", "5(3x4)"}},
            {7, 149.7, 160.7, 173.3, 191},
            155.1,
            166.85,
            190.6,
            208.25,
            0,
            79,
            nullptr,
            "Aviz:   "};
}

bool beginsWith(const std::string& text, std::string_view start) {
    return text.compare(0, start.size(), start) == 0;
}

std::string withCurrency(const char* title, const std::string& currency) {
    std::string text = title;
    if (const auto at = text.find("(M)"); at != std::string::npos)
        text.replace(at + 1, 1, currency);
    return text;
}

// One drawing: the writer, the two colours of the company's choice and the values' pattern.
class Drawing {
  public:
    Drawing(classModulPDF& pdf, const PrintRecords::Document& document, const LayoutInputs& inputs,
            InvoiceLayout::Kind kind)
        : pdf_(pdf),
          record_(document.record),
          lines_(document.lines),
          inputs_(inputs),
          kind_(kind),
          arrangement_(arrangementOf(kind)),
          secondary_(inputs.settings.blackOnly ? kBlack : kGrey),
          lei_(record_.Moneda == "Lei") {}

    void run() {
        boxes();
        header();
        supplier();
        extraAccounts();
        client();
        tableHeader();
        footer();
        if (kind_ == InvoiceLayout::Kind::NonPayer) {
            plainTotals();
        } else {
            totals();
        }
        grid();
        lines();
        closing();
    }

  private:
    void text(double x, double y, const std::string& value, const char* font, double size,
              int alignment = kLeft, double rotation = 0) {
        pdf_.DrawText(x, y, value, font, size, alignment, rotation);
    }
    void scaling(double percent) { pdf_.SetTextHorizontalScaling(percent); }
    void mainColour() { pdf_.SetColorFill(kBlack); }
    void secondary() { pdf_.SetColorFill(secondary_); }
    void line(double x1, double y1, double x2, double y2) {
        pdf_.MoveTo(x1, y1);
        pdf_.LineTo(x2, y2, kStroke);
    }
    void box(double x, double y, double width, double height, bool filled = true) {
        if (filled) pdf_.Rectangle(x, y, width, height, kFill, 1);
        pdf_.Rectangle(x, y, width, height, kStroke, 1);
    }
    std::string f(const Amount& value) const {
        return PrintRecords::formatted(value, inputs_.valuePattern);
    }
    static Amount number(const std::string& text) { return AmountText::read(text); }
    std::string inCurrency(const Amount& value) const {
        return f(value) + " (" + record_.Moneda + ")";
    }
    std::string inLei(const Amount& value) const { return "(" + f(value) + " Lei)"; }
    bool vatOnCollection() const {
        return kind_ != InvoiceLayout::Kind::NonPayer && record_.FacturaCuTvaLaIncasare;
    }

    void boxes() {
        pdf_.SetLineWidth(0.01);
        pdf_.SetColorFill(kBoxFill);
        box(1, 265.7, 75, 19);
        if (lei_) {
            box(78, 279.7, 32, 5);
        } else {
            box(78, 276.2, 32, 8.5);
        }
        if (vatOnCollection()) box(78, 265.7, 32, 8.5);
        box(1, 195, 207.7, 10);
        box(1, 34, 207.7, 160.3, false);
        box(1, 3, 207.7, 26.25, false);
    }

    void header() {
        mainColour();
        scaling(100);
        const std::string& type = record_.TipDocument;
        text(5, 286.5, type == "Aviz" ? std::string("Aviz de Insotire a Marfii") : type, "Fnt5",
             18);
        scaling(84);
        text(3, 281, "Serie document: " + record_.SerieDocument + "   Nr: " + record_.NumarDocument,
             "Fnt4", 9);
        const bool advance = record_.FTLIcheckDataAvans;
        const bool delivery = record_.FTLIcheckDataLivrare;
        if (!beginsWith(type, "Factura") || (!advance && !delivery)) {
            text(3, 277.5, "Data document:   " + record_.DataDocument, "Fnt4", 9);
            text(3, 274, "Data scadenta:   " + record_.ScadentaDocument, "Fnt4", 9);
        } else {
            text(3, 277.5,
                 "Data document: " + record_.DataDocument +
                     "   /   Data scadenta: " + record_.ScadentaDocument,
                 "Fnt4", 9);
            const std::string advanceDate = "Data avans: " + record_.FTLIDataAvans;
            const std::string deliveryDate = "Data livrare: " + record_.FTLIDataLivrare;
            text(3, 274,
                 advance && delivery ? advanceDate + "   /   " + deliveryDate
                 : advance           ? advanceDate
                                     : deliveryDate,
                 "Fnt4", 9);
        }
        if (arrangement_.cotaCaption != nullptr) {
            text(3, 270.5, arrangement_.cotaCaption + record_.CotaTVA, "Fnt4", 9);
        }
        text(3, 267, arrangement_.avizCaption + record_.AvizNr, "Fnt4", 9);
        if (lei_) {
            text(80, 281, "Moneda:   RON (Leu)", "Fnt4", 9);
        } else {
            text(80, 281, "Moneda:   (" + record_.Moneda + ")", "Fnt4", 9);
            text(80, 277.5, "Curs:   " + record_.CursValutar, "Fnt4", 9);
        }
        if (vatOnCollection()) {
            text(94, 270.5, "Factura cu", "Fnt4", 9, kCentred);
            text(94, 266.7, "TVA la incasare", "Fnt4", 9, kCentred);
        }
    }

    void supplier() {
        scaling(80);
        secondary();
        text(5, 260, "(Furnizor:)", "Fnt3", 8);
        mainColour();
        text(5, 256, record_.FurnizorNume, "Fnt5", 10);
        secondary();
        const SplitRows::Result& address = record_.supplierAddress;
        const bool twoRows = address.count >= 2;
        text(5, 252, address.rows.empty() ? std::string() : address.rows[0], "Fnt4", 9);
        if (twoRows) text(8, 248.25, address.rows[1], "Fnt4", 9);
        const std::array<std::pair<const std::string*, std::array<double, 2>>, 12> rows{{
            {&record_.FurnizorJudet, {248, 244.5}},
            {&record_.FurnizorCodFiscal, {244, 240.75}},
            {&record_.FurnizorNrRegCom, {240, 237}},
            {&record_.FurnizorIban, {236, 233.25}},
            {&record_.FurnizorBanca, {232, 229.5}},
            {&record_.FurnizorCapitalSoc, {228, 225.75}},
            {&dots_, {226, 223.95}},
            {&record_.FurnizorTelefon, {222, 220.2}},
            {&record_.FurnizorEmail, {218, 216.45}},
            {&record_.FurnizorWeb, {214, 212.7}},
            {&dots_, {212, 210.9}},
            {&record_.FurnizorPunctLucru, {208, 207.15}},
        }};
        for (const auto& [value, y] : rows) text(5, y[twoRows ? 1 : 0], *value, "Fnt4", 9);
    }

    void extraAccounts() {
        secondary();
        scaling(80);
        double y = 57;
        for (const std::string& account : inputs_.settings.extraAccounts) {
            text(14, y, account, "Fnt4", 9);
            y -= 4;
        }
    }

    void client() {
        secondary();
        scaling(80);
        text(110, 260, "(Cumparator:)", "Fnt3", 8);
        mainColour();
        text(110, 256, record_.ClientNume, "Fnt5", 10);
        secondary();
        const SplitRows::Result& address = record_.clientAddress;
        const bool twoRows = address.count >= 2;
        const double shift = twoRows ? 4 : 0;
        text(110, 252, "Sediu: " + (address.rows.empty() ? std::string() : address.rows[0]), "Fnt4",
             9);
        if (twoRows) text(113, 248, address.rows[1], "Fnt4", 9);
        text(110, 248 - shift, "Judet: " + record_.ClientJudet, "Fnt4", 9);
        text(110, 244 - shift, "Cod fiscal: " + record_.ClientCodFiscal, "Fnt4", 9);
        text(110, 240 - shift, "Nr.reg.com.: " + record_.ClientNrRegCom, "Fnt4", 9);
        text(110, 236 - shift, "IBAN: " + record_.ClientIban, "Fnt4", 9);
        text(110, 232 - shift, "Banca: " + record_.ClientBanca, "Fnt4", 9);
        text(110, 230 - shift, kDots, "Fnt4", 9);
        text(110, 226 - shift, "Telefon: " + record_.ClientTelefon, "Fnt4", 9);
        text(110, 222 - shift, "Email: " + record_.ClientEmail, "Fnt4", 9);
        if (record_.ClientAfisazaObservatii) {
            text(110, 220 - shift, kDots, "Fnt4", 9);
            text(110, 216 - shift, "observatii client: " + record_.ClientObservatii, "Fnt4", 9);
        }
    }

    void tableHeader() {
        mainColour();
        for (const HeaderColumn& column : arrangement_.header) {
            if (column.bottom == nullptr) {
                text(column.x, 200.5, column.top, "Fnt2", 8, kCentred);
            } else {
                text(column.x, 202, column.top, "Fnt2", 8, kCentred);
                text(column.x, 199, withCurrency(column.bottom, record_.Moneda), "Fnt2", 8,
                     kCentred);
            }
            text(column.x, 195.5, column.number, "Fnt2", 8, kCentred);
        }
    }

    void footer() {
        mainColour();
        text(5, 30, "Intocmit de: " + record_.EmitentNume + ",   C.N.P.: " + record_.EmitentCNP,
             "Fnt4", 9);
        secondary();
        text(20, 19, "Semnatura", "Fnt4", 8, kCentred);
        text(20, 15.5, "si stampila", "Fnt4", 8, kCentred);
        text(20, 12, "furnizorului:", "Fnt4", 8, kCentred);
        mainColour();
        text(43, 25, "Numele delegatului: " + record_.DelegatNume, "Fnt4", 9);
        text(43, 21, "C.I.: " + record_.DelegatCI, "Fnt4", 9);
        text(43, 17, "Auto: " + record_.DelegatAuto, "Fnt4", 9);
        text(43, 4.5,
             "Expedierea s-a efectuat la data: .............. / .............. / "
             "...................., ora: ........... : ...........",
             "Fnt4", 8);
        secondary();
        text(110, 19, "Semnatura de primire:", "Fnt4", 8, kCentred);
    }

    bool advanceBlock() const {
        return record_.FacturaCuTvaLaIncasare && !record_.FTLIAvansBazaIncasat.empty() &&
               !number(record_.FTLIAvansBazaIncasat).isZero();
    }

    std::string advanceCaption() const {
        return record_.FTLIcheckDataAvans ? "Avans incasat (" + record_.DataDocument + "): "
                                          : std::string("Avans incasat: ");
    }

    void totals() {
        mainColour();
        const Amount total = number(record_.ProdusTotalValoare);
        const Amount vat = number(record_.ProdusTotalTVA);
        const Amount rate = number(record_.CursValutar);
        const std::string general = inCurrency(number(record_.ProdusTotalGENERAL));
        if (!advanceBlock()) {
            scaling(60);
            if (lei_) {
                text(165, 23, "TOTAL: ", "Fnt4", 10, kRight);
                text(182, 23, inCurrency(total), "Fnt4", 10, kCentred);
                text(200, 23, inCurrency(vat), "Fnt4", 10, kCentred);
                scaling(80);
                text(165, 10, "TOTAL GENERAL: ", "Fnt5", 11, kRight);
                text(190, 10, general, "Fnt5", 11, kCentred);
            } else {
                text(165, 23, "TOTAL: ", "Fnt4", 9, kRight);
                text(182, 25, inCurrency(total), "Fnt4", 9, kCentred);
                text(200, 25, inCurrency(vat), "Fnt4", 9, kCentred);
                text(182, 21.5, inLei(total * rate), "Fnt4", 8, kCentred);
                text(200, 21.5, inLei(vat * rate), "Fnt4", 8, kCentred);
                scaling(80);
                foreignGrandTotal(10, 11, 10, 6);
            }
            return;
        }
        const Amount baseIn = number(record_.FTLIAvansBazaIncasat);
        const Amount vatIn = number(record_.FTLIAvansTvaIncasat);
        if (lei_) {
            scaling(60);
            text(165, 25, "TOTAL: ", "Fnt4", 10, kRight);
            text(182, 25, inCurrency(total), "Fnt4", 10, kCentred);
            text(200, 25, inCurrency(vat), "Fnt4", 10, kCentred);
            scaling(80);
            text(165, 4.5, "TOTAL GENERAL: ", "Fnt5", 11, kRight);
            text(190, 4.5, general, "Fnt5", 11, kCentred);
            scaling(60);
            secondary();
            text(190, 20, inCurrency(baseIn), "Fnt4", 10, kRight);
            text(208, 20, inCurrency(vatIn), "Fnt4", 10, kRight);
            text(191.5, 17, "TVA incasat", "Fnt4", 8);
            text(190, 12.5, inCurrency(total - baseIn), "Fnt4", 10, kRight);
            text(208, 12.5, inCurrency(vat - vatIn), "Fnt4", 10, kRight);
            text(191.5, 9.5, "TVA la incasare", "Fnt4", 8);
            text(174, 17, "Baza incasata", "Fnt4", 8);
            text(174, 9.5, "Baza de incasat", "Fnt4", 8);
            text(165, 18.5, advanceCaption(), "Fnt4", 9, kRight);
            text(165, 11, "Rest de incasat: ", "Fnt4", 9, kRight);
        } else {
            scaling(75);
            text(165, 25.2, "TOTAL: ", "Fnt4", 9, kRight);
            text(182, 27, inCurrency(total), "Fnt4", 8, kCentred);
            text(200, 27, inCurrency(vat), "Fnt4", 8, kCentred);
            text(182, 24.5, inLei(total * rate), "Fnt4", 7, kCentred);
            text(200, 24.5, inLei(vat * rate), "Fnt4", 7, kCentred);
            scaling(90);
            foreignGrandTotal(4.5, 9, 6.2, 3.5);
            scaling(70);
            secondary();
            text(190, 20.5, inCurrency(baseIn), "Fnt4", 9, kRight);
            text(190, 17.3, inLei(baseIn * rate), "Fnt4", 8, kRight);
            text(208, 20.5, inCurrency(vatIn), "Fnt4", 9, kRight);
            text(208, 17.3, inLei(vatIn * rate), "Fnt4", 8, kRight);
            text(190, 13, inCurrency(total - baseIn), "Fnt4", 9, kRight);
            text(190, 10, inLei((total - baseIn) * rate), "Fnt4", 8, kRight);
            text(208, 13, inCurrency(vat - vatIn), "Fnt4", 9, kRight);
            text(208, 10, inLei((vat - vatIn) * rate), "Fnt4", 8, kRight);
            text(165, 18.5, advanceCaption(), "Fnt4", 9, kRight);
            text(165, 11, "Rest de incasat: ", "Fnt4", 9, kRight);
        }
        mainColour();
        scaling(60);
    }

    // "TOTAL GENERAL: " at `captionY`, the total in the document's currency below the caption
    // size `size` at `valueY`, and its lei equivalent at `leiY`.
    void foreignGrandTotal(double captionY, double size, double valueY, double leiY) {
        text(165, captionY, "TOTAL GENERAL: ", "Fnt5", 11, kRight);
        text(190, valueY, inCurrency(number(record_.TotalValoareValuta_Ron)), "Fnt5", size,
             kCentred);
        text(190, leiY, inLei(number(record_.ProdusTotalGENERAL)), "Fnt4", 8, kCentred);
    }

    void plainTotals() {
        mainColour();
        scaling(80);
        text(165, 14, "TOTAL GENERAL: ", "Fnt5", 11, kRight);
        if (lei_) {
            text(190, 14, inCurrency(number(record_.ProdusTotalGENERAL)), "Fnt5", 11, kCentred);
        } else {
            text(190, 14, inCurrency(number(record_.TotalValoareValuta_Ron)), "Fnt5", 11, kCentred);
            text(190, 10, inLei(number(record_.ProdusTotalGENERAL)), "Fnt4", 8, kCentred);
        }
    }

    void grid() {
        line(208.7, 198, 1, 198);
        for (const double x : arrangement_.separators) {
            line(x, 195, x, 205);
            line(x, 34, x, 194.3);
        }
        line(41, 3, 41, 29.25);
        line(132, 3, 132, 29.25);
        if (kind_ == InvoiceLayout::Kind::NonPayer) return;
        if (advanceBlock()) {
            for (const double y : {24.0, 16.5, 9.0}) line(208.7, y, 132, y);
            line(173.3, 9, 173.3, 29.25);
            line(191, 9, 191, 29.25);
        } else {
            line(208.7, 20, 132, 20);
            line(173.3, 20, 173.3, 29.25);
            line(191, 20, 191, 29.25);
        }
    }

    void lines() {
        mainColour();
        const Arrangement& a = arrangement_;
        double top = 192;
        double y = 0;
        for (const PrintLine& entry : lines_) {
            const SplitRows::Result name = SplitRows::split(entry.ProdusDenumire, a.nameWidth, 5);
            y = top - 5 * entry.number;
            scaling(85);
            for (std::size_t row = 0; row < name.rows.size(); ++row) {
                text(row == 0 ? 9 : 11, y - 3.8 * static_cast<double>(row), name.rows[row], "Fnt2",
                     11);
            }
            scaling(a.valueScaling);
            text(6, y, std::to_string(entry.number) + ".", "Fnt2", 9, kRight);
            text(a.unitX, y, entry.ProdusUM, "Fnt2", 11, kCentred);
            text(a.quantityX, y, entry.cantitate, "Fnt2", 11, kCentred);
            text(a.priceX, y, entry.pretUnitar, "Fnt2", 11, kRight);
            text(a.valueX, y, entry.valoare, "Fnt2", 11, kRight);
            if (a.vatX != 0) text(a.vatX, y, entry.valoareTVA, "Fnt2", 11, kRight);
            if (kind_ == InvoiceLayout::Kind::MultipleRates) {
                scaling(60);
                secondary();
                text(194.5, y, entry.cotaTVA, "Fnt4", 8);
                mainColour();
            }
            top -= std::round(3.8 * static_cast<double>(name.rows.size() - 1));
            y = top - 5 * entry.number - 2;
        }
        if (lines_.empty()) return;
        line(200, y, 10, y);
        line(200, y, 25, 61);
    }

    void closing() {
        if (record_.Anulat) {
            scaling(100);
            pdf_.SetColorFill(kCancelled);
            text(140, 215, "ANULAT", "Fnt2", 120, kCentred, -60);
        }
        scaling(55);
        mainColour();
        text(9, 35, record_.Observatii, "Fnt2", 9);
        scaling(95);
        text(7, 0.3, "Pagina 1 din 1", "Fnt4", 8);
        text(207, 0.3, inputs_.footer, "Fnt4", 8, kRight);
    }

    classModulPDF& pdf_;
    const DocumentRecord& record_;
    const std::vector<PrintLine>& lines_;
    const LayoutInputs& inputs_;
    InvoiceLayout::Kind kind_;
    Arrangement arrangement_;
    std::int32_t secondary_;
    bool lei_;
    const std::string dots_ = kDots;
};

}  // namespace

InvoiceLayout::Kind InvoiceLayout::kindOf(const DocumentRecord& record) {
    if (!record.FurnizorPlatitorTVA) return Kind::NonPayer;
    return record.CotaTVA == "Multipla" ? Kind::MultipleRates : Kind::SingleRate;
}

void InvoiceLayout::draw(const PrintRecords::Document& document, const LayoutInputs& inputs,
                         const std::filesystem::path& file, const Clock& clock) {
    classModulPDF pdf(file.parent_path(), clock);
    const PageWriter::Pictures pictures = PageWriter::open(pdf, inputs, file);

    pdf.StartObject("Item1", 7);
    PrintableArea::enter(pdf);
    pdf.SetColorFill(kBoxFill);
    pdf.SetTextHorizontalScaling(85);
    pdf.DrawText(155, 45, inputs.settings.watermark, "Fnt2", 70, kCentred, 45);
    pdf.RestoreState();
    pdf.EndObject();

    pdf.BeginPage();
    PrintableArea::enter(pdf);
    Drawing(pdf, document, inputs, kindOf(document.record)).run();
    if (pictures.logo) pdf.DrawImg("logo_furnizor", 132, 293.5, 74.48, 28);
    if (pictures.stamp) pdf.DrawImg("stampila_furnizor", 8, 28.7, 25.2, 25.2);
    pdf.RestoreState();
    pdf.EndPage();
    pdf.ClosePDFFile();
}

}  // namespace quorint
