#include "core/output/layouts/InvoiceLayout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/output/layouts/PageWriter.h"
#include "core/output/layouts/PrintableArea.h"
#include "core/output/layouts/TextFit.h"
#include "core/output/pdf/classModulPDF.h"
#include "core/text/AmountText.h"
#include "core/text/PrintableText.h"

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

// Texts keep this far from the lines and edges of their box.
constexpr double kPadding = 0.5;
// The supplier's block ends where the client's begins.
constexpr double kSupplierRight = 110 - 2 * kPadding;
// The client's block and the cells of the right-hand column end at the page's boxes.
constexpr double kPageRight = 208.7 - 2 * kPadding;
// The lines of the table stay above the extra account lines at its bottom.
constexpr double kLinesBottom = 60.5;
// Room under a baseline for the descenders of a text of one point, in millimetres.
constexpr double kDescentPerPoint = 0.22 * 25.4 / 72;

// A stretch of a row a text must stay within.
struct Span {
    double left;
    double right;
};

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
            return {{{4.25, "Nr.", "crt.", "0"},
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
            return {{{4.25, "Nr.", "crt.", "0"},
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
    return {{{4.25, "Nr.", "crt.", "0"},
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
// Every text that comes from the document or the settings is fitted to the stretch of its row
// that is its own (TextFit), so that no text runs over a line, another text or the page.
class Drawing {
  public:
    Drawing(classModulPDF& pdf, const PrintRecords::Document& document, const LayoutInputs& inputs,
            InvoiceLayout::Kind kind)
        : pdf_(pdf),
          record_(document.record),
          lines_(document.lines),
          rates_(document.vatByRate),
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
        vatByRate();
        lines();
        closing();
    }

  private:
    void text(double x, double y, const std::string& value, const char* font, double size,
              int alignment = kLeft, double rotation = 0) {
        pdf_.DrawText(x, y, value, font, size, alignment, rotation);
    }
    TextFit::Measure measure(const char* font) const {
        return [this, font](const std::string& value, double size) {
            return pdf_.Length(value, font, size);
        };
    }
    static double widthAt(double x, int alignment, Span span) {
        if (alignment == kLeft) return span.right - x;
        if (alignment == kRight) return x - span.left;
        return 2 * std::min(x - span.left, span.right - x);
    }
    // One row that stays within `span`: shrunk, then cut.
    void fit(double x, double y, const std::string& value, const char* font, double size,
             int alignment, Span span) {
        const TextFit::Fitted fitted =
            TextFit::row(value, size, widthAt(x, alignment, span), measure(font));
        text(x, y, fitted.rows.front(), font, fitted.size, alignment);
    }
    // A number that stays within `span`: shrunk as far as it must.
    void amount(double x, double y, const std::string& value, const char* font, double size,
                int alignment, Span span) {
        const TextFit::Fitted fitted =
            TextFit::number(value, size, widthAt(x, alignment, span), measure(font));
        text(x, y, fitted.rows.front(), font, fitted.size, alignment);
    }
    // A row's start and end.
    struct Place {
        double x;
        double y;
        double right;
    };
    // The text wrapped into the rows given (as few as it takes); the number of rows drawn.
    std::size_t wrapped(const std::vector<Place>& places, const std::string& value,
                        const char* font, double size) {
        std::vector<double> widths;
        for (const Place& place : places) widths.push_back(place.right - place.x);
        const TextFit::Fitted fitted = TextFit::rows(value, size, widths, measure(font));
        for (std::size_t row = 0; row < fitted.rows.size(); ++row) {
            text(places[row].x, places[row].y, fitted.rows[row], font, fitted.size);
        }
        return fitted.rows.size();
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
    std::string inCurrency(const Amount& value) const {
        return f(value) + " (" + record_.Moneda + ")";
    }
    std::string inLei(const Amount& value) const { return "(" + f(value) + " Lei)"; }
    bool vatOnCollection() const {
        return kind_ != InvoiceLayout::Kind::NonPayer && record_.FacturaCuTvaLaIncasare;
    }

    // The stretch of the table's column that holds x, inside its lines.
    Span columnAt(double x) const {
        double left = 1;
        double right = 208.7;
        for (const double separator : arrangement_.separators) {
            if (separator <= x) left = separator;
            if (separator > x) {
                right = separator;
                break;
            }
        }
        return {left + kPadding, right - kPadding};
    }
    // The right end of the names' column.
    double nameRight() const { return columnAt(73).right; }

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
        // The logo's left edge.
        const std::string title = type == "Aviz" ? std::string("Aviz de Insotire a Marfii") : type;
        const TextFit::Fitted shown = TextFit::row(title, 18, 131 - 5, measure("Fnt5"));
        text(5, 286.5, shown.rows.front(), "Fnt5", shown.size);
        const double titleEnd = 5 + pdf_.Length(shown.rows.front(), "Fnt5", shown.size);
        scaling(84);
        if (record_.reversedInvoice) {
            // Beside the title, before the logo: what this reversal undoes.
            const DocumentRecord::ReversedInvoice& reversed = *record_.reversedInvoice;
            const double x = titleEnd + 4;
            const TextFit::Fitted cited = TextFit::rowKeepingEnd(
                "Stornare factura ", reversed.SerieDocument,
                " " + reversed.NumarDocument + " din " + reversed.DataDocument, 9, 131 - x,
                measure("Fnt4"));
            text(x, 286.5, cited.rows.front(), "Fnt4", cited.size);
        }
        constexpr Span kDocumentBox{3, 76 - kPadding - 0.5};
        const auto row = [&](double y, const std::string& value) {
            fit(3, y, value, "Fnt4", 9, kLeft, kDocumentBox);
        };
        const TextFit::Fitted number = TextFit::rowKeepingEnd(
            "Serie document: ", record_.SerieDocument, "   Nr: " + record_.NumarDocument, 9,
            widthAt(3, kLeft, kDocumentBox), measure("Fnt4"));
        text(3, 281, number.rows.front(), "Fnt4", number.size);
        const bool advance = record_.FTLIcheckDataAvans;
        const bool delivery = record_.FTLIcheckDataLivrare;
        if (!beginsWith(type, "Factura") || (!advance && !delivery)) {
            row(277.5, "Data document:   " + record_.DataDocument);
            row(274, "Data scadenta:   " + record_.ScadentaDocument);
        } else {
            row(277.5, "Data document: " + record_.DataDocument +
                           "   /   Data scadenta: " + record_.ScadentaDocument);
            const std::string advanceDate = "Data avans: " + record_.FTLIDataAvans;
            const std::string deliveryDate = "Data livrare: " + record_.FTLIDataLivrare;
            row(274, advance && delivery ? advanceDate + "   /   " + deliveryDate
                     : advance           ? advanceDate
                                         : deliveryDate);
        }
        if (arrangement_.cotaCaption != nullptr) {
            row(270.5, arrangement_.cotaCaption + record_.CotaTVA);
        }
        row(267, arrangement_.avizCaption + record_.AvizNr);
        constexpr Span kCurrencyBox{80, 110 - kPadding - 0.5};
        if (lei_) {
            fit(80, 281, "Moneda:   RON (Leu)", "Fnt4", 9, kLeft, kCurrencyBox);
        } else {
            fit(80, 281, "Moneda:   (" + record_.Moneda + ")", "Fnt4", 9, kLeft, kCurrencyBox);
            fit(80, 277.5, "Curs:   " + record_.CursValutar.text(), "Fnt4", 9, kLeft, kCurrencyBox);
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
        constexpr Span kBlock{5, kSupplierRight};
        fit(5, 256, record_.FurnizorNume, "Fnt5", 10, kLeft, kBlock);
        secondary();
        const bool twoRows = wrapped({{5, 252, kBlock.right}, {8, 248.25, kBlock.right}},
                                     record_.FurnizorSediu, "Fnt4", 9) >= 2;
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
        for (const auto& [value, y] : rows) {
            fit(5, y[twoRows ? 1 : 0], *value, "Fnt4", 9, kLeft, kBlock);
        }
    }

    void extraAccounts() {
        secondary();
        scaling(80);
        double y = 57;
        for (const std::string& account : inputs_.settings.extraAccounts) {
            fit(14, y, account, "Fnt4", 9, kLeft, {14, nameRight()});
            y -= 4;
        }
    }

    // The rows run down from the name: a name or an address of two rows moves the rows under
    // it one row lower.
    void client() {
        secondary();
        scaling(80);
        text(110, 260, "(Cumparator:)", "Fnt3", 8);
        mainColour();
        // The name is typed on one line: what breaks it is shown as a blank.
        const std::size_t nameRows = wrapped({{110, 256, kPageRight}, {110, 252, kPageRight}},
                                             PrintableText::of(record_.ClientNume), "Fnt5", 10);
        double y = 252 - 4 * static_cast<double>(nameRows - 1);
        secondary();
        const std::size_t addressRows = wrapped({{110, y, kPageRight}, {113, y - 4, kPageRight}},
                                                "Sediu: " + record_.ClientSediu, "Fnt4", 9);
        y -= 4 * static_cast<double>(addressRows);
        const auto row = [&](double at, const std::string& value) {
            fit(110, at, value, "Fnt4", 9, kLeft, {110, kPageRight});
        };
        row(y, "Judet: " + record_.ClientJudet);
        row(y - 4, "Cod fiscal: " + record_.ClientCodFiscal);
        row(y - 8, "Nr.reg.com.: " + record_.ClientNrRegCom);
        row(y - 12, "IBAN: " + record_.ClientIban);
        row(y - 16, "Banca: " + record_.ClientBanca);
        row(y - 18, kDots);
        row(y - 22, "Telefon: " + record_.ClientTelefon);
        row(y - 26, "Email: " + record_.ClientEmail);
        if (record_.ClientAfisazaObservatii) {
            row(y - 28, kDots);
            row(y - 32, "observatii client: " + record_.ClientObservatii);
        }
    }

    void tableHeader() {
        mainColour();
        for (const HeaderColumn& column : arrangement_.header) {
            const Span span = columnAt(column.x);
            if (column.bottom == nullptr) {
                fit(column.x, 200.5, column.top, "Fnt2", 8, kCentred, span);
            } else {
                fit(column.x, 202, column.top, "Fnt2", 8, kCentred, span);
                fit(column.x, 199, withCurrency(column.bottom, record_.Moneda), "Fnt2", 8, kCentred,
                    span);
            }
            fit(column.x, 195.5, column.number, "Fnt2", 8, kCentred, span);
        }
    }

    void footer() {
        mainColour();
        // Without a name there is nothing for the comma to close; the captions stay, to be
        // filled in by hand.
        const std::string issuer = record_.EmitentNume.empty() ? "" : record_.EmitentNume + ",";
        fit(5, 30, "Intocmit de: " + issuer + "   C.N.P.: " + record_.EmitentCNP, "Fnt4", 9, kLeft,
            {5, kPageRight});
        secondary();
        text(20, 19, "Semnatura", "Fnt4", 8, kCentred);
        text(20, 15.5, "si stampila", "Fnt4", 8, kCentred);
        text(20, 12, "furnizorului:", "Fnt4", 8, kCentred);
        mainColour();
        // The delegate's cell ends at the totals; its lower rows end before the caption of the
        // receiver's signature.
        constexpr double kCellRight = 132 - kPadding;
        constexpr double kBesideSignature = 97;
        fit(43, 25, "Numele delegatului: " + record_.DelegatNume, "Fnt4", 9, kLeft,
            {43, kCellRight});
        fit(43, 21, "C.I.: " + record_.DelegatCI, "Fnt4", 9, kLeft, {43, kBesideSignature});
        fit(43, 17, "Auto: " + record_.DelegatAuto, "Fnt4", 9, kLeft, {43, kBesideSignature});
        fit(43, 4.5,
            "Expedierea s-a efectuat la data: .............. / .............. / "
            "...................., ora: ........... : ...........",
            "Fnt4", 8, kLeft, {43, kCellRight});
        secondary();
        text(110, 19, "Semnatura de primire:", "Fnt4", 8, kCentred);
    }

    bool advanceBlock() const {
        return record_.FacturaCuTvaLaIncasare && !record_.FTLIAvansBazaIncasat.isZero();
    }

    std::string advanceCaption() const {
        return record_.FTLIcheckDataAvans ? "Avans incasat (" + record_.FTLIDataAvans + "): "
                                          : std::string("Avans incasat: ");
    }

    // The cells of the totals: the value column and the VAT column of the grid, the grand
    // total's cell right of its caption, the captions' cell left of the grid.
    static constexpr Span kValueCell{173.3 + kPadding, 191 - kPadding};
    static constexpr Span kVatCell{191 + kPadding, kPageRight};
    static constexpr Span kGrandCell{166, kPageRight};
    static constexpr Span kCaptionCell{132 + kPadding, 173.3 - kPadding};

    void totals() {
        mainColour();
        const Amount& total = record_.ProdusTotalValoare;
        const Amount& vat = record_.ProdusTotalTVA;
        const Amount& rate = record_.CursValutar.amount();
        const std::string general = inCurrency(record_.ProdusTotalGENERAL);
        if (!advanceBlock()) {
            scaling(60);
            if (lei_) {
                text(165, 23, "TOTAL: ", "Fnt4", 10, kRight);
                amount(182, 23, inCurrency(total), "Fnt4", 10, kCentred, kValueCell);
                amount(200, 23, inCurrency(vat), "Fnt4", 10, kCentred, kVatCell);
                scaling(80);
                text(165, 10, "TOTAL GENERAL: ", "Fnt5", 11, kRight);
                amount(190, 10, general, "Fnt5", 11, kCentred, kGrandCell);
            } else {
                text(165, 23, "TOTAL: ", "Fnt4", 9, kRight);
                amount(182, 25, inCurrency(total), "Fnt4", 9, kCentred, kValueCell);
                amount(200, 25, inCurrency(vat), "Fnt4", 9, kCentred, kVatCell);
                amount(182, 21.5, inLei(total * rate), "Fnt4", 8, kCentred, kValueCell);
                amount(200, 21.5, inLei(vat * rate), "Fnt4", 8, kCentred, kVatCell);
                scaling(80);
                foreignGrandTotal(10, 11, 10, 6);
            }
            return;
        }
        const Amount& baseIn = record_.FTLIAvansBazaIncasat;
        const Amount& vatIn = record_.FTLIAvansTvaIncasat;
        if (lei_) {
            scaling(60);
            text(165, 25, "TOTAL: ", "Fnt4", 10, kRight);
            amount(182, 25, inCurrency(total), "Fnt4", 10, kCentred, kValueCell);
            amount(200, 25, inCurrency(vat), "Fnt4", 10, kCentred, kVatCell);
            scaling(80);
            text(165, 4.5, "TOTAL GENERAL: ", "Fnt5", 11, kRight);
            amount(190, 4.5, general, "Fnt5", 11, kCentred, kGrandCell);
            scaling(60);
            secondary();
            amount(190, 20, inCurrency(baseIn), "Fnt4", 10, kRight, kValueCell);
            amount(208, 20, inCurrency(vatIn), "Fnt4", 10, kRight, kVatCell);
            text(191.5, 17, "TVA incasat", "Fnt4", 8);
            amount(190, 12.5, inCurrency(total - baseIn), "Fnt4", 10, kRight, kValueCell);
            amount(208, 12.5, inCurrency(vat - vatIn), "Fnt4", 10, kRight, kVatCell);
            text(191.5, 9.5, "TVA la incasare", "Fnt4", 8);
            text(174, 17, "Baza incasata", "Fnt4", 8);
            text(174, 9.5, "Baza de incasat", "Fnt4", 8);
            fit(165, 18.5, advanceCaption(), "Fnt4", 9, kRight, kCaptionCell);
            fit(165, 11, "Rest de incasat: ", "Fnt4", 9, kRight, kCaptionCell);
        } else {
            scaling(75);
            text(165, 25.2, "TOTAL: ", "Fnt4", 9, kRight);
            amount(182, 27, inCurrency(total), "Fnt4", 8, kCentred, kValueCell);
            amount(200, 27, inCurrency(vat), "Fnt4", 8, kCentred, kVatCell);
            amount(182, 24.5, inLei(total * rate), "Fnt4", 7, kCentred, kValueCell);
            amount(200, 24.5, inLei(vat * rate), "Fnt4", 7, kCentred, kVatCell);
            scaling(90);
            foreignGrandTotal(4.5, 9, 6.2, 3.5);
            scaling(70);
            secondary();
            amount(190, 20.5, inCurrency(baseIn), "Fnt4", 9, kRight, kValueCell);
            amount(190, 17.3, inLei(baseIn * rate), "Fnt4", 8, kRight, kValueCell);
            amount(208, 20.5, inCurrency(vatIn), "Fnt4", 9, kRight, kVatCell);
            amount(208, 17.3, inLei(vatIn * rate), "Fnt4", 8, kRight, kVatCell);
            amount(190, 13, inCurrency(total - baseIn), "Fnt4", 9, kRight, kValueCell);
            amount(190, 10, inLei((total - baseIn) * rate), "Fnt4", 8, kRight, kValueCell);
            amount(208, 13, inCurrency(vat - vatIn), "Fnt4", 9, kRight, kVatCell);
            amount(208, 10, inLei((vat - vatIn) * rate), "Fnt4", 8, kRight, kVatCell);
            fit(165, 18.5, advanceCaption(), "Fnt4", 9, kRight, kCaptionCell);
            fit(165, 11, "Rest de incasat: ", "Fnt4", 9, kRight, kCaptionCell);
        }
        mainColour();
        scaling(60);
    }

    // "TOTAL GENERAL: " at `captionY`, the total in the document's currency below the caption
    // size `size` at `valueY`, and its lei equivalent at `leiY`.
    void foreignGrandTotal(double captionY, double size, double valueY, double leiY) {
        text(165, captionY, "TOTAL GENERAL: ", "Fnt5", 11, kRight);
        amount(190, valueY, inCurrency(record_.TotalValoareValuta_Ron), "Fnt5", size, kCentred,
               kGrandCell);
        amount(190, leiY, inLei(record_.ProdusTotalGENERAL), "Fnt4", 8, kCentred, kGrandCell);
    }

    void plainTotals() {
        mainColour();
        scaling(80);
        text(165, 14, "TOTAL GENERAL: ", "Fnt5", 11, kRight);
        if (lei_) {
            amount(190, 14, inCurrency(record_.ProdusTotalGENERAL), "Fnt5", 11, kCentred,
                   kGrandCell);
        } else {
            amount(190, 14, inCurrency(record_.TotalValoareValuta_Ron), "Fnt5", 11, kCentred,
                   kGrandCell);
            amount(190, 10, inLei(record_.ProdusTotalGENERAL), "Fnt4", 8, kCentred, kGrandCell);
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

    // The taxable base and the VAT of each rate a document of several rates carries, as the
    // Fiscal Code asks an invoice to show them: at the bottom of the table, under a line, one
    // row a rate from the highest, the sums under the value and VAT columns.
    bool showsRates() const {
        return kind_ == InvoiceLayout::Kind::MultipleRates && !rates_.empty();
    }
    static constexpr double kRatesBottomRow = 37;
    static constexpr double kRatesStep = 4;
    double ratesLine() const {
        return kRatesBottomRow + kRatesStep * static_cast<double>(rates_.size() - 1) + 3.5;
    }
    // The lines of the table stay above the extra account lines and the rates.
    double linesBottom() const {
        return showsRates() ? std::max(kLinesBottom, ratesLine() + 0.5) : kLinesBottom;
    }

    void vatByRate() {
        if (!showsRates()) return;
        const Arrangement& a = arrangement_;
        const double left = columnAt(a.priceX).left - kPadding;
        line(left, ratesLine(), 208.7, ratesLine());
        scaling(80);
        mainColour();
        double y = ratesLine() - 3.5;
        for (const PrintRecords::RateTotal& rate : rates_) {
            fit(a.priceX, y, "Cota " + AmountText::plain(rate.rate) + "%:", "Fnt4", 9, kRight,
                columnAt(a.priceX));
            amount(a.valueX, y, f(rate.base), "Fnt4", 9, kRight, columnAt(a.valueX));
            amount(a.vatX, y, f(rate.vat), "Fnt4", 9, kRight, columnAt(a.vatX));
            y -= kRatesStep;
        }
    }

    // The names of the lines wrapped at one scale of the table's rows: `scale` 1 prints them at
    // their size, 5 mm apart and 3.8 mm between the rows of a name; smaller scales make rows,
    // steps and texts smaller together. `rows` is the most rows a name keeps.
    struct Table {
        double scale;
        std::vector<TextFit::Fitted> names;
    };

    Table tableAt(double scale, std::size_t rows) {
        const double right = nameRight();
        std::vector<double> widths{right - 9};
        widths.resize(rows, right - 11);
        Table table{scale, {}};
        for (const PrintLine& entry : lines_) {
            table.names.push_back(
                TextFit::rows(entry.ProdusDenumire, 11 * scale, widths, measure("Fnt2")));
        }
        return table;
    }

    // How far the following line steps down for a name of `rows` rows: 1 to 5 rows lower the
    // next line by 0, 4, 8, 11 and 15 mm besides the step of 5 mm, at the table's scale.
    static double stepAfter(std::size_t rows, double scale) {
        return (5 + std::round(3.8 * static_cast<double>(rows - 1))) * scale;
    }

    // The lowest point of the lines' texts when the first row stands at 187.
    double bottomOf(const Table& table) const {
        double y = 187;
        double bottom = y;
        for (const TextFit::Fitted& name : table.names) {
            const double lowest = y - 3.8 * table.scale * static_cast<double>(name.rows.size() - 1);
            bottom = std::min(bottom, lowest - 11 * table.scale * kDescentPerPoint);
            y -= stepAfter(name.rows.size(), table.scale);
        }
        return bottom;
    }

    // The largest scale at which every line stands above the bottom of the table; a document
    // of more lines than even the smallest scale holds keeps one row of each name.
    Table fittedTable() {
        scaling(85);
        for (double scale = 1; scale >= 0.4; scale -= 0.02) {
            Table table = tableAt(scale, 5);
            if (bottomOf(table) >= linesBottom()) return table;
        }
        return tableAt(0.4, 1);
    }

    void lines() {
        mainColour();
        if (lines_.empty()) return;
        const Arrangement& a = arrangement_;
        const Table table = fittedTable();
        const double k = table.scale;
        double y = 187;
        double closing = y;
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            const PrintLine& entry = lines_[i];
            const TextFit::Fitted& name = table.names[i];
            scaling(85);
            for (std::size_t row = 0; row < name.rows.size(); ++row) {
                text(row == 0 ? 9 : 11, y - 3.8 * k * static_cast<double>(row), name.rows[row],
                     "Fnt2", name.size);
            }
            scaling(a.valueScaling);
            amount(6, y, std::to_string(entry.number) + ".", "Fnt2", 9 * k, kRight, columnAt(4));
            fit(a.unitX, y, entry.ProdusUM, "Fnt2", 11 * k, kCentred, columnAt(a.unitX));
            amount(a.quantityX, y, entry.cantitate, "Fnt2", 11 * k, kCentred,
                   columnAt(a.quantityX));
            amount(a.priceX, y, entry.pretUnitar, "Fnt2", 11 * k, kRight, columnAt(a.priceX));
            amount(a.valueX, y, entry.valoare, "Fnt2", 11 * k, kRight, columnAt(a.valueX));
            if (a.vatX != 0) {
                amount(a.vatX, y, entry.valoareTVA, "Fnt2", 11 * k, kRight, columnAt(a.vatX));
            }
            if (kind_ == InvoiceLayout::Kind::MultipleRates) {
                scaling(60);
                secondary();
                fit(194.5, y, entry.cotaTVA, "Fnt4", 8 * k, kLeft, {194.5, kPageRight});
                mainColour();
            }
            const double step = stepAfter(name.rows.size(), k);
            closing = y - (step - 5 * k) - 2 * k;
            y -= step;
        }
        // Above the extra account lines, which begin at 57 mm, and the rates.
        closing = std::max(closing, linesBottom() - 0.3);
        line(200, closing, 10, closing);
        line(200, closing, 25, 61);
    }

    void closing() {
        if (record_.Anulat) {
            scaling(100);
            pdf_.SetColorFill(kCancelled);
            text(140, 215, "ANULAT", "Fnt2", 120, kCentred, -60);
        }
        scaling(55);
        mainColour();
        fit(9, 35, record_.Observatii, "Fnt2", 9, kLeft, {9, nameRight()});
        scaling(95);
        text(7, 0.3, "Pagina 1 din 1", "Fnt4", 8);
        fit(207, 0.3, inputs_.footer, "Fnt4", 8, kRight, {40, 207});
    }

    classModulPDF& pdf_;
    const DocumentRecord& record_;
    const std::vector<PrintLine>& lines_;
    const std::vector<PrintRecords::RateTotal>& rates_;
    const LayoutInputs& inputs_;
    InvoiceLayout::Kind kind_;
    Arrangement arrangement_;
    std::int32_t secondary_;
    bool lei_;
    const std::string dots_ = kDots;
};

// The supplier's watermark, across the table from (155, 45) upwards at 45 degrees: as long as
// the frame lets it run, shrunk to a third of its size before it is cut.
void watermark(classModulPDF& pdf, const std::string& value) {
    pdf.SetColorFill(kBoxFill);
    pdf.SetTextHorizontalScaling(85);
    const TextFit::Fitted fitted = TextFit::row(
        value, 70, 250,
        [&pdf](const std::string& text, double size) { return pdf.Length(text, "Fnt2", size); },
        24);
    pdf.DrawText(155, 45, fitted.rows.front(), "Fnt2", fitted.size, kCentred, 45);
}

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
    watermark(pdf, inputs.settings.watermark);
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
