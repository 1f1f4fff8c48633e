/*
 * Writes PDFs through classModulPDF in a temporary directory with a fixed clock, then checks them
 * with PdfChecker's external tools and by reading objects directly. write() runs each test's Steps
 * between InitPDFFile and ClosePDFFile, with LegacyFonts on or off. So a test only loads fonts,
 * measures and draws. The tests cover several things: each face is embedded as a subset whose text
 * extracts back as written, embedded and legacy widths agree over the Windows-1252 letters, and
 * other letters use their own glyphs. They also check that unused fonts leave their object numbers
 * empty and that the same document gives the same bytes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "FixedClock.h"
#include "PdfChecker.h"
#include "TempDir.h"
#include "core/output/pdf/TrueTypeFont.h"
#include "core/output/pdf/classModulPDF.h"

namespace quorint::test {

namespace {

// Several of these letters, such as the comma-below Romanian ones and the Polish and Hungarian
// ones, are outside Windows-1252. The text reads back only if the embedded faces carry those
// glyphs.
const std::string kSentence =
    "Bra\u0219ov, T\u00e2rgu Mure\u0219, \u0218tefan, \u021a\u0103nd\u0103rei, Constan\u021ba, "
    "\u0141\u00f3d\u017a, Gy\u0151r";

using Steps = std::function<void(classModulPDF&)>;

class EmbeddedFontsTest : public ::testing::Test {
  protected:
    // A fixed clock keeps the document's time the same across writes, which the byte-for-byte
    // comparison of two documents needs.
    EmbeddedFontsTest() : clock_(2026, 3, 14, 10, 20, 30) {}

    PdfChecker write(const Steps& body, bool legacy = false) {
        // Each call writes a newly numbered file, so the documents of one test never overwrite
        // each other.
        const auto path = dir_.path() / ("doc" + std::to_string(++files_) + ".pdf");
        classModulPDF pdf(dir_.path(), clock_);
        pdf.LegacyFonts(legacy);
        std::string name = path.string();
        pdf.InitPDFFile(name);
        body(pdf);
        pdf.ClosePDFFile();
        return PdfChecker(path);
    }

    // The fonts pdffonts lists, one line each, without its two heading lines.
    static std::vector<std::string> fontLines(const PdfChecker& pdf) {
        int status = -1;
        const std::string report = pdf.pdffonts(status);
        EXPECT_EQ(status, 0) << report;
        std::vector<std::string> lines;
        std::istringstream in(report);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        // The guard keeps a short report (for example a failing run) from erasing past its end.
        if (lines.size() >= 2) lines.erase(lines.begin(), lines.begin() + 2);
        return lines;
    }

    TempDir dir_;
    FixedClock clock_;
    int files_ = 0;
};

// Every family and style the layouts use, the sentence in each.
void everyFace(classModulPDF& pdf) {
    const char* families[] = {"Arial", "Times New Roman", "Courier New"};
    int font = 0;
    for (const char* family : families) {
        for (int style = 0; style < 4; ++style) {
            // Three families by four styles load as F1 to F12. With Fnt_std that makes the 13
            // fonts the tests below count.
            pdf.LoadFont("F" + std::to_string(++font), family, style);
        }
    }
    pdf.LoadFontStandard("Fnt_std", "Courier New", 3);
    pdf.BeginPage();
    for (int i = 1; i <= font; ++i) {
        // Each face draws one line, 20 units below the last, from 780 down to 560. The standard
        // font draws at 500.
        pdf.DrawText(20, 800 - i * 20, kSentence, "F" + std::to_string(i), 11);
    }
    pdf.DrawText(20, 500, kSentence, "Fnt_std", 11);
    pdf.EndPage();
}

}  // namespace

TEST_F(EmbeddedFontsTest, EveryFaceIsAnEmbeddedSubsetThatReadsBackAsWritten) {
    const PdfChecker pdf = write(everyFace);
    const std::vector<std::string> fonts = fontLines(pdf);
    ASSERT_EQ(fonts.size(), 13U);
    // Every line, the standard font's included, must show a six-letter subset tag and a Liberation
    // face as CID TrueType with Identity-H, embedded, subset and with a Unicode map.
    static const std::regex embeddedSubset(
        "^[A-Z]{6}\\+Liberation\\S+ +CID TrueType +Identity-H +yes +yes +yes .*");
    for (const std::string& line : fonts) {
        EXPECT_TRUE(std::regex_match(line, embeddedSubset)) << line;
    }

    const std::string text = pdf.pdftotext();
    std::size_t found = 0;
    for (std::size_t at = text.find(kSentence); at != std::string::npos;
         at = text.find(kSentence, at + 1)) {
        ++found;
    }
    EXPECT_EQ(found, 13U) << text;

    int status = -1;
    std::string report = pdf.qpdfCheck(status);
    EXPECT_EQ(status, 0) << report;
    EXPECT_EQ(report.find("WARNING"), std::string::npos) << report;
    // Rendering must succeed with no output at all, so even a warning fails the test.
    report = pdf.pdftoppm(dir_.path() / "page", status);
    EXPECT_EQ(status, 0) << report;
    EXPECT_EQ(report, "");
}

TEST_F(EmbeddedFontsTest, MuPdfAndGhostscriptReadTheFileWithoutAMessage) {
    const bool mupdf = PdfChecker::hasTool("mutool");
    const bool ghostscript = PdfChecker::hasTool("gs");
    // Skipped only when both tools are missing; each one present is checked.
    if (!mupdf && !ghostscript) GTEST_SKIP() << "neither mutool nor gs is installed";
    const PdfChecker pdf = write(everyFace);
    int status = -1;
    if (mupdf) {
        std::string report = pdf.mutoolDraw(status);
        EXPECT_EQ(status, 0) << report;
        // Said of the build of MuPDF, whatever it reads.
        const std::string icc = "warning: ICC support is not available\n";
        // This notice concerns how MuPDF was built, not this file, so it alone is removed before
        // requiring silence.
        if (report.starts_with(icc)) report.erase(0, icc.size());
        EXPECT_EQ(report, "");
    }
    if (ghostscript) {
        const std::string report = pdf.ghostscript(status);
        EXPECT_EQ(status, 0) << report;
        EXPECT_EQ(report, "");
    }
    // With one tool missing, the run is reported as skipped even though the other tool's checks
    // have run.
    if (!mupdf || !ghostscript) GTEST_SKIP() << "only one of mutool and gs is installed";
}

// The embedded faces must measure Windows-1252 text as the tables of the old fonts do, or every
// right-aligned amount and every split row would move.
TEST_F(EmbeddedFontsTest, WidthsOfTheOldLettersAreTheOldWidths) {
    std::string letters;
    // Takes every code point from 0x20 to 0xFF except 0x7F to 0x9F: 95 plus 96, so 191 letters per
    // face.
    for (char32_t c = 0x20; c <= 0xFF; ++c) {
        if (c >= 0x7F && c < 0xA0) continue;
        std::string one;
        if (c < 0x80) {
            one.push_back(static_cast<char>(c));
        } else {
            // Two-byte UTF-8 by hand, e.g. 0xE9 gives 0xC0|3 = 0xC3 then 0x80|0x29 = 0xA9.
            one.push_back(static_cast<char>(0xC0 | (c >> 6)));
            one.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
        letters += one + "\n";
    }
    const char* families[] = {"Arial", "Times New Roman", "Courier New"};
    std::vector<double> embedded;
    std::vector<double> old;
    // Embedded faces are measured first and legacy ones second, in the same face and letter order.
    // So index i names the same letter of the same face in both vectors, 12 × 191 = 2292 widths
    // each.
    for (const bool legacy : {false, true}) {
        write(
            [&](classModulPDF& pdf) {
                int face = 0;
                for (const char* family : families) {
                    for (int style = 0; style < 4; ++style) {
                        const std::string name = "F" + std::to_string(++face);
                        pdf.LoadFont(name, family, style);
                        std::istringstream in(letters);
                        for (std::string letter; std::getline(in, letter);) {
                            (legacy ? old : embedded).push_back(pdf.Length(letter, name, 1000));
                        }
                    }
                }
            },
            legacy);
    }
    ASSERT_EQ(embedded.size(), old.size());
    ASSERT_FALSE(embedded.empty());
    for (std::size_t i = 0; i < embedded.size(); ++i) {
        EXPECT_DOUBLE_EQ(embedded[i], old[i]) << "letter " << i;
    }
}

TEST_F(EmbeddedFontsTest, LettersOutsideWindows1252AreMeasuredWithTheirOwnWidths) {
    // The regular Liberation face stands as Arial, read directly to give the expected advance.
    const TrueTypeFont& arial = TrueTypeFont::liberation(FontMetricTables::Family::Arial, 0);
    write([&](classModulPDF& pdf) {
        pdf.LoadFont("F", "Arial", 0);
        pdf.LoadFontStandard("S", "Arial", 0);
        // "Ł" is not "L" nor "?", and "ș" is a glyph of its own.
        EXPECT_DOUBLE_EQ(pdf.Length("\u0141", "F", 1000), arial.advance(arial.glyph(U'\u0141')));
        EXPECT_NE(arial.glyph(U'\u0219'), arial.glyph(U's'));
        EXPECT_NE(arial.glyph(U'\u0141'), 0);
        // A character the face lacks is drawn and measured as "?".
        EXPECT_DOUBLE_EQ(pdf.Length("\u4e2d", "F", 10), pdf.Length("?", "F", 10));
        // A standard font has no metrics, whatever it is embedded with.
        EXPECT_DOUBLE_EQ(pdf.Length("abc", "S", 10), 0);
        pdf.BeginPage();
        // Drawing text with a missing character must still write the page without failing.
        pdf.DrawText(10, 10, "x\u4e2dy", "F", 10);
        pdf.EndPage();
    });
}

TEST_F(EmbeddedFontsTest, AFontNeverDrawnStaysOutAndTheNumbersAfterItDoNotMove) {
    const PdfChecker pdf = write([](classModulPDF& w) {
        w.LoadFont("F1", "Arial", 0);
        w.LoadFont("F2", "Arial", 1);
        // F2 is loaded but never drawn, and F3 is a standard font that is never drawn either.
        w.LoadFontStandard("F3", "Courier New", 0);
        w.BeginPage();
        w.DrawText(10, 700, "a(b)", "F1", 10);
        w.EndPage();
    });
    // As with the old fonts: 5-6, 7-8, 9; the page 10, its content 11.
    EXPECT_NE(pdf.object(10).find("/Type /Page"), std::string::npos) << pdf.object(10);
    // The unused fonts' objects stay numbered but are null, so the page and content keep numbers
    // 10 and 11.
    EXPECT_EQ(pdf.object(7), "null\r\n");
    EXPECT_EQ(pdf.object(8), "null\r\n");
    EXPECT_EQ(pdf.object(9), "null\r\n");
    // Object 4 holds the resources, and it lists only the drawn font.
    const std::string resources = pdf.object(4);
    EXPECT_NE(resources.find("/F1 5 0 R"), std::string::npos) << resources;
    EXPECT_EQ(resources.find("/F2 "), std::string::npos) << resources;
    EXPECT_EQ(resources.find("/F3 "), std::string::npos) << resources;
    EXPECT_NE(pdf.object(5).find("/Subtype /Type0"), std::string::npos);
    EXPECT_NE(pdf.object(6).find("/Subtype /CIDFontType2"), std::string::npos);
    // Glyph indexes, not characters: no parenthesis of the text reaches the content.
    const auto records = pdf.contentRecords(11);
    // The fourth record is the Tj. Its string holds four four-digit hex glyph indexes, one per
    // character of "a(b)", so the parentheses need no escaping.
    ASSERT_EQ(records.size(), 5U);
    EXPECT_TRUE(std::regex_match(records[3], std::regex("<([0-9A-F]{4}){4}> Tj"))) << records[3];
    EXPECT_NE(pdf.pdftotext().find("a(b)"), std::string::npos);
}

TEST_F(EmbeddedFontsTest, TheSameDocumentIsTheSameFileAndOtherGlyphsGetAnotherTag) {
    const auto draw = [](const std::string& text) {
        return [text](classModulPDF& w) {
            w.LoadFont("F1", "Arial", 0);
            w.BeginPage();
            w.DrawText(10, 700, text, "F1", 10);
            w.EndPage();
        };
    };
    const PdfChecker first = write(draw(kSentence));
    const PdfChecker again = write(draw(kSentence));
    const PdfChecker other = write(draw("Ghi\u021b\u0103"));
    // With the fixed clock, the same steps give identical files.
    EXPECT_EQ(first.bytes(), again.bytes());
    const std::regex tag("/BaseFont /([A-Z]{6})\\+LiberationSans ");
    std::smatch firstTag;
    std::smatch otherTag;
    const std::string firstFont = first.object(5);
    const std::string otherFont = other.object(5);
    ASSERT_TRUE(std::regex_search(firstFont, firstTag, tag)) << firstFont;
    ASSERT_TRUE(std::regex_search(otherFont, otherTag, tag)) << otherFont;
    // Different glyphs give a different subset tag.
    EXPECT_NE(firstTag[1].str(), otherTag[1].str());
}

TEST(TrueTypeFontTest, AFileThatIsNoFontIsRefused) {
    TempDir dir;
    EXPECT_THROW(TrueTypeFont(dir.path() / "missing.ttf"), std::runtime_error);
    // The braces close the stream so the text is on disk before TrueTypeFont reads it.
    const auto notAFont = dir.path() / "not-a-font.ttf";
    { std::ofstream(notAFont) << "plain text, not a font"; }
    EXPECT_THROW(TrueTypeFont{notAFont}, std::runtime_error);
}

}  // namespace quorint::test
