#include "core/output/layouts/ReceiptLayout.h"

#include <array>
#include <cstdint>
#include <string>

#include "core/documents/words/mdlCifreInText.h"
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

constexpr std::int32_t rgb(int red, int green, int blue) {
    return red + 256 * green + 65536 * blue;
}
constexpr std::int32_t kBlack = 0;
constexpr std::int32_t kWatermark = rgb(235, 235, 235);
constexpr std::int32_t kCancelled = rgb(100, 100, 100);
constexpr double kCopyOffset = 99;
constexpr const char* kDots = "...............................";

struct Colours {
    std::int32_t main;
    std::int32_t secondary;
};

// "3 Culori ": blue, red and green copies.
constexpr std::array<Colours, 3> kThreeColours{{{rgb(28, 0, 213), rgb(125, 109, 230)},
                                                {rgb(235, 41, 41), rgb(216, 129, 129)},
                                                {rgb(50, 168, 0), rgb(144, 208, 118)}}};

class Drawing {
  public:
    Drawing(classModulPDF& pdf, const ReceiptRecord& record, const LayoutInputs& inputs, bool logo,
            bool stamp)
        : pdf_(pdf), record_(record), inputs_(inputs), logo_(logo), stamp_(stamp) {
        value_ = AmountText::format(AmountText::read(record.ValoareIncasare), "0.00");
        lei_ = AmountText::format(AmountText::read(record.TotalValoare_Ron), "0.00");
    }

    void formObject() {
        pdf_.StartObject("Item1", 7);
        PrintableArea::enter(pdf_);
        pdf_.SetColorFill(kWatermark);
        pdf_.SetTextHorizontalScaling(95);
        for (const double y : {219.0, 120.0, 21.0}) {
            pdf_.DrawText(104, y, inputs_.settings.watermark, "Fnt2", 45, kCentred, 15);
        }
        pdf_.SetTextHorizontalScaling(95);
        for (int copy = 0; copy < 3; ++copy) {
            pdf_.SetColorFill(colours(copy).main);
            pdf_.DrawText(207, 198 - kCopyOffset * copy, inputs_.footer, "Fnt4", 8, kRight);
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

    void line(double x1, double y1, double x2, double y2) {
        pdf_.MoveTo(x1, y1);
        pdf_.LineTo(x2, y2, kStroke);
    }

    void text(double x, double y, const std::string& value, const char* font, double size,
              double scaling, std::int32_t colour) {
        pdf_.SetTextHorizontalScaling(scaling);
        pdf_.SetColorFill(colour);
        pdf_.DrawText(x, y - offset_, value, font, size, kLeft, 0);
    }

    std::string amountLine() const {
        if (record_.Moneda == "Lei") {
            return "Suma de: " + value_ + " Lei, adica " + mdlCifreInText::SumaInLei(value_);
        }
        return "Suma de: " + value_ + " " + record_.Moneda + " (" + lei_ + " Lei), adica " +
               mdlCifreInText::SumaInValuta(value_, record_.Moneda) + " (" +
               mdlCifreInText::SumaInLei(lei_) + ")";
    }

    void supplier(const Colours& c) {
        const bool twoRows = record_.furnizorSediuRows >= 2;
        const double shift = twoRows ? 4 : 0;
        const auto row = [&](double y, const std::string& value, double x = 5) {
            text(x, y - shift, value, "Fnt4", 9, 80, c.secondary);
        };
        text(5, 279, record_.FurnizorSediu.empty() ? std::string() : record_.FurnizorSediu[0],
             "Fnt4", 9, 80, c.secondary);
        if (twoRows && record_.FurnizorSediu.size() > 1) {
            text(8, 275, record_.FurnizorSediu[1], "Fnt4", 9, 80, c.secondary);
        }
        row(275, record_.FurnizorJudet);
        row(271, record_.FurnizorCodFiscal);
        row(267, record_.FurnizorNrRegCom);
        row(265, kDots);
        row(261, record_.FurnizorTelefon);
        row(257, record_.FurnizorEmail);
        row(253, record_.FurnizorWeb);
        row(251, kDots);
        row(247, record_.FurnizorPunctLucru);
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
        text(102, 259, "Seria:   " + record_.SerieChitanta + "   Nr: " + record_.NumarDocument,
             "Fnt4", 9, 80, c.main);
        text(102, 255, "Data:   " + record_.DataIncasare, "Fnt4", 9, 80, c.main);
        text(5, 287, "(Furnizor:)", "Fnt3", 8, 80, c.secondary);
        text(5, 283, record_.FurnizorNume, "Fnt5", 10, 80, c.main);
        supplier(c);
        text(8, 238.5, "Am primit de la: " + record_.ClientNume, "Fnt4", 11, 85, c.main);
        text(8, 234.5, "Cod fiscal/CNP: " + record_.ClientCodFiscal, "Fnt4", 9, 85, c.main);
        text(8, 230.5, "Nr.reg.com./C.I.: " + record_.ClientNrRegCom, "Fnt4", 9, 85, c.main);
        text(8, 226.5, "Adresa: " + record_.ClientSediu + " , Judet: " + record_.ClientJudet,
             "Fnt4", 9, 85, c.main);
        const bool lei = record_.Moneda == "Lei";
        text(8, 221.5, amountLine(), "Fnt4", 11, lei ? 85 : 65, c.main);
        if (!lei) {
            text(8, 203, "Curs " + record_.Moneda + ": " + record_.CursValutar, "Fnt4", 10, 85,
                 c.main);
        }
        constexpr std::array<double, 5> kPaidY{217.5, 213.5, 209.5, 205.5, 201.5};
        for (std::size_t i = 0; i < record_.paidRows.size() && i < kPaidY.size(); ++i) {
            text(8, kPaidY[i], record_.paidRows[i], "Fnt4", 10, 85, c.main);
        }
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
