/*
 * Draws a 120-row journal table to a PDF through TableLayout::draw and checks the result by
 * reading the PDF back. The extracted text is split into pages at form feeds, and each page's
 * sums, carried totals, page numbering, page size, font embedding and the shrinking of an
 * over-wide table are compared with what the rows imply. numbered builds the table each test
 * starts from, and pagesOf and amountAfter turn the extracted text into pages and captioned
 * amounts. The fixture's draw writes every table to the same file in its temporary folder with a
 * fixed clock, so a later draw replaces the earlier file.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "../pdf/PdfChecker.h"
#include "FixedClock.h"
#include "PageImage.h"
#include "PdfText.h"
#include "TempDir.h"
#include "core/output/layouts/TableLayout.h"
#include "core/text/Amount.h"
#include "core/text/AmountText.h"

namespace quorint::test {
namespace {

namespace fs = std::filesystem;

// 120 rows R1 … R120 whose amount is their number, so each page's figures are known.
TableLayout::Table numbered(bool landscape) {
    TableLayout::Table table;
    table.title = "JURNAL DE PROBA";
    table.heading = {"Firma: Firma Test SRL   CUI: RO1", "Perioada: 01.11.2026 - 30.11.2026"};
    table.landscape = landscape;
    table.columns = {{.header = "Document"},
                     {.header = "Client", .stretches = true},
                     {.header = "Total (lei)", .align = TableLayout::Align::Right, .summed = true},
                     {.header = "Stare", .align = TableLayout::Align::Centre}};
    // Row i carries the amount i.00, so the amounts on any page add up to the sum of the row
    // numbers shown there, and all 120 add up to 120 × 121 / 2 = 7260.
    for (int i = 1; i <= 120; ++i) {
        // Row 7 gets the Muted style and a status text, but its amount still counts, since the
        // totals test adds every row number it finds, 7 included.
        table.rows.push_back({{"R" + std::to_string(i), "Client " + std::to_string(i),
                               std::to_string(i) + ".00", i == 7 ? "anulata" : ""},
                              i == 7 ? TableLayout::Style::Muted : TableLayout::Style::Data});
    }
    // Turns on the per-page totals that the first test reads; the wide-table test resets it to
    // have none.
    table.pageTotals = 1;
    return table;
}

std::vector<std::string> pagesOf(const std::string& text) {
    std::vector<std::string> pages;
    std::string page;
    for (const char c : text) {
        // Each form feed closes the page gathered so far.
        if (c == '\f') {
            pages.push_back(page);
            page.clear();
        } else {
            page += c;
        }
    }
    // A piece after the last form feed is kept only if it holds something other than spaces and
    // newlines, so text ending in a form feed yields no extra empty page.
    if (!page.empty() && page.find_first_not_of(" \n") != std::string::npos) pages.push_back(page);
    return pages;
}

// The amount at the end of the line that holds `caption`; empty when no line holds it.
std::optional<Amount> amountAfter(const std::string& page, const std::string& caption) {
    std::istringstream lines(page);
    std::string line;
    // Only the first line holding the caption is read, and only its last blank-separated word is
    // parsed as the amount.
    while (std::getline(lines, line)) {
        if (line.find(caption) == std::string::npos) continue;
        std::istringstream words(line);
        std::string word;
        std::string last;
        while (words >> word) last = word;
        return AmountText::read(last);
    }
    return std::nullopt;
}

class TableLayoutTest : public ::testing::Test {
  protected:
    // Every call writes the same table.pdf, so each draw replaces the previous one; the footer,
    // title and 0.00 value pattern are the same for every test.
    fs::path draw(const TableLayout::Table& table) {
        const fs::path file = dir.path() / "table.pdf";
        LayoutInputs inputs;
        inputs.footer = "Quorint - program de facturare";
        inputs.title = table.title;
        inputs.valuePattern = "0.00";
        TableLayout::draw(table, inputs, file, clock);
        return file;
    }

    TempDir dir;
    // A fixed clock keeps anything the layout dates the same on every run.
    FixedClock clock{2026, 12, 10, 9, 0, 0};
};

// Every page ends with its own sum and the sum so far; every page after the first begins with
// what the pages before carried. The last sum is the grand total.
TEST_F(TableLayoutTest, EachPageCarriesItsTotalsToTheNext) {
    const fs::path file = draw(numbered(true));
    const std::vector<std::string> pages = pagesOf(PdfText::of(file));
    // More than two pages are needed so that at least one page both receives and passes on a
    // carried total.
    ASSERT_GT(pages.size(), 2u);
    int carried = 0;
    std::size_t rows = 0;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        const std::string& page = pages[p];
        int sum = 0;
        std::istringstream lines(page);
        std::string line;
        while (std::getline(lines, line)) {
            std::istringstream words(line);
            std::string first;
            words >> first;
            // A data row is recognised by a first word of R followed by a digit, such as R37,
            // which heading and header lines never start with; since row i's amount is i, adding
            // the number after R gives the page's own sum.
            if (first.size() > 1 && first[0] == 'R' && std::isdigit(first[1])) {
                sum += std::stoi(first.substr(1));
                ++rows;
            }
        }
        EXPECT_NE(
            page.find("Pagina " + std::to_string(p + 1) + " din " + std::to_string(pages.size())),
            std::string::npos);
        EXPECT_NE(page.find("JURNAL DE PROBA"), std::string::npos);
        // The first page has nothing brought forward, so that caption must be absent there.
        if (p > 0) {
            EXPECT_EQ(amountAfter(page, TableLayout::kBroughtForward), Amount(carried));
        } else {
            EXPECT_EQ(page.find(TableLayout::kBroughtForward), std::string::npos);
        }
        // carried is advanced before the closing checks, so the last line of page p must show the
        // sum through page p, not through p − 1.
        carried += sum;
        EXPECT_EQ(amountAfter(page, TableLayout::kPageTotal), Amount(sum));
        const bool last = p + 1 == pages.size();
        EXPECT_EQ(amountAfter(page, last ? TableLayout::kGrandTotal : TableLayout::kCarried),
                  Amount(carried));
    }
    // Every row appears exactly once across the pages, and the final running sum is 1 + 2 + … +
    // 120 = 7260.
    EXPECT_EQ(rows, 120u);
    EXPECT_EQ(carried, 7260);
}

TEST_F(TableLayoutTest, LandscapeOrPortraitA4WithEmbeddedFontsAndNothingNearTheEdges) {
    // Both orientations are drawn into the same file in turn; A4 is 595.276 × 841.89 points,
    // swapped for landscape.
    for (const bool landscape : {true, false}) {
        SCOPED_TRACE(landscape ? "landscape" : "portrait");
        const fs::path file = draw(numbered(landscape));
        const PdfChecker pdf(file);
        int status = 0;
        const std::string check = pdf.qpdfCheck(status);
        EXPECT_EQ(status, 0) << check;
        EXPECT_EQ(check.find("WARNING"), std::string::npos) << check;
        EXPECT_EQ(pdf.pdfinfo("Page size"),
                  landscape ? "841.89 x 595.276 pts (A4)" : "595.276 x 841.89 pts (A4)");
        // /FontFile2 in the raw bytes shows that a TrueType font program is embedded.
        EXPECT_NE(pdf.bytes().find("/FontFile2"), std::string::npos);
        EXPECT_EQ(pdf.pdfinfo("Title"), "JURNAL DE PROBA");
        EXPECT_EQ(PageImage::render(file, 100, dir.path()).markedNearEdges(5, 100), 0u);
    }
}

// A table wider than the page shrinks; a long name is cut, an amount is never cut.
TEST_F(TableLayoutTest, AWideTableShrinksAndCutsOnlyTheStretchingColumn) {
    TableLayout::Table table = numbered(true);
    table.pageTotals.reset();
    // Fourteen extra right-aligned columns of 12-character amounts make even the landscape table
    // wider than the page.
    for (int extra = 0; extra < 14; ++extra) {
        table.columns.push_back({.header = "Baza cota " + std::to_string(extra) + "%",
                                 .align = TableLayout::Align::Right});
        for (auto& row : table.rows) row.cells.push_back("123456789.12");
    }
    table.rows.front().cells[1] =
        "Societatea Comerciala cu un Nume Foarte Lung si Inca Unul Dupa El SRL Bucuresti";
    // An amount longer than any other in the summed column, which must still print whole.
    table.rows.front().cells[2] = "98765432101.99";
    const fs::path file = draw(table);
    const std::string text = PdfText::of(file);
    EXPECT_NE(text.find("98765432101.99"), std::string::npos);
    // The client column is the one that stretches, so the long name is cut: its start stays, its
    // end is gone and an ellipsis marks the cut.
    EXPECT_EQ(text.find("Bucuresti"), std::string::npos);
    EXPECT_NE(text.find("Societatea"), std::string::npos);
    EXPECT_NE(text.find("\u2026"), std::string::npos);
    EXPECT_EQ(PageImage::render(file, 100, dir.path()).markedNearEdges(5, 100), 0u);
}

}  // namespace
}  // namespace quorint::test
