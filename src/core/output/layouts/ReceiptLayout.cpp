#include "core/output/layouts/ReceiptLayout.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/documents/words/mdlCifreInText.h"
#include "core/output/layouts/PageWriter.h"
#include "core/output/layouts/PrintableArea.h"
#include "core/output/layouts/TextFit.h"
#include "core/output/pdf/classModulPDF.h"
#include "core/text/AmountText.h"

namespace quorint {

namespace {

constexpr int kLeft = 0;
constexpr int kRight = 1;
constexpr int kCentred = 2;
constexpr int kStroke = 1;

constexpr std::int32_t rgb(int red, int green, int blue) {
    return red + 256 * green + 65536 * blue;
}
constexpr std::int32_t kBlack = 0;
constexpr std::int32_t kWatermark = rgb(235, 235, 235);
constexpr std::int32_t kCancelled = rgb(100, 100, 100);
constexpr double kCopyOffset = 99;
constexpr const char* kDots = "...............................";

// Where the texts of a copy end: the supplier's rows before the title box, the name before the
// logo, every other row before the copy's frame.
constexpr double kSupplierRight = 97;
constexpr double kNameRight = 148;
constexpr double kFrameRight = 207.7;
constexpr double kTitleBoxRight = 168;
// The rows under the amount: the amount in up to two rows, the invoices paid, and in another
// currency the rate on the last; the lower two end before "Casier,".
constexpr std::array<double, 6> kBodyRows{221.5, 217.6, 213.7, 209.8, 205.9, 202};
constexpr double kBesideCashier = 178;

struct Colours {
    std::int32_t main;
    std::int32_t secondary;
};

// "3 Culori ": blue, red and green copies.
constexpr std::array<Colours, 3> kThreeColours{{{rgb(28, 0, 213), rgb(125, 109, 230)},
                                                {rgb(235, 41, 41), rgb(216, 129, 129)},
                                                {rgb(50, 168, 0), rgb(144, 208, 118)}}};

// Every text that comes from the receipt or the settings is fitted to the stretch of its row
// that is its own (TextFit), so that no text runs over a line, another text or the page.
class Drawing {
  public:
    Drawing(classModulPDF& pdf, const ReceiptRecord& record, const LayoutInputs& inputs, bool logo,
            bool stamp)
        : pdf_(pdf), record_(record), inputs_(inputs), logo_(logo), stamp_(stamp) {
        value_ = AmountText::format(record.ValoareIncasare, "0.00");
        lei_ = AmountText::format(record.TotalValoare_Ron, "0.00");
    }

    void formObject() {
        pdf_.StartObject("Item1", 7);
        PrintableArea::enter(pdf_);
        pdf_.SetColorFill(kWatermark);
        pdf_.SetTextHorizontalScaling(95);
        // From (104 - half its length, y) upwards at 15 degrees, within the copy's frame.
        const TextFit::Fitted watermark =
            TextFit::row(inputs_.settings.watermark, 45, 190, measure("Fnt2"), 18);
        for (const double y : {219.0, 120.0, 21.0}) {
            pdf_.DrawText(104, y, watermark.rows.front(), "Fnt2", watermark.size, kCentred, 15);
        }
        pdf_.SetTextHorizontalScaling(95);
        const TextFit::Fitted credit = TextFit::row(inputs_.footer, 8, 197, measure("Fnt4"));
        for (int copy = 0; copy < 3; ++copy) {
            pdf_.SetColorFill(colours(copy).main);
            pdf_.DrawText(207, 198 - kCopyOffset * copy, credit.rows.front(), "Fnt4", credit.size,
                          kRight);
        }
        if (record_.Anulat) {
            pdf_.SetColorFill(kCancelled);
            pdf_.SetTextHorizontalScaling(120);
            for (const double y : {251.0, 152.0, 53.0}) {
                pdf_.DrawText(104, y, "ANULAT", "Fnt2", 70, kCentred, -15);
            }
        }
        pdf_.RestoreState();
        pdf_.EndObject();
    }

    void page() {
        pdf_.BeginPage();
        PrintableArea::enter(pdf_);
        pdf_.SetDash(3, 3);
        pdf_.SetLineWidth(0.01);
        line(208.7, 196.5, 1, 196.5);
        pdf_.SetDash(0, 0);
        pdf_.SetDash(3, 3);
        line(208.7, 97.5, 1, 97.5);
        pdf_.SetDash(0, 0);
        for (int copy = 0; copy < 3; ++copy) drawCopy(copy);
        pdf_.RestoreState();
        pdf_.EndPage();
    }

  private:
    Colours colours(int copy) const {
        if (inputs_.settings.receiptsBlack) return {kBlack, kBlack};
        return kThreeColours[static_cast<std::size_t>(copy)];
    }

    TextFit::Measure measure(const char* font) const {
        return [this, font](const std::string& value, double size) {
            return pdf_.Length(value, font, size);
        };
    }

    void line(double x1, double y1, double x2, double y2) {
        pdf_.MoveTo(x1, y1);
        pdf_.LineTo(x2, y2, kStroke);
    }

    void style(double scaling, std::int32_t colour) {
        pdf_.SetTextHorizontalScaling(scaling);
        pdf_.SetColorFill(colour);
    }

    // One row of the copy from x to `right`: shrunk, then cut.
    void text(double x, double y, const std::string& value, const char* font, double size,
              double scaling, std::int32_t colour, double right = kFrameRight) {
        style(scaling, colour);
        const TextFit::Fitted fitted = TextFit::row(value, size, right - x, measure(font));
        pdf_.DrawText(x, y - offset_, fitted.rows.front(), font, fitted.size, kLeft, 0);
    }

    // The rows of a text, at x, from the first y given on, each ending at its right end; the
    // number of rows drawn.
    std::size_t rows(double x, const std::vector<double>& ys, const std::vector<double>& rights,
                     const std::string& value, const char* font, double size) {
        std::vector<double> widths;
        for (const double right : rights) widths.push_back(right - x);
        const TextFit::Fitted fitted = TextFit::rows(value, size, widths, measure(font));
        for (std::size_t row = 0; row < fitted.rows.size(); ++row) {
            pdf_.DrawText(x, ys[row] - offset_, fitted.rows[row], font, fitted.size, kLeft, 0);
        }
        return fitted.rows.size();
    }

    // The client's rows and the amount's first row pass beside the stamp, which would hide
    // their ends.
    double besideStamp() const { return stamp_ ? 173 : kFrameRight; }

    std::string amountLine() const {
        if (record_.Moneda == "Lei") {
            return "Suma de: " + value_ + " Lei, adica " + mdlCifreInText::SumaInLei(value_);
        }
        return "Suma de: " + value_ + " " + record_.Moneda + " (" + lei_ + " Lei), adica " +
               mdlCifreInText::SumaInValuta(value_, record_.Moneda) + " (" +
               mdlCifreInText::SumaInLei(lei_) + ")";
    }

    void supplier(const Colours& c) {
        style(80, c.secondary);
        const bool twoRows = rows(5, {279, 275}, {kSupplierRight, kSupplierRight},
                                  record_.FurnizorSediu, "Fnt4", 9) >= 2;
        const double shift = twoRows ? 4 : 0;
        const auto row = [&](double y, const std::string& value) {
            text(5, y - shift, value, "Fnt4", 9, 80, c.secondary, kSupplierRight);
        };
        // A receipt keeps the supplier's bare values, which need their captions.
        row(275, "Judet: " + record_.FurnizorJudet);
        row(271, "Cod fiscal: " + record_.FurnizorCodFiscal);
        row(267, "Nr.reg.com.: " + record_.FurnizorNrRegCom);
        row(265, kDots);
        row(261, record_.FurnizorTelefon);
        row(257, record_.FurnizorEmail);
        row(253, record_.FurnizorWeb);
        row(251, kDots);
        row(247, record_.FurnizorPunctLucru);
    }

    // The amount, the invoices paid and the rate share the rows under the client: the amount
    // takes one or two, the rate the last, the invoices paid what is left.
    void body(const Colours& c) {
        const bool lei = record_.Moneda == "Lei";
        const auto rightOf = [this](double y) {
            return y < 208 ? kBesideCashier : y > 220 ? besideStamp() : kFrameRight;
        };
        const std::size_t last = lei ? kBodyRows.size() : kBodyRows.size() - 1;
        style(lei ? 85 : 65, c.main);
        const std::size_t amountRows =
            rows(8, {kBodyRows[0], kBodyRows[1]}, {rightOf(kBodyRows[0]), rightOf(kBodyRows[1])},
                 amountLine(), "Fnt4", 11);
        std::vector<double> ys;
        std::vector<double> rights;
        for (std::size_t row = amountRows; row < last; ++row) {
            ys.push_back(kBodyRows[row]);
            rights.push_back(rightOf(kBodyRows[row]));
        }
        style(85, c.main);
        rows(8, ys, rights, record_.paid, "Fnt4", 10);
        if (!lei) {
            text(8, kBodyRows.back(), "Curs " + record_.Moneda + ": " + record_.CursValutar.text(),
                 "Fnt4", 10, 85, c.main, kBesideCashier);
        }
    }

    void drawCopy(int copy) {
        offset_ = kCopyOffset * copy;
        const Colours c = colours(copy);
        if (logo_) pdf_.DrawImg("logo_furnizor", 149.75, 288 - offset_, 56, 21);
        if (stamp_) pdf_.DrawImg("stampila_furnizor", 175, 247 - offset_, 25.2, 25.2);
        pdf_.SetColorStroke(c.main);
        pdf_.SetLineWidth(0.01);
        pdf_.Rectangle(1, 201 - offset_, 207.7, 90, kStroke, 1);
        pdf_.Rectangle(99, 253.5 - offset_, 70, 9, kStroke, 1);
        // The title keeps the scaling the previous copy left: the first copy's is still 100.
        pdf_.SetColorFill(c.main);
        if (copy == 0) pdf_.SetTextHorizontalScaling(100);
        pdf_.DrawText(104, 264 - offset_, "CHITANTA", "Fnt5", 16, kLeft, 0);
        style(80, c.main);
        const TextFit::Fitted number = TextFit::rowKeepingEnd(
            "Seria:   ", record_.SerieChitanta, "   Nr: " + record_.NumarDocument, 9,
            kTitleBoxRight - 102, measure("Fnt4"));
        pdf_.DrawText(102, 259 - offset_, number.rows.front(), "Fnt4", number.size, kLeft, 0);
        text(102, 255, "Data:   " + record_.DataIncasare, "Fnt4", 9, 80, c.main, kTitleBoxRight);
        text(5, 287, "(Furnizor:)", "Fnt3", 8, 80, c.secondary);
        text(5, 283, record_.FurnizorNume, "Fnt5", 10, 80, c.main, kNameRight);
        supplier(c);
        text(8, 238.5, "Am primit de la: " + record_.ClientNume, "Fnt4", 11, 85, c.main,
             besideStamp());
        text(8, 234.5, "Cod fiscal/CNP: " + record_.ClientCodFiscal, "Fnt4", 9, 85, c.main,
             besideStamp());
        text(8, 230.5, "Nr.reg.com./C.I.: " + record_.ClientNrRegCom, "Fnt4", 9, 85, c.main,
             besideStamp());
        text(8, 226.5, "Adresa: " + record_.ClientSediu + " , Judet: " + record_.ClientJudet,
             "Fnt4", 9, 85, c.main, besideStamp());
        body(c);
        text(180, 203, "Casier,", "Fnt4", 8, 85, c.secondary);
    }

    classModulPDF& pdf_;
    const ReceiptRecord& record_;
    const LayoutInputs& inputs_;
    bool logo_;
    bool stamp_;
    std::string value_;
    std::string lei_;
    double offset_ = 0;
};

}  // namespace

void ReceiptLayout::draw(const ReceiptRecord& record, const LayoutInputs& inputs,
                         const std::filesystem::path& file, const Clock& clock) {
    classModulPDF pdf(file.parent_path(), clock);
    const PageWriter::Pictures pictures = PageWriter::open(pdf, inputs, file);
    Drawing drawing(pdf, record, inputs, pictures.logo, pictures.stamp);
    drawing.formObject();
    drawing.page();
    pdf.ClosePDFFile();
}

}  // namespace quorint
