/*
 * Draws a report table as a PDF of one or more pages. TableLayout::draw opens the file through
 * PageWriter, sets the paper size and hands the table to a Drawing. The Drawing reads every summed
 * cell once in its constructor. draw() must then call fitColumns before paginate, because the page
 * breaks depend on the size and caption rows that fitColumns picks. Each page then gets the title,
 * heading and caption band, an optional brought-forward row, its data rows, the page and running
 * totals, and the footer.
 */
#include "core/output/layouts/TableLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "core/output/layouts/PageWriter.h"
#include "core/output/layouts/TextFit.h"
#include "core/output/pdf/classModulPDF.h"
#include "core/platform/LocalDate.h"
#include "core/text/Amount.h"
#include "core/text/AmountText.h"

namespace quorint {

namespace {

// At size 8 a row is 8 × 0.3528 × 1.5 ≈ 4.23 mm high, and a caption line is 8 × 0.3528 × 1.2 ≈
// 3.39 mm.
constexpr double kMillimetresPerPoint = 25.4 / 72;
constexpr double kMargin = 10;
// Inside a cell, on each side.
constexpr double kPadding = 0.9;
constexpr double kTitleSize = 12;
constexpr double kHeadingSize = 8;
constexpr double kFooterSize = 6.5;
// The table's size before any shrinking, and the smallest it shrinks to.
constexpr double kPortraitSize = 8;
constexpr double kLandscapeSize = 7.5;
constexpr double kFloorSize = 5;
// A stretching column keeps at least this much of the page.
constexpr double kStretchMinimum = 28;
constexpr std::size_t kHeaderRows = 4;

constexpr int kLeft = 0;
constexpr int kRight = 1;
constexpr int kCentred = 2;
constexpr int kStroke = 1;
constexpr int kFill = 4;

constexpr std::int32_t kBlack = 0;
constexpr std::int32_t kMuted = -140;
constexpr std::int32_t kRule = -190;
constexpr std::int32_t kHeaderFill = -232;

constexpr const char* kRegular = "Fnt2";
constexpr const char* kBold = "Fnt3";
constexpr const char* kItalic = "Fnt4";

// What a page holds: rows first to end - 1 of the table.
struct Page {
    std::size_t first = 0;
    std::size_t end = 0;
};

class Drawing {
  public:
    Drawing(classModulPDF& pdf, const TableLayout::Table& table, const LayoutInputs& inputs,
            const Clock& clock)
        : pdf_(pdf), table_(table), inputs_(inputs), clock_(clock) {
        // Page size in millimetres; it must match the paper size set in TableLayout::draw.
        width_ = table.landscape ? 297 : 210;
        height_ = table.landscape ? 210 : 297;
        values_.reserve(table.rows.size());
        for (const TableLayout::Row& row : table.rows) {
            // Each row gets one default Amount per column, so a row with fewer cells than columns
            // still indexes safely by column.
            std::vector<Amount>& values = values_.emplace_back(table.columns.size());
            for (std::size_t c = 0; c < table.columns.size() && c < row.cells.size(); ++c) {
                if (table.columns[c].summed) values[c] = AmountText::read(row.cells[c]);
            }
        }
    }

    void draw() {
        // fitColumns sets size_, widths_, captions_ and headerRows_. paginate reads rowHeight and
        // headerHeight from these, so the order matters.
        fitColumns();
        paginate();
        std::vector<Amount> carried(table_.columns.size());
        for (std::size_t p = 0; p < pages_.size(); ++p) {
            pdf_.BeginPage();
            double y = header(top());
            // carried already holds the sums of every earlier page, since it is updated at the end
            // of each page.
            if (totals() && p > 0) y = totalsRow(y, TableLayout::kBroughtForward, carried);
            std::vector<Amount> page(table_.columns.size());
            for (std::size_t r = pages_[p].first; r < pages_[p].end; ++r) {
                const TableLayout::Row& row = table_.rows[r];
                y = dataRow(y, row);
                // Bold rows are drawn but kept out of every page and running total.
                if (row.style == TableLayout::Style::Bold) continue;
                for (std::size_t c = 0; c < table_.columns.size(); ++c) page[c] += values_[r][c];
            }
            if (totals()) {
                for (std::size_t c = 0; c < carried.size(); ++c) carried[c] += page[c];
                const bool last = p + 1 == pages_.size();
                // A single page shows only the grand total, because its page total would repeat
                // it.
                if (pages_.size() > 1) y = totalsRow(y, TableLayout::kPageTotal, page);
                // The returned y is not needed, since only the footer follows and it sits at a
                // fixed height.
                totalsRow(y, last ? TableLayout::kGrandTotal : TableLayout::kCarried, carried);
            }
            footer(p);
            pdf_.EndPage();
        }
    }

  private:
    bool totals() const { return table_.pageTotals.has_value(); }
    double rowHeight() const { return size_ * kMillimetresPerPoint * 1.5; }
    double headerLine() const { return size_ * kMillimetresPerPoint * 1.2; }
    double headerHeight() const {
        return static_cast<double>(headerRows_) * headerLine() + 2 * kPadding;
    }

    TextFit::Measure measure(const char* font) const {
        return [this, font](const std::string& value, double size) {
            return pdf_.Length(value, font, size);
        };
    }
    double length(const std::string& text, const char* font, double size) const {
        return pdf_.Length(text, font, size);
    }

    // The width a column needs at `size`: its widest cell, and its caption over up to four
    // rows, broken at blanks.
    double needed(std::size_t c, double size) const {
        const TableLayout::Column& column = table_.columns[c];
        double widest = 0;
        double caption = length(column.header, kBold, size);
        double longestWord = 0;
        std::size_t start = 0;
        // The test uses <= so the last word, and an empty header, are measured too.
        while (start <= column.header.size()) {
            std::size_t blank = column.header.find(' ', start);
            if (blank == std::string::npos) blank = column.header.size();
            longestWord = std::max(longestWord,
                                   length(column.header.substr(start, blank - start), kBold, size));
            start = blank + 1;
        }
        // Half-reading the caption over the four rows it may wrap into keeps the width from
        // falling below a quarter of the whole caption. The longest word still fits on one row.
        widest = std::max(longestWord, caption / static_cast<double>(kHeaderRows));
        // A stretching column is sized by its caption only; its cells are cut to whatever width it
        // gets later.
        if (column.stretches) return widest + 2 * kPadding;
        // A sum carried over the pages never grows past the sum of every cell's size.
        Amount largest;
        for (std::size_t r = 0; r < table_.rows.size(); ++r) {
            const TableLayout::Row& row = table_.rows[r];
            if (c >= row.cells.size()) continue;
            const bool bold = row.style == TableLayout::Style::Bold;
            widest = std::max(widest, length(row.cells[c], bold ? kBold : kRegular, size));
            if (column.summed && !bold) {
                const Amount& value = values_[r][c];
                largest += value.isNegative() ? -value : value;
            }
        }
        if (totals() && column.summed) {
            widest = std::max(
                widest,
                length("-" + AmountText::format(largest, inputs_.valuePattern), kBold, size));
        }
        return widest + 2 * kPadding;
    }

    // The size and the column widths: the natural widths at the table's size, shrunk with the
    // size when they do not fit the page.
    void fitColumns() {
        const double available = width_ - 2 * kMargin;
        size_ = table_.landscape ? kLandscapeSize : kPortraitSize;
        const auto widthsAt = [this](double size) {
            std::vector<double> widths;
            for (std::size_t c = 0; c < table_.columns.size(); ++c) {
                widths.push_back(needed(c, size));
            }
            return widths;
        };
        const auto sum = [this](const std::vector<double>& widths) {
            double fixed = 0;
            for (std::size_t c = 0; c < widths.size(); ++c) {
                // During shrinking a stretching column counts as at least 28 mm, so the other
                // columns shrink enough to leave it usable room.
                fixed +=
                    table_.columns[c].stretches ? std::max(widths[c], kStretchMinimum) : widths[c];
            }
            return fixed;
        };
        widths_ = widthsAt(size_);
        // Each attempt rescales the size by the overflow ratio, with a 0.5% margin. For example,
        // 220 mm needed on a 190 mm portrait table gives 8 × 190/220 × 0.995 ≈ 6.87. The loop
        // repeats because padding and the stretch minimum do not shrink with the size. It stops
        // after four tries or at size 5, whichever comes first.
        for (int attempt = 0; attempt < 4 && sum(widths_) > available && size_ > kFloorSize;
             ++attempt) {
            size_ = std::max(kFloorSize, size_ * available / sum(widths_) * 0.995);
            widths_ = widthsAt(size_);
        }
        double fixed = 0;
        std::size_t stretching = 0;
        for (std::size_t c = 0; c < widths_.size(); ++c) {
            if (table_.columns[c].stretches) {
                ++stretching;
            } else {
                fixed += widths_[c];
            }
        }
        // What is left goes to the stretching columns, or, without any, to every column alike.
        const double left = available - fixed;
        if (stretching > 0) {
            for (std::size_t c = 0; c < widths_.size(); ++c) {
                if (table_.columns[c].stretches) {
                    // The stretching columns split what is left equally. If the fixed columns
                    // already overflow, the share is clamped to 0.
                    widths_[c] = std::max(left / static_cast<double>(stretching), 0.0);
                }
            }
        } else if (left < 0) {
            for (double& width : widths_) width *= available / fixed;
        }
        headerRows_ = 1;
        captions_.clear();
        for (std::size_t c = 0; c < widths_.size(); ++c) {
            // Captions are wrapped at the final size and widths, so they match what is drawn.
            std::vector<std::string> rows = TextFit::wrap(
                table_.columns[c].header, size_, {widths_[c] - 2 * kPadding}, measure(kBold));
            if (rows.size() > kHeaderRows) {
                rows.resize(kHeaderRows);
                // A caption needing more than four rows keeps four, and the last one ends in "…"
                // cut to the column.
                rows.back() = TextFit::cut(rows.back() + "…", size_, widths_[c] - 2 * kPadding,
                                           measure(kBold));
            }
            // The tallest caption sets the band height for every column and every page.
            headerRows_ = std::max(headerRows_, rows.size());
            captions_.push_back(std::move(rows));
        }
    }

    // Draws the title and the heading; where the table begins, under them.
    double top() {
        double y = height_ - kMargin;
        pdf_.SetColorFill(kBlack);
        const TextFit::Fitted title =
            TextFit::row(table_.title, kTitleSize, width_ - 2 * kMargin, measure(kBold));
        // The first baseline sits one title height below the margin.
        y -= kTitleSize * kMillimetresPerPoint;
        pdf_.DrawText(kMargin, y, title.rows.front(), kBold, title.size, kLeft);
        y -= 2;
        for (const std::string& line : table_.heading) {
            const TextFit::Fitted fitted =
                TextFit::row(line, kHeadingSize, width_ - 2 * kMargin, measure(kRegular));
            y -= kHeadingSize * kMillimetresPerPoint * 1.35;
            pdf_.DrawText(kMargin, y, fitted.rows.front(), kRegular, fitted.size, kLeft);
        }
        return y - 2.5;
    }

    // Where every page's table begins.
    double headingEnd() const {
        // This repeats the vertical steps of top() without drawing, so paginate can size pages
        // beforehand. The two must change together.
        return height_ - kMargin - kTitleSize * kMillimetresPerPoint - 2 -
               static_cast<double>(table_.heading.size()) * kHeadingSize * kMillimetresPerPoint *
                   1.35 -
               2.5;
    }
    double bottom() const { return kMargin + 6; }

    void paginate() {
        const double room = headingEnd() - headerHeight() - bottom();
        const auto fits = [&](bool first) {
            // In portrait with three heading lines and one caption row at size 8, room is about
            // 245.65 mm, giving floor(245.65 / 4.233) = 58 rows.
            double rows = std::floor(room / rowHeight());
            // The reserved rows are the page total and the running total, plus the brought-forward
            // row after the first page. In the example above this leaves 56 rows on the first page
            // and 55 on later ones.
            if (totals()) rows -= first ? 2 : 3;
            // At least one row per page, so the loop always advances even when the room is too
            // small.
            return static_cast<std::size_t>(std::max(rows, 1.0));
        };
        std::size_t start = 0;
        // A do-while loop, so an empty table still produces one page with its heading, totals and
        // footer.
        do {
            const std::size_t count = fits(pages_.empty());
            const std::size_t end = std::min(table_.rows.size(), start + count);
            pages_.push_back({start, end});
            start = end;
        } while (start < table_.rows.size());
    }

    double columnLeft(std::size_t c) const {
        double x = kMargin;
        for (std::size_t i = 0; i < c; ++i) x += widths_[i];
        return x;
    }

    void rule(double x1, double y1, double x2, double y2) {
        pdf_.MoveTo(x1, y1);
        pdf_.LineTo(x2, y2, kStroke);
    }

    double header(double y) {
        const double height = headerHeight();
        const double right = width_ - kMargin;
        pdf_.SetColorFill(kHeaderFill);
        // The same rectangle is filled grey first and then outlined, so the border stays on top.
        pdf_.Rectangle(kMargin, y - height, right - kMargin, height, kFill);
        pdf_.SetColorStroke(kBlack);
        pdf_.SetLineWidth(0.2);
        pdf_.Rectangle(kMargin, y - height, right - kMargin, height, kStroke);
        pdf_.SetColorFill(kBlack);
        for (std::size_t c = 0; c < widths_.size(); ++c) {
            const double left = columnLeft(c);
            if (c > 0) rule(left, y, left, y - height);
            const std::vector<std::string>& rows = captions_[c];
            // The caption sits at the foot of its cell, over the rows it wraps into.
            double baseline = y - height + kPadding + size_ * kMillimetresPerPoint * 0.25 +
                              static_cast<double>(rows.size() - 1) * headerLine();
            for (const std::string& row : rows) {
                pdf_.DrawText(left + widths_[c] / 2, baseline, row, kBold, size_, kCentred);
                baseline -= headerLine();
            }
        }
        return y - height;
    }

    void cell(double y, std::size_t c, const std::string& text, const char* font) {
        // Empty cells draw nothing, which also leaves the fill colour untouched.
        if (text.empty()) return;
        const TableLayout::Column& column = table_.columns[c];
        const double left = columnLeft(c) + kPadding;
        const double room = widths_[c] - 2 * kPadding;
        // The baseline sits 32% of the row height above the row's bottom.
        const double baseline = y - rowHeight() + rowHeight() * 0.32;
        const bool amount = column.align == TableLayout::Align::Right;
        // Right-aligned columns hold amounts and go through TextFit::number. Other texts use
        // TextFit::row.
        const TextFit::Fitted fitted =
            amount ? TextFit::number(text, size_, room, measure(font))
                   : TextFit::row(text, size_, room, measure(font), size_ * 0.85);
        switch (column.align) {
            case TableLayout::Align::Left:
                pdf_.DrawText(left, baseline, fitted.rows.front(), font, fitted.size, kLeft);
                break;
            case TableLayout::Align::Right:
                pdf_.DrawText(left + room, baseline, fitted.rows.front(), font, fitted.size,
                              kRight);
                break;
            case TableLayout::Align::Centre:
                pdf_.DrawText(left + room / 2, baseline, fitted.rows.front(), font, fitted.size,
                              kCentred);
                break;
        }
    }

    void separators(double y) {
        pdf_.SetColorStroke(kRule);
        pdf_.SetLineWidth(0.1);
        for (std::size_t c = 1; c < widths_.size(); ++c) {
            const double left = columnLeft(c);
            rule(left, y, left, y - rowHeight());
        }
        // Each row draws its own bottom and side borders. The top line comes from the row above,
        // or from the caption band.
        rule(kMargin, y - rowHeight(), width_ - kMargin, y - rowHeight());
        rule(kMargin, y, kMargin, y - rowHeight());
        rule(width_ - kMargin, y, width_ - kMargin, y - rowHeight());
    }

    double dataRow(double y, const TableLayout::Row& row) {
        // An empty row is a gap between the parts of a report.
        if (std::all_of(row.cells.begin(), row.cells.end(),
                        [](const std::string& cell) { return cell.empty(); })) {
            return y - rowHeight();
        }
        separators(y);
        const bool bold = row.style == TableLayout::Style::Bold;
        pdf_.SetColorFill(row.style == TableLayout::Style::Muted ? kMuted : kBlack);
        for (std::size_t c = 0; c < widths_.size() && c < row.cells.size(); ++c) {
            cell(y, c, row.cells[c], bold ? kBold : kRegular);
        }
        // The fill goes back to black so a grey row does not tint the totals or the footer.
        pdf_.SetColorFill(kBlack);
        return y - rowHeight();
    }

    double totalsRow(double y, const char* caption, const std::vector<Amount>& sums) {
        separators(y);
        pdf_.SetColorStroke(kBlack);
        pdf_.SetLineWidth(0.2);
        // A thicker black rule separates a totals row from the rows above it.
        rule(kMargin, y, width_ - kMargin, y);
        pdf_.SetColorFill(kBlack);
        // The caption goes in the column named by pageTotals. The sums are written only in summed
        // columns.
        cell(y, *table_.pageTotals, caption, kBold);
        for (std::size_t c = 0; c < table_.columns.size(); ++c) {
            if (!table_.columns[c].summed) continue;
            cell(y, c, AmountText::format(sums[c], inputs_.valuePattern), kBold);
        }
        return y - rowHeight();
    }

    void footer(std::size_t page) {
        pdf_.SetColorFill(kBlack);
        const double y = kMargin;
        const std::string number =
            "Pagina " + std::to_string(page + 1) + " din " + std::to_string(pages_.size());
        pdf_.DrawText(width_ - kMargin, y, number, kRegular, kFooterSize, kRight);
        const std::string printed = "Tiparit la " + LocalDate::text(LocalDate::today(clock_));
        const double printedWidth = length(printed, kRegular, kFooterSize);
        pdf_.DrawText(width_ / 2, y, printed, kRegular, kFooterSize, kCentred);
        // The credit runs from the left margin to 3 mm before the centred date. For example, 210
        // mm wide with a 30 mm date gives 105 − 15 − 10 − 3 = 77 mm.
        const double creditRoom = width_ / 2 - printedWidth / 2 - kMargin - 3;
        const TextFit::Fitted credit =
            TextFit::row(inputs_.footer, kFooterSize, creditRoom, measure(kItalic));
        pdf_.DrawText(kMargin, y, credit.rows.front(), kItalic, credit.size, kLeft);
    }

    classModulPDF& pdf_;
    const TableLayout::Table& table_;
    const LayoutInputs& inputs_;
    const Clock& clock_;
    double width_;
    double height_;
    double size_ = kPortraitSize;
    // The value of each summed cell, by row and column, read once: the columns are measured
    // at several sizes before the pages are drawn. Any other cell holds 0.
    std::vector<std::vector<Amount>> values_;
    std::vector<double> widths_;
    std::vector<std::vector<std::string>> captions_;
    std::size_t headerRows_ = 1;
    std::vector<Page> pages_;
};

}  // namespace

void TableLayout::draw(const Table& table, const LayoutInputs& inputs,
                       const std::filesystem::path& file, const Clock& clock) {
    classModulPDF pdf(file.parent_path(), clock);
    // A report carries no pictures: the opening declares none.
    LayoutInputs opening = inputs;
    opening.logo.clear();
    opening.stamp.clear();
    PageWriter::open(pdf, opening, file);
    pdf.PaperWidth(table.landscape ? 297 : 210);
    pdf.PaperHeight(table.landscape ? 210 : 297);
    // The Drawing gets the unmodified inputs, whose footer and valuePattern it uses.
    Drawing(pdf, table, inputs, clock).draw();
    pdf.ClosePDFFile();
}

}  // namespace quorint
