/*
 * Drives the PDF writer through a fixture that makes each document in a temporary folder with a
 * fixed clock, the UTC time zone and the old fonts, then reads the file back with PdfChecker after
 * qpdf has accepted it. The tests compare raw objects and content records by object number, so
 * they depend on how the writer numbers objects: 1 information, 2 catalog, 3 page tree, 4
 * resources, and from 5 on fonts, forms, images, pages, contents and lengths in the order they are
 * made. Image tests build Windows bitmaps byte by byte, and several results are checked through
 * qpdf, pdftotext and pdftoppm.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <locale>
#include <optional>
#include <regex>

#include "Bitmaps.h"
#include "FixedClock.h"
#include "PdfChecker.h"
#include "TempDir.h"
#include "core/output/pdf/classModulPDF.h"
#include "core/platform/Clock.h"

namespace quorint::test {

namespace {

// 2024-07-05 09:07:03 UTC.
constexpr std::chrono::sys_seconds kSummerNoonish{
    std::chrono::sys_days{std::chrono::July / 5 / 2024} + std::chrono::hours{9} +
    std::chrono::minutes{7} + std::chrono::seconds{3}};

// Sets TZ for one test so that local times are known, and puts the old value back.
class ScopedTimeZone {
  public:
    // The old value is kept only when TZ is set, so the destructor can tell "unset" from "set";
    // tzset makes the C library read TZ again, without which local-time conversions would keep the
    // previous zone.
    explicit ScopedTimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) {
            old_ = old;
        }
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ScopedTimeZone() {
        if (old_) {
            setenv("TZ", old_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

  private:
    // Empty when TZ was unset before, in which case the destructor unsets it again.
    std::optional<std::string> old_;
};

using Steps = std::function<void(classModulPDF&)>;

class ClassModulPdfTest : public ::testing::Test {
  protected:
    // Members are destroyed in reverse order, so the zone is put back before the temporary folder
    // is removed; with UTC0 every creation date carries +00'00' unless a test sets its own zone.
    ClassModulPdfTest() : clock_(kSummerNoonish), zone_("UTC0") {}

    // Runs `properties` on a fresh writer, opens a file, runs `body`, closes the file, and
    // checks that qpdf accepts what was written. The fonts are the old ones, which keep text
    // readable in the content stream and write each object where it is declared; embedded
    // fonts have tests of their own.
    PdfChecker write(const Steps& body, const Steps& properties = {}) {
        // Each document gets its own name, because a checker returned earlier still runs its tools
        // on its path later in the test.
        const auto path = dir_.path() / ("doc" + std::to_string(++files_) + ".pdf");
        classModulPDF pdf(dir_.path(), clock_);
        pdf.LegacyFonts(true);
        // Properties run before InitPDFFile, where the tests set document-wide values such as
        // paper, scale mode, title and encoding.
        if (properties) {
            properties(pdf);
        }
        std::string name = path.string();
        pdf.InitPDFFile(name);
        body(pdf);
        pdf.ClosePDFFile();
        PdfChecker checker(path);
        expectAcceptedByQpdf(checker);
        return checker;
    }

    static void expectAcceptedByQpdf(const PdfChecker& checker) {
        int status = -1;
        const std::string report = checker.qpdfCheck(status);
        EXPECT_EQ(status, 0) << report;
        // Both the exit status and the text are checked, so a report that mentions a warning fails
        // the test even when the status is 0.
        EXPECT_EQ(report.find("WARNING"), std::string::npos) << report;
    }

    // Records of the content stream of the only page: page object 5, its content 6.
    static std::vector<std::string> onePage(const PdfChecker& checker) {
        // Valid only when nothing before the page takes an object number, which holds for
        // drawOnePage bodies that load no fonts or images.
        return checker.contentRecords(6);
    }

    PdfChecker drawOnePage(const Steps& draw, const Steps& properties = {}) {
        return write(
            [&](classModulPDF& pdf) {
                pdf.BeginPage();
                draw(pdf);
                pdf.EndPage();
            },
            properties);
    }

    TempDir dir_;
    FixedClock clock_;
    ScopedTimeZone zone_;
    int files_ = 0;
};

// ---------------------------------------------------------------------------------------------
// File structure

TEST_F(ClassModulPdfTest, ObjectsComeInStartOrderAndTheCrossReferenceTableFindsEachOne) {
    // F1, a TrueType font, takes 5 and its descriptor 6; F2, a standard font, only 7; then the
    // page 8, its content 9 and that content's length 10. Resources 4 and the page tree 3 are
    // written last, after every font and page they list.
    const PdfChecker pdf = write([](classModulPDF& w) {
        w.LoadFont("F1", "Arial", 0);
        w.LoadFontStandard("F2", "Times New Roman", 1);
        EXPECT_EQ(w.BeginPage(), 1);
        w.DrawText(20, 800, "Hello", "F1", 12);
        w.DrawText(20, 780, "World", "F2", 12);
        w.EndPage();
    });
    const std::string& bytes = pdf.bytes();
    ASSERT_EQ(bytes.rfind("%PDF-1.3\r\n", 0), 0U);
    EXPECT_EQ(pdf.objectOrder(), (std::vector<int>{1, 2, 5, 6, 7, 8, 9, 10, 4, 3}));

    const std::size_t startxref = bytes.rfind("\r\nstartxref\r");
    ASSERT_NE(startxref, std::string::npos);
    // 12 skips the CR LF, the word startxref and its CR, landing on the offset digits.
    const std::size_t xref = std::stoul(bytes.substr(startxref + 12));
    ASSERT_EQ(bytes.compare(xref, 6, "xref\r\n"), 0);
    ASSERT_EQ(bytes.compare(xref + 6, 6, "0 11\r\n"), 0);
    // Each entry is exactly 20 bytes: ten offset digits, a space, the five-digit generation, a
    // space, the flag and CR LF. Eleven entries, 0 to 10, put the trailer 220 bytes after the
    // first.
    const std::size_t entries = xref + 12;
    EXPECT_EQ(bytes.substr(entries, 20), std::string("0000000000 65535 f\r\n"));
    for (int n = 1; n <= 10; ++n) {
        const std::string entry = bytes.substr(entries + 20 * static_cast<std::size_t>(n), 20);
        ASSERT_EQ(entry.substr(10), std::string(" 00000 n\r\n")) << "object " << n;
        EXPECT_EQ(std::stoul(entry.substr(0, 10)), pdf.objectOffset(n)) << "object " << n;
    }
    EXPECT_EQ(bytes.substr(entries + 220, 7), "trailer");
    EXPECT_NE(bytes.find("/Size 11\r/Info 1 0 R\r/Root 2 0 R\r>>"), std::string::npos);
    EXPECT_TRUE(bytes.ends_with("%%EOF\r\r\n"));

    // The content's length object counts every byte between "stream" CR LF and "endstream".
    const std::size_t data = bytes.find("stream\r\n", pdf.objectOffset(9)) + 8;
    const std::size_t end = bytes.find("endstream\r\n", data);
    EXPECT_EQ(pdf.object(10), std::to_string(end - data) + "\r\n");
    EXPECT_EQ(pdf.object(8), "<<\r/Type /Page\r/Parent 3 0 R\r/Contents 9 0 R\r>>\r\n");
    EXPECT_EQ(pdf.object(7),
              "<< /Type /Font /Subtype /Type1 /Name /F2 /BaseFont "
              "/TimesNewRoman,Bold /Encoding /WinAnsiEncoding >>\r\n");
    EXPECT_EQ(pdf.object(4),
              "<<\r/Font <<\r/F1 5 0 R \r/F2 7 0 R \r>>\r/ProcSet [/PDF /Text ]\r>>\r\n");
    EXPECT_EQ(pdf.object(3),
              "<<\r/Type /Pages\r/Count 1\r/MediaBox [0 0 595.2 842]\r/CropBox [0 0 595.2 842]\r"
              "\r/Kids [8 0 R  ]\r/Resources 4 0 R\r>>\r\n");

    const std::string text = pdf.pdftotext();
    EXPECT_NE(text.find("Hello"), std::string::npos) << text;
    EXPECT_NE(text.find("World"), std::string::npos) << text;
}

TEST_F(ClassModulPdfTest, InformationDictionaryAndCatalog) {
    // A title with letters beyond ASCII goes as hex UTF-16BE with the FEFF mark, so parentheses
    // and backslash need no escaping. Plain ASCII values stay literal strings. Under the fixture's
    // UTC zone the date ends in +00'00', and the catalog is expected to carry /Lang (it) when no
    // language is set.
    const PdfChecker pdf = write([](classModulPDF& w) { w.BeginPage(), w.EndPage(); },
                                 [](classModulPDF& w) { w.Title("Factura (nr. 7) \\ ţară"); });
    // Beyond ASCII the strings go as UTF-16BE, so the title keeps its diacritics and the
    // copyright sign reads as one in every viewer.
    EXPECT_EQ(pdf.object(1),
              "<<\r/Title <FEFF004600610063007400750072006100200028006E0072002E002000370029002000"
              "5C00200163006100720103>\r/Author (Ondrevia)\r/Creator (Quorint)\r/Producer "
              "<FEFF00A90020004F006E006400720065007600690061>\r/CreationDate "
              "(D:20240705090703+00'00')\r>>\r\n");
    EXPECT_EQ(pdf.object(2),
              "<<\r/Type /Catalog\r/Pages 3 0 R\r/PageLayout /OneColumn\r/PageMode /UseNone\r"
              "/Lang (it) \r/ViewerPreferences << /HideToolbar false /DisplayDocTitle true "
              "/HideWindowUI false >>\r>>\r\n");
}

TEST_F(ClassModulPdfTest, AuthorAndLanguageAsSet) {
    // A non-ASCII author is hex as well; the language is written as given, in a literal string.
    const PdfChecker pdf = write([](classModulPDF& w) { w.BeginPage(), w.EndPage(); },
                                 [](classModulPDF& w) {
                                     w.Author("Firmă (Test) SRL");
                                     w.Language("ro-RO");
                                 });
    EXPECT_NE(pdf.object(1).find("\r/Author <FEFF004600690072006D01030020002800540065007300740029"
                                 "002000530052004C>\r"),
              std::string::npos)
        << pdf.object(1);
    EXPECT_NE(pdf.object(2).find("\r/Lang (ro-RO) \r"), std::string::npos) << pdf.object(2);
}

TEST_F(ClassModulPdfTest, DefaultTitle) {
    const PdfChecker pdf = write([](classModulPDF& w) { w.BeginPage(), w.EndPage(); });
    // Without a title the default is a literal string, with its parentheses escaped by
    // backslashes.
    EXPECT_NE(pdf.object(1).find("/Title (\\(senza titolo\\))"), std::string::npos);
}

// Under this zone rule summer time is UTC+3, so 09:07:03 UTC becomes 12:07:03 with +03'00'. In
// winter the zone is UTC+2, so 22:00 UTC rolls over to 00:00:00 of the next local day with
// +02'00'.
TEST_F(ClassModulPdfTest, CreationDateCarriesTheLocalOffsetOfTheMoment) {
    struct Case {
        std::chrono::sys_seconds when;
        const char* expected;
    };
    const Case cases[] = {
        {kSummerNoonish, "/CreationDate (D:20240705120703+03'00')"},
        {std::chrono::sys_days{std::chrono::January / 15 / 2024} + std::chrono::hours{22},
         "/CreationDate (D:20240116000000+02'00')"},
    };
    const ScopedTimeZone bucharest("EET-2EEST,M3.5.0/3,M10.5.0/4");
    for (const Case& c : cases) {
        const FixedClock clock(c.when);
        const auto path = dir_.path() / "date.pdf";
        classModulPDF pdf(dir_.path(), clock);
        std::string name = path.string();
        pdf.InitPDFFile(name);
        pdf.ClosePDFFile();
        const PdfChecker checker(path);
        expectAcceptedByQpdf(checker);
        EXPECT_NE(checker.object(1).find(c.expected), std::string::npos) << checker.object(1);
    }
}

// InitPDFFile fills `name` with the path it chose, inside the folder given to the constructor; the
// hex part divided by ten drops the random last digit.
TEST_F(ClassModulPdfTest, EmptyFileNameIsGeneratedInTheProgramFolderFromTheTime) {
    classModulPDF pdf(dir_.path(), clock_);
    std::string name;
    pdf.InitPDFFile(name);
    pdf.BeginPage();
    pdf.EndPage();
    pdf.ClosePDFFile();

    const std::filesystem::path path(name);
    EXPECT_EQ(path.parent_path(), dir_.path());
    std::smatch match;
    const std::string file = path.filename().string();
    ASSERT_TRUE(std::regex_match(file, match, std::regex("~([0-9A-F]+)\\.pdf"))) << file;
    // Day 5, 09:07:03, then one random digit.
    EXPECT_EQ(std::stoull(match[1].str(), nullptr, 16) / 10, 5090703U);
    expectAcceptedByQpdf(PdfChecker(path));
}

TEST_F(ClassModulPdfTest, FileThatCannotBeCreatedThrows) {
    classModulPDF pdf(dir_.path(), clock_);
    std::string name = (dir_.path() / "missing" / "doc.pdf").string();
    // The parent folder "missing" does not exist, so opening fails.
    EXPECT_THROW(pdf.InitPDFFile(name), std::runtime_error);
}

TEST_F(ClassModulPdfTest, PageOperatorsReachTheFileBeforeThePageEnds) {
    const auto path = dir_.path() / "streamed.pdf";
    classModulPDF pdf(dir_.path(), clock_);
    std::string name = path.string();
    pdf.InitPDFFile(name);
    pdf.BeginPage();
    // 20000 line records exceed 100000 bytes in the file only if they are written while the page
    // is still open, not held back until EndPage.
    for (int i = 0; i < 20000; ++i) {
        pdf.LineTo(i % 500, i % 700, 1);
    }
    EXPECT_GT(std::filesystem::file_size(path), 100000U);
    pdf.EndPage();
    pdf.ClosePDFFile();
    expectAcceptedByQpdf(PdfChecker(path));
}

TEST_F(ClassModulPdfTest, PaperSizesUnitsAndMargin) {
    struct Case {
        Steps properties;
        const char* mediaBox;
        const char* cropBox;
    };
    // Named sizes: the default is 595.2 by 842 points, 1 is 842 by 1190.5, 2 is 612 by 792 and 3
    // is 612 by 864; an unknown 7 after 2 leaves 2 in force. Custom sizes are in the current unit:
    // 210 by 297 mm gives 595.276 by 841.89, and a 5 mm margin is 14.173 points, so the crop box
    // ends at 581.102 and 827.717. In inches, 0.5 is 36 points.
    const Case cases[] = {
        {[](classModulPDF&) {}, "/MediaBox [0 0 595.2 842]", "/CropBox [0 0 595.2 842]"},
        {[](classModulPDF& w) { w.PaperSize(1); }, "/MediaBox [0 0 842 1190.5]", nullptr},
        {[](classModulPDF& w) { w.PaperSize(2); }, "/MediaBox [0 0 612 792]", nullptr},
        {[](classModulPDF& w) { w.PaperSize(3); }, "/MediaBox [0 0 612 864]", nullptr},
        {[](classModulPDF& w) {
             w.PaperSize(2);
             w.PaperSize(7);
         },
         "/MediaBox [0 0 612 792]", nullptr},
        {[](classModulPDF& w) {
             w.ScaleMode(2);
             w.PaperWidth(210);
             w.PaperHeight(297);
             w.Margin(5);
         },
         "/MediaBox [0 0 595.276 841.89]", "/CropBox [14.173 14.173 581.102 827.717]"},
        {[](classModulPDF& w) {
             w.ScaleMode(1);
             w.PaperWidth(8.5);
             w.PaperHeight(11);
             w.Margin(0.5);
         },
         "/MediaBox [0 0 612 792]", "/CropBox [36 36 576 756]"},
    };
    for (const Case& c : cases) {
        const PdfChecker pdf = drawOnePage([](classModulPDF&) {}, c.properties);
        const std::string tree = pdf.object(3);
        EXPECT_NE(tree.find(c.mediaBox), std::string::npos) << tree;
        // For named sizes without a margin, only the media box is checked.
        if (c.cropBox != nullptr) {
            EXPECT_NE(tree.find(c.cropBox), std::string::npos) << tree;
        }
    }
}

TEST_F(ClassModulPdfTest, LandscapeRotatesThePageTreeAndKeepsTheMediaBox) {
    // Landscape adds /Rotate 90 to the page tree and leaves the portrait media box unchanged.
    const PdfChecker landscape =
        drawOnePage([](classModulPDF&) {}, [](classModulPDF& w) { w.Orientation(1); });
    EXPECT_NE(landscape.object(3).find("/MediaBox [0 0 595.2 842]\r/CropBox [0 0 595.2 842]\r"
                                       "/Rotate 90\r/Kids"),
              std::string::npos)
        << landscape.object(3);
    const PdfChecker portrait = drawOnePage([](classModulPDF&) {});
    EXPECT_EQ(portrait.object(3).find("/Rotate"), std::string::npos);
}

// ---------------------------------------------------------------------------------------------
// Numbers

// A locale whose decimal mark is a comma and which groups thousands, as a Romanian or German
// desktop would set it.
class CommaNumpunct : public std::numpunct<char> {
  protected:
    // With this facet, formatting through the global locale would write 1234.568 as "1.234,568",
    // which is the mistake the number test guards against.
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

class CommaLocale {
  public:
    // Replaces the global C++ locale and keeps the previous one for the destructor. setlocale
    // changes the C library's numeric locale, used by printf-style formatting; several names are
    // tried because which ones are installed varies, and if none exists only the C++ locale
    // changes.
    CommaLocale()
        : previous_(std::locale::global(std::locale(std::locale::classic(), new CommaNumpunct))) {
        for (const char* name :
             {"de_DE.UTF-8", "de_DE.utf8", "ro_RO.UTF-8", "ro_RO.utf8", "de_DE"}) {
            if (std::setlocale(LC_NUMERIC, name) != nullptr) {
                break;
            }
        }
    }
    ~CommaLocale() {
        std::locale::global(previous_);
        // The C numeric locale goes back to "C", not to whatever it was before.
        std::setlocale(LC_NUMERIC, "C");
    }

  private:
    std::locale previous_;
};

// Values are rounded to three decimals and lose trailing zeros and a bare point: 1234.5678 becomes
// 1234.568, 100.0 becomes 100, and -0.0004 rounds to zero and is written 0 without a sign. The
// scale mode multiplies first: mode 2 is millimetres, 5 × 72 / 25.4 = 14.173; mode 1 inches, 1 ×
// 72 = 72; mode 3 centimetres, 5 × 720 / 25.4 = 141.732; mode 7 is expected to write 0.
TEST_F(ClassModulPdfTest, NumbersAreRoundedToThousandthsInShortestFormWhateverTheLocale) {
    struct Case {
        int scaleMode;
        double value;
        const char* written;
    };
    const Case cases[] = {
        {0, 0.5, "0.5"},       {0, 612, "612"},
        {0, 595.2, "595.2"},   {0, 100.0, "100"},
        {0, -1.25, "-1.25"},   {0, 0.0004, "0"},
        {0, -0.0004, "0"},     {0, 1234.5678, "1234.568"},
        {0, 0.1 + 0.2, "0.3"}, {0, 1234567, "1234567"},
        {0, 0.0015, "0.002"},  {0, -2.0006, "-2.001"},
        {2, 5, "14.173"},      {2, 0.5, "1.417"},
        {1, 1, "72"},          {3, 5, "141.732"},
        {7, 123, "0"},
    };
    // Every case runs twice, the second time under the comma locale, which is destroyed at the end
    // of that pass.
    for (bool comma : {false, true}) {
        std::optional<CommaLocale> locale;
        if (comma) {
            locale.emplace();
        }
        for (const Case& c : cases) {
            const PdfChecker pdf =
                drawOnePage([&](classModulPDF& w) { w.MoveTo(c.value, c.value); },
                            [&](classModulPDF& w) { w.ScaleMode(c.scaleMode); });
            EXPECT_EQ(onePage(pdf),
                      (std::vector<std::string>{std::string(c.written) + " " + c.written + " m"}))
                << c.value << " in mode " << c.scaleMode << (comma ? " with comma locale" : "");
        }
        // On letter paper a 5 mm margin gives 612 - 14.173 = 597.827 and 792 - 14.173 = 777.827,
        // checked here for commas or grouping in the page tree as well.
        const PdfChecker paper = drawOnePage([](classModulPDF&) {},
                                             [](classModulPDF& w) {
                                                 w.PaperSize(2);
                                                 w.ScaleMode(2);
                                                 w.Margin(5);
                                             });
        EXPECT_NE(paper.object(3).find("/MediaBox [0 0 612 792]\r/CropBox [14.173 14.173 "
                                       "597.827 777.827]"),
                  std::string::npos)
            << paper.object(3);
    }
}

// ---------------------------------------------------------------------------------------------
// Text

TEST_F(ClassModulPdfTest, TextIsEscapedWrittenInWindows1252AndReadBack) {
    // Each DrawText gives five records (BT, Tf, Td or Tm, Tj, ET), so three calls make 15 and the
    // second text's Tj is record 8. Parentheses and backslash get a backslash. Ț and ș, absent
    // from Windows-1252, become T and s, while î and â are single Windows-1252 bytes. A rotation
    // of 90 degrees replaces Td by the text matrix cos, sin, -sin, cos, x, y.
    const PdfChecker pdf = write([](classModulPDF& w) {
        w.LoadFont("F1", "Arial", 0);
        w.BeginPage();
        w.DrawText(50, 700, "a(b)c\\d", "F1", 10);
        w.DrawText(50, 680, "Țară știință în câmp", "F1", 10);
        w.DrawText(300, 500, "Rotit", "F1", 10, 0, 90);
        w.EndPage();
    });
    // Font 5-6, page 7, content 8.
    const auto records = pdf.contentRecords(8);
    ASSERT_EQ(records.size(), 15U);
    EXPECT_EQ(records[0], "BT");
    EXPECT_EQ(records[1], "/F1 10 Tf");
    EXPECT_EQ(records[2], "50 700 Td");
    EXPECT_EQ(records[3], "(a\\(b\\)c\\\\d) Tj");
    EXPECT_EQ(records[4], "ET");
    EXPECT_EQ(records[8], "(Tara stiinta \xEEn c\xE2mp) Tj");
    EXPECT_EQ(records[12], "0 1 -1 0 300 500 Tm");
    EXPECT_EQ(records[13], "(Rotit) Tj");

    const std::string text = pdf.pdftotext();
    EXPECT_NE(text.find("a(b)c\\d"), std::string::npos) << text;
    // pdftotext maps the Windows-1252 bytes back to î and â.
    EXPECT_NE(text.find("Tara stiinta în câmp"), std::string::npos) << text;
    EXPECT_NE(text.find("Rotit"), std::string::npos) << text;
}

// An empty text, or one of control characters only, selects no font: with embedded fonts a
// face nothing was drawn with stays out of the resources and must not be named by the page.
TEST_F(ClassModulPdfTest, TextThatShowsNothingWritesNothing) {
    for (const bool legacy : {true, false}) {
        const auto path = dir_.path() / (legacy ? "old.pdf" : "embedded.pdf");
        classModulPDF pdf(dir_.path(), clock_);
        pdf.LegacyFonts(legacy);
        std::string name = path.string();
        pdf.InitPDFFile(name);
        pdf.LoadFont("F1", "Arial", 0);
        pdf.LoadFont("F2", "Arial", 1);
        pdf.BeginPage();
        pdf.DrawText(50, 700, "", "F1", 10);
        // Control characters only, with alignment and rotation set, must still write no Tf.
        pdf.DrawText(50, 680, "\x01\x7f", "F1", 10, 2, 45);
        pdf.DrawText(50, 660, "Vizibil", "F2", 10);
        pdf.EndPage();
        pdf.ClosePDFFile();
        const PdfChecker checker(path);
        expectAcceptedByQpdf(checker);
        EXPECT_EQ(checker.bytes().find("/F1 10 Tf"), std::string::npos) << legacy;
        EXPECT_NE(checker.bytes().find("/F2 10 Tf"), std::string::npos) << legacy;
        // An F1 selection written without F1 being declared in object 4 would show up here.
        EXPECT_EQ(checker.undeclaredResources(), std::vector<std::string>{}) << legacy;
    }
}

// Alignment 1 shifts left by the whole width, 100 - 22.78 = 77.22; alignment 2 by half, 100 -
// 11.39 = 88.61. F2 is a standard font that measures 0, so its position stays 100. A rotation of
// 30 degrees writes cos 30 = 0.866 and sin 30 = 0.5 into Tm.
TEST_F(ClassModulPdfTest, AlignmentShiftsByTheMeasuredWidth) {
    struct Case {
        const char* font;
        int alignment;
        double rotation;
        const char* position;
    };
    // "Hello" in Arial: 722 + 556 + 222 + 222 + 556 = 2278 thousandths, 22.78 points at 10.
    const Case cases[] = {
        {"F1", 0, 0, "100 700 Td"},
        {"F1", 1, 0, "77.22 700 Td"},
        {"F1", 2, 0, "88.61 700 Td"},
        {"F2", 1, 0, "100 700 Td"},
        {"F2", 2, 0, "100 700 Td"},
        {"F1", 0, 90, "0 1 -1 0 100 700 Tm"},
        {"F1", 0, 30, "0.866 0.5 -0.5 0.866 100 700 Tm"},
    };
    for (const Case& c : cases) {
        const PdfChecker pdf = write([&](classModulPDF& w) {
            w.LoadFont("F1", "Arial", 0);
            w.LoadFontStandard("F2", "Arial", 0);
            w.BeginPage();
            w.DrawText(100, 700, "Hello", c.font, 10, c.alignment, c.rotation);
            w.EndPage();
        });
        // Fonts are objects 5 to 7, the page 8, its content 9.
        const auto records = pdf.contentRecords(9);
        ASSERT_EQ(records.size(), 5U);
        EXPECT_EQ(records[2], c.position) << c.font << " alignment " << c.alignment;
        EXPECT_NE(pdf.pdftotext().find("Hello"), std::string::npos) << pdf.pdftotext();
    }
}

TEST_F(ClassModulPdfTest, LengthUsesMetricsSpacingScalingAndTheUnit) {
    write([](classModulPDF& w) {
        w.LoadFont("F1", "Arial", 0);
        w.LoadFont("F2", "Courier New", 3);
        w.LoadFont("F3", "Symbol", 0);
        w.LoadFontStandard("F4", "Arial", 0);
        // Font names match without regard to case. Courier New is 600 thousandths a letter, so
        // "abc" at 10 is 3 × 600 × 10 / 1000 = 18. A standard font and an unknown name both
        // measure 0.
        EXPECT_DOUBLE_EQ(w.Length("Hello", "F1", 10), 22.78);
        EXPECT_DOUBLE_EQ(w.Length("Hello", "f1", 10), 22.78);
        EXPECT_DOUBLE_EQ(w.Length("abc", "F2", 10), 18);
        EXPECT_DOUBLE_EQ(w.Length("Hello", "F4", 10), 0);
        EXPECT_DOUBLE_EQ(w.Length("Hello", "F9", 10), 0);
        // Control characters are not drawn, so they measure nothing; a tab or a line break
        // measures as the blank it is drawn as.
        for (const char* font : {"F1", "F2", "F3"}) {
            EXPECT_DOUBLE_EQ(w.Length("a\x1f"
                                      "b\x1e",
                                      font, 1000),
                             w.Length("ab", font, 1000));
            EXPECT_DOUBLE_EQ(w.Length("a\tb", font, 1000), w.Length("a b", font, 1000));
        }
        // The Romanian letters the encoding lacks are measured as their base letters.
        EXPECT_DOUBLE_EQ(w.Length("ș", "F1", 10), w.Length("s", "F1", 10));

        w.BeginPage();
        // Scaling set on a page affects only that page: the next BeginPage measures at 100 percent
        // again.
        w.SetTextHorizontalScaling(50);
        // "a b" = 556 + 278 + 556 at 10: 13.9, at 50%.
        EXPECT_DOUBLE_EQ(w.Length("a b", "F1", 10), 6.95);
        w.EndPage();
        w.BeginPage();
        EXPECT_DOUBLE_EQ(w.Length("a b", "F1", 10), 13.9);
        w.EndPage();
    });

    write(
        [](classModulPDF& w) {
            w.LoadFont("F1", "Arial", 0);
            // Under scale mode 2, lengths come back in millimetres, points × 25.4 / 72.
            EXPECT_NEAR(w.Length("Hello", "F1", 10), 22.78 * 25.4 / 72, 1e-9);
        },
        [](classModulPDF& w) { w.ScaleMode(2); });
}

// ---------------------------------------------------------------------------------------------
// Fonts

TEST_F(ClassModulPdfTest, TrueTypeFontCarriesWidthsAndDescriptor) {
    // Each TrueType font takes two objects, the font and its descriptor, so F1 to F4 land at 5, 7,
    // 9 and 11 with descriptors at 6, 8, 10 and 12. Symbol's widths start at code 30 and it has no
    // /Encoding. F4 asks for Verdana in style 3 and is expected to be written as Arial,BoldItalic.
    const PdfChecker pdf = write([](classModulPDF& w) {
        w.LoadFont("F1", "Arial", 1);
        w.LoadFont("F2", "times new roman", 2);
        w.LoadFont("F3", "Symbol", 0);
        w.LoadFont("F4", "Verdana", 3);
        w.BeginPage();
        w.DrawText(10, 10, "x", "F1", 10);
        w.EndPage();
    });
    const std::string arial = pdf.object(5);
    EXPECT_TRUE(arial.starts_with(
        "<< /Type /Font \r/Subtype /TrueType\r/Name /F1\r/BaseFont /Arial,Bold\r/FirstChar 32\r"
        "/LastChar 255\r/FontDescriptor 6 0 R\r/Encoding /WinAnsiEncoding\r/Widths [\r\n"
        "278 333 474 556 556 889 722 238 333 333 389 584 278 333 278 278 \r\n"))
        << arial;
    EXPECT_TRUE(arial.ends_with(" \r\n] >>\r\n"));
    // 224 codes, sixteen to a record.
    std::size_t widthRecords = 0;
    // Counts the " \r\n" endings after "[\r\n"; codes 32 to 255 are 224 values, fourteen records
    // of sixteen.
    for (std::size_t at = arial.find("[\r\n");
         (at = arial.find(" \r\n", at + 1)) != std::string::npos;) {
        ++widthRecords;
    }
    EXPECT_EQ(widthRecords, 14U);
    EXPECT_EQ(pdf.object(6),
              "<<\r/Type /FontDescriptor\r/FontName /Arial,Bold\r/Flags 16416 /FontBBox [-250 -212 "
              "1120 1000] /MissingWidth 311 /StemV 153 /StemH 153 /ItalicAngle 0 /CapHeight 905 "
              "/XHeight 453 /Ascent 905 /Descent -212 /Leading 150 /MaxWidth 933 /AvgWidth "
              "479\r>>\r\n");
    EXPECT_NE(pdf.object(7).find("/BaseFont /TimesNewRoman,Italic\r"), std::string::npos);
    EXPECT_NE(pdf.object(8).find("/Flags 98 /FontBBox [-250 -216 1200 1000] /MissingWidth 333 "
                                 "/StemV 73 /StemH 73 /ItalicAngle -11 /CapHeight 891 /XHeight "
                                 "446 /Ascent 891 /Descent -216 /Leading 149 /MaxWidth 1000 "
                                 "/AvgWidth 402"),
              std::string::npos);
    EXPECT_NE(pdf.object(9).find("/BaseFont /Symbol\r/FirstChar 30\r/LastChar 255\r"),
              std::string::npos);
    EXPECT_EQ(pdf.object(9).find("/Encoding"), std::string::npos);
    EXPECT_NE(pdf.object(10).find("/Flags 6 /FontBBox [-250 -220 1246 1005] /MissingWidth 332"),
              std::string::npos);
    EXPECT_NE(pdf.object(11).find("/BaseFont /Arial,BoldItalic\r"), std::string::npos);
    // Offset 3 lies right after the opening "<<\r", so the font dictionary must be the first entry
    // of the resources.
    EXPECT_EQ(pdf.object(4).find("/Font <<\r/F1 5 0 R \r/F2 7 0 R \r/F3 9 0 R \r/F4 11 0 R \r>>"),
              3U);
}

// With the old fonts and with embedded ones alike.
TEST_F(ClassModulPdfTest, SymbolTextKeepsItsOwnEncodingAndShowsInViewers) {
    // In both modes the standard Symbol font is written without /Encoding, and pdftotext reads the
    // Latin letters drawn in Symbol as the Greek letters of the font's own encoding.
    for (const bool legacy : {true, false}) {
        const PdfChecker pdf = write(
            [](classModulPDF& w) {
                w.LoadFont("F1", "Symbol", 0);
                w.LoadFontStandard("F2", "Symbol", 0);
                w.BeginPage();
                w.DrawText(10, 700, "abc", "F1", 12);
                w.DrawText(10, 650, "pqr", "F2", 12);
                w.EndPage();
            },
            [legacy](classModulPDF& w) { w.LegacyFonts(legacy); });
        EXPECT_NE(pdf.object(5).find("/Subtype /TrueType\r/Name /F1\r/BaseFont /Symbol\r"),
                  std::string::npos);
        EXPECT_EQ(pdf.object(7),
                  "<< /Type /Font /Subtype /Type1 /Name /F2 /BaseFont /Symbol >>\r\n");
        const std::string text = pdf.pdftotext();
        EXPECT_NE(text.find("\u03B1\u03B2\u03C7"), std::string::npos) << text;
        EXPECT_NE(text.find("\u03C0\u03B8\u03C1"), std::string::npos) << text;
    }
}

TEST_F(ClassModulPdfTest, StyleOutsideZeroToThreeIsRefusedWithoutWritingAnObject) {
    // The throws come before any object is written, so the valid LoadFont still takes 5 and 6,
    // then the page 7, content 8 and length 9.
    const PdfChecker pdf = write([](classModulPDF& w) {
        EXPECT_THROW(w.LoadFont("F1", "Arial", 4), std::invalid_argument);
        EXPECT_THROW(w.LoadFontStandard("F1", "Arial", -1), std::invalid_argument);
        w.LoadFont("F1", "Arial", 0);
        w.BeginPage();
        w.EndPage();
    });
    EXPECT_EQ(pdf.objectOrder(), (std::vector<int>{1, 2, 5, 6, 7, 8, 9, 4, 3}));
}

// ---------------------------------------------------------------------------------------------
// Graphics

TEST_F(ClassModulPdfTest, ColoursAreGreyLevelsOrPackedRgb) {
    struct Case {
        std::int32_t colour;
        bool fill;
        const char* written;
    };
    // Values from 0 to -255 are grey levels, -c / 255, so -51 gives 0.2. Others are packed bytes
    // with red lowest: 0x996633 gives red 0x33 = 0.2, green 0x66 = 0.4, blue 0x99 = 0.6. -256 is
    // 0xFFFFFF00, read as red 0 and green and blue 255.
    const Case cases[] = {
        {0, true, "0 g"},
        {-255, true, "1 g"},
        {255, true, "1 0 0 rg"},
        {-51, false, "0.2 G"},
        {0x996633, false, "0.2 0.4 0.6 RG"},
        {1, true, "0.004 0 0 rg"},
        {65280, true, "0 1 0 rg"},
        {-256, true, "0 1 1 rg"},
    };
    for (const Case& c : cases) {
        const PdfChecker pdf = drawOnePage([&](classModulPDF& w) {
            if (c.fill) {
                w.SetColorFill(c.colour);
            } else {
                w.SetColorStroke(c.colour);
            }
        });
        EXPECT_EQ(onePage(pdf), std::vector<std::string>{c.written}) << c.colour;
    }
}

TEST_F(ClassModulPdfTest, PaintingOptionsChooseTheOperator) {
    struct Case {
        int options;
        std::vector<std::string> after;
    };
    // Options are bits: 1 strokes, 2 closes, 4 fills. 3 writes h and then S; 5 fills and strokes
    // with B; 6 and 7 use f and b without a separate h; 15 sets a further bit and still gives b. 0
    // paints nothing, so the path stays open into the next segment.
    const Case cases[] = {
        {0, {}},    {1, {"S"}}, {2, {"h"}}, {3, {"h", "S"}}, {4, {"f"}},
        {5, {"B"}}, {6, {"f"}}, {7, {"b"}}, {15, {"b"}},
    };
    for (const Case& c : cases) {
        const PdfChecker pdf = drawOnePage([&](classModulPDF& w) {
            w.MoveTo(0, 0);
            w.LineTo(10, 20, c.options);
            if (c.options == 0) {
                // This segment ends the open path with S, so qpdf sees a complete path.
                w.LineTo(20, 0, 1);
            }
        });
        std::vector<std::string> expected{"0 0 m", "10 20 l"};
        expected.insert(expected.end(), c.after.begin(), c.after.end());
        if (c.options == 0) {
            expected.insert(expected.end(), {"20 0 l", "S"});
        }
        EXPECT_EQ(onePage(pdf), expected) << "options " << c.options;
    }
}

// A transformation's offsets are in the current unit, its factors as given; a saved state
// comes back with what was set after it forgotten.
TEST_F(ClassModulPdfTest, StateAndTransformation) {
    const PdfChecker pdf = drawOnePage(
        [](classModulPDF& w) {
            w.SaveState();
            // Offsets of 10 and -2 mm become 28.346 and -5.669 points, while the factors 0.961 and
            // 0.5 are written as given.
            w.Transform(0.961, 0, 0, 0.5, 10, -2);
            w.RestoreState();
        },
        [](classModulPDF& w) { w.ScaleMode(2); });
    EXPECT_EQ(onePage(pdf), (std::vector<std::string>{"q", "0.961 0 0 0.5 28.346 -5.669 cm", "Q"}));
}

TEST_F(ClassModulPdfTest, LineAndTextStyleSettersWriteTheirOperators) {
    const PdfChecker pdf = drawOnePage(
        [](classModulPDF& w) {
            // In millimetres 0.5 becomes 1.417 and the dash 3 and 1.5 become 8.504 and 4.252;
            // SetDash(0, 0) writes a solid line, "[ ] 0 d"; the scaling is a percentage and is not
            // converted.
            w.SetLineWidth(0.5);
            w.SetDash(0, 0);
            w.SetDash(3, 1.5);
            w.SetTextHorizontalScaling(80);
            w.Curve(1, 2, 3, 4, 5, 6, 1);
        },
        [](classModulPDF& w) { w.ScaleMode(2); });
    EXPECT_EQ(onePage(pdf),
              (std::vector<std::string>{"1.417 w", "[ ] 0 d", "[8.504 4.252] 0 d", "80 Tz",
                                        "2.835 5.669 8.504 11.339 14.173 17.008 c", "S"}));
}

TEST_F(ClassModulPdfTest, RectanglesPlainAndRounded) {
    // Options 4 fill the rectangle; the leading "n" ends any path left open before it.
    const PdfChecker plain = drawOnePage([](classModulPDF& w) { w.Rectangle(10, 20, 30, 40, 4); });
    EXPECT_EQ(onePage(plain), (std::vector<std::string>{"n", "10 20 30 40 re", "f"}));

    const PdfChecker rounded =
        drawOnePage([](classModulPDF& w) { w.Rectangle(10, 20, 30, 40, 1, 4); });
    EXPECT_EQ(onePage(rounded), (std::vector<std::string>{
                                    "n", "14 20 m", "36 20 l", "38.2 20 40 21.8 40 24 c", "40 56 l",
                                    "40 58.2 38.2 60 36 60 c", "14 60 l", "11.8 60 10 58.2 10 56 c",
                                    "10 24 l", "10 21.8 11.8 20 14 20 c", "S"}));
}

TEST_F(ClassModulPdfTest, RoundedRectangleWithALargeRadiusHasHalfCircleCaps) {
    // Height 20: the radius is clamped to 10, the straight sides vanish and each end is a half
    // circle from the bottom edge to the top edge.
    const PdfChecker pdf =
        drawOnePage([](classModulPDF& w) { w.Rectangle(10, 10, 100, 20, 5, 50); });
    EXPECT_EQ(onePage(pdf),
              (std::vector<std::string>{"n", "20 10 m", "100 10 l", "105.5 10 110 14.5 110 20 c",
                                        "110 20 l", "110 25.5 105.5 30 100 30 c", "20 30 l",
                                        "14.5 30 10 25.5 10 20 c", "10 20 l",
                                        "10 14.5 14.5 10 20 10 c", "B"}));
}

TEST_F(ClassModulPdfTest, FormObjectsAreDrawnFirstOnThePagesTheirOptionsSelect) {
    // The expected heads show the options as bits: 2 puts a form on even pages, 4 on odd ones, and
    // 8 keeps it off the first page, so OddNotFirst (12) appears only on page 3. Forms are drawn
    // before the page's own text, in the order they were started. With a 10-point margin the box
    // is 10, 10, 585.2 and 832.
    const PdfChecker pdf = write(
        [](classModulPDF& w) {
            w.LoadFont("F1", "Arial", 0);
            w.StartObject("Hdr", 7);
            w.DrawText(20, 800, "Antet", "F1", 10);
            w.EndObject();
            w.StartObject("Even", 2);
            w.MoveTo(0, 0);
            w.EndObject();
            w.StartObject("OddNotFirst", 12);
            w.MoveTo(0, 0);
            w.EndObject();
            w.StartObject("Odd", 4);
            w.MoveTo(0, 0);
            w.EndObject();
            for (int page = 1; page <= 3; ++page) {
                EXPECT_EQ(w.BeginPage(), page);
                w.DrawText(20, 400, "Pagina " + std::to_string(page), "F1", 10);
                w.EndPage();
            }
            EXPECT_EQ(w.Pages(), 3);
        },
        [](classModulPDF& w) { w.Margin(10); });
    // Font 5-6, forms 7-8, 9-10, 11-12, 13-14; pages at 15, 18, 21 with their contents after.
    EXPECT_EQ(pdf.object(7),
              "<<\r/Type /XObject\r/Subtype /Form\r/FormType 1\r/Name /Hdr\r"
              "/BBox [10 10 585.2 832]\r/Matrix [1 0 0 1 0 0]\r/Length 8 0 R >>\rstream\r\n"
              "BT\r\n/F1 10 Tf\r\n20 800 Td\r\n(Antet) Tj\r\nET\r\nendstream\r\n");
    const std::vector<std::vector<std::string>> expectedHeads = {
        {"/Hdr Do", "/Odd Do", "BT"},
        {"/Hdr Do", "/Even Do", "BT"},
        {"/Hdr Do", "/OddNotFirst Do", "/Odd Do", "BT"},
    };
    for (int page = 0; page < 3; ++page) {
        // Each page takes three numbers: the page, its content and that content's length, so the
        // contents are at 16, 19 and 22.
        const auto records = pdf.contentRecords(16 + 3 * page);
        const auto& head = expectedHeads[static_cast<std::size_t>(page)];
        ASSERT_GE(records.size(), head.size());
        EXPECT_EQ(std::vector<std::string>(records.begin(),
                                           records.begin() + static_cast<long>(head.size())),
                  head)
            << "page " << page + 1;
    }
    EXPECT_NE(pdf.object(4).find("/XObject <<\r\r/Hdr 7 0 R \r/Even 9 0 R \r/OddNotFirst 11 0 R "
                                 "\r/Odd 13 0 R \r>>"),
              std::string::npos)
        << pdf.object(4);
    EXPECT_NE(pdf.object(3).find("/Count 3\r"), std::string::npos);
    EXPECT_NE(pdf.object(3).find("/Kids [15 0 R 18 0 R 21 0 R  ]"), std::string::npos);

    const std::string text = pdf.pdftotext();
    std::size_t headers = 0;
    // Three headers mean Hdr was drawn once on each of the three pages.
    for (std::size_t at = text.find("Antet"); at != std::string::npos;
         at = text.find("Antet", at + 1)) {
        ++headers;
    }
    EXPECT_EQ(headers, 3U) << text;
    EXPECT_NE(text.find("Pagina 3"), std::string::npos);
}

// ---------------------------------------------------------------------------------------------
// Images

struct BmpContent {
    // compression and coloursUsed default to 0; coloursUsed set to fewer entries than the depth
    // allows gives a short palette, and a signature other than BM makes a file that is not a
    // bitmap.
    int bits;
    std::int32_t width;
    std::int32_t height;
    std::vector<std::array<std::uint8_t, 4>> palette;
    std::vector<std::string> storedRows;
    std::uint32_t compression = 0;
    std::uint32_t coloursUsed = 0;
    const char* signature = "BM";
};

// Stores the value little-endian, low byte first, over four bytes already present in the string.
void putU32(std::string& out, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

// A Windows bitmap with the given stored rows (padding included), first row = bottom row.
std::string bmpFile(const BmpContent& content) {
    // 54 bytes are the 14-byte file header and the 40-byte info header. Offsets: 2 file size, 10
    // pixel offset, 14 header size, 18 width, 22 height, 26 planes, 28 bits, 30 compression, 46
    // colours used. The pixel offset is set once the palette is appended, and the file size last.
    std::string file(54, '\0');
    file[0] = content.signature[0];
    file[1] = content.signature[1];
    putU32(file, 14, 40);
    putU32(file, 18, static_cast<std::uint32_t>(content.width));
    putU32(file, 22, static_cast<std::uint32_t>(content.height));
    file[26] = 1;
    file[28] = static_cast<char>(content.bits);
    putU32(file, 30, content.compression);
    putU32(file, 46, content.coloursUsed);
    for (const auto& entry : content.palette) {
        file.append(reinterpret_cast<const char*>(entry.data()), 4);
    }
    putU32(file, 10, static_cast<std::uint32_t>(file.size()));
    for (const std::string& row : content.storedRows) {
        file += row;
    }
    putU32(file, 2, static_cast<std::uint32_t>(file.size()));
    return file;
}

class ClassModulPdfImageTest : public ClassModulPdfTest {
  protected:
    std::filesystem::path bmp(const BmpContent& content) {
        const auto path = dir_.path() / ("img" + std::to_string(++images_) + ".bmp");
        // The temporary stream is flushed and closed at the end of the statement, before the
        // writer opens the file.
        std::ofstream(path, std::ios::binary) << bmpFile(content);
        return path;
    }

    // Loads one bitmap as "Img", draws it on a page and returns the document.
    PdfChecker withBitmap(const std::filesystem::path& path, int colourMode, bool ascii85 = false) {
        return write(
            [&](classModulPDF& w) {
                EXPECT_TRUE(w.LoadImgFromBMPFile("Img", path, colourMode));
                w.BeginPage();
                w.DrawImg("Img", 10, 200, 100, 50);
                w.EndPage();
            },
            [&](classModulPDF& w) { w.EncodeASCII85(ascii85); });
    }

    int images_ = 0;
};

// Padding is filled with 0xEE, so any padding copied into the PDF shows in the compared bytes.
std::string pad(std::string row, std::size_t to) {
    row.resize(to, '\xEE');
    return row;
}

TEST_F(ClassModulPdfImageTest, OneBitRowsOf33PixelsKeepFiveOfEightBytes) {
    const auto path =
        bmp({1,
             33,
             2,
             {{0, 0, 0, 0}, {0x30, 0x20, 0x10, 0}},
             {pad("\xAA\x55\xFF\x01\x80", 8), pad(std::string("\x01\x02\x03\x04\x00", 5), 8)}});
    // 33 one-bit pixels need 5 bytes, while the bitmap stores rows in multiples of four, 8 bytes.
    // In "/Indexed /DeviceRGB 1" the 1 is the highest index of the two palette colours.
    const PdfChecker pdf = withBitmap(path, 0);
    EXPECT_EQ(pdf.object(5),
              "<<\r/Type /XObject\r/Subtype /Image\r/Name /Img\r/Width 33\r/Height 2\r\n"
              "/BitsPerComponent 1\r/ColorSpace [/Indexed /DeviceRGB 1 7 0 R]\r/Length 6 0 R\r\n"
              ">>\rstream\r\n" +
                  std::string("\xAA\x55\xFF\x01\x80\x01\x02\x03\x04\x00", 10) + "\rendstream\r\n");
    EXPECT_EQ(pdf.object(6), "10\r\n");
    // Palette entries are stored blue, green, red and unused, and are written red, green, blue, so
    // the second entry becomes 10 20 30.
    EXPECT_EQ(pdf.streamData(7), std::string("\0\0\0\x10\x20\x30", 6));
    EXPECT_TRUE(pdf.object(7).starts_with("<</Length 6 >>\rstream\r\n"));
    const auto records = pdf.contentRecords(9);
    // One record, since the drawing commands are split by CR only. The negative height maps the
    // first stored row, the bottom of the bitmap, to y = 150 and the top to 200, so the given y is
    // the picture's top edge.
    EXPECT_EQ(records, std::vector<std::string>{"q\r100  0 0 -50 10 200 cm\r/Img Do\rQ"});
    // Once an image is declared, the procedure set gains the image entries.
    EXPECT_NE(pdf.object(4).find("/ProcSet [/PDF /Text /ImageB /ImageC /ImageI ]\r/XObject <<\r"
                                 "/Img 5 0 R \r\r>>"),
              std::string::npos)
        << pdf.object(4);
}

TEST_F(ClassModulPdfImageTest, TwentyFourBitRowsOfFivePixelsKeepFifteenOfSixteenBytes) {
    const std::string bottom("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F", 15);
    const std::string top("\x10\x20\x30\x40\x50\x60\x70\x80\x90\xA0\xB0\xC0\xD0\xE0\xF0", 15);
    const auto path = bmp({24, 5, 2, {}, {pad(bottom, 16), pad(top, 16)}});
    const PdfChecker pdf = withBitmap(path, 0);
    EXPECT_NE(pdf.object(5).find("/BitsPerComponent 8\r/ColorSpace /DeviceRGB\r/Length 6 0 R"),
              std::string::npos);
    // Blue, green, red in the file become red, green, blue; the bottom row stays first.
    EXPECT_EQ(pdf.streamData(5),
              std::string("\x03\x02\x01\x06\x05\x04\x09\x08\x07\x0C\x0B\x0A\x0F\x0E\x0D"
                          "\x30\x20\x10\x60\x50\x40\x90\x80\x70\xC0\xB0\xA0\xF0\xE0\xD0",
                          30));
    EXPECT_EQ(pdf.object(6), "30\r\n");
    // Without a palette the page is 7, its content 8 and that content's length 9.
    EXPECT_EQ(pdf.objectOrder(), (std::vector<int>{1, 2, 5, 6, 7, 8, 9, 4, 3}));
}

TEST_F(ClassModulPdfImageTest, GreyModeWeighsTheChannelsAndCapsAt255) {
    // Pixels in file order (blue, green, red): white, red 10 green 20 blue 30, pure blue.
    const auto path =
        bmp({24, 3, 1, {}, {pad(std::string("\xFF\xFF\xFF\x1E\x14\x0A\xFF\x00\x00", 9), 12)}});
    // Grey is 0.33 red + 0.59 green + 0.11 blue, rounded and capped at 255. White gives 262.65,
    // capped to 255; red 10, green 20 and blue 30 give 18.4, so 18 (0x12); pure blue gives 28.05,
    // so 28 (0x1C).
    const PdfChecker pdf = withBitmap(path, 1);
    EXPECT_NE(pdf.object(5).find("/ColorSpace /DeviceGray\r"), std::string::npos);
    EXPECT_EQ(pdf.streamData(5), std::string("\xFF\x12\x1C", 3));
}

TEST_F(ClassModulPdfImageTest, PaletteImagesOfFourAndEightBits) {
    std::vector<std::array<std::uint8_t, 4>> sixteen;
    for (std::uint8_t i = 0; i < 16; ++i) {
        sixteen.push_back(
            {static_cast<std::uint8_t>(i * 3), static_cast<std::uint8_t>(i * 2), i, 0});
    }
    // 3 pixels of 4 bits: 2 bytes kept of 4 stored.
    const PdfChecker four =
        withBitmap(bmp({4, 3, 2, sixteen, {pad("\x12\x30", 4), pad("\x45\x60", 4)}}), 0);
    EXPECT_NE(
        four.object(5).find("/BitsPerComponent 4\r/ColorSpace [/Indexed /DeviceRGB 15 7 0 R]"),
        std::string::npos);
    EXPECT_EQ(four.streamData(5), std::string("\x12\x30\x45\x60", 4));
    std::string lookup;
    for (int i = 0; i < 16; ++i) {
        lookup += {static_cast<char>(i), static_cast<char>(i * 2), static_cast<char>(i * 3)};
    }
    EXPECT_EQ(four.streamData(7), lookup);

    // Grey mode turns the palette into grey levels; a short palette is completed with black.
    const PdfChecker eight = withBitmap(bmp({8,
                                             2,
                                             1,
                                             {{0, 0, 0xFF, 0}, {0xFF, 0xFF, 0xFF, 0}},
                                             {pad(std::string("\x01\x00", 2), 4)},
                                             0,
                                             2}),
                                        1);
    EXPECT_NE(eight.object(5).find("/ColorSpace [/Indexed /DeviceGray 255 7 0 R]"),
              std::string::npos);
    EXPECT_EQ(eight.streamData(5), std::string("\x01\x00", 2));
    std::string greys(256, '\0');
    greys[0] = static_cast<char>(84);  // 0.33 x 255
    greys[1] = static_cast<char>(255);
    EXPECT_EQ(eight.streamData(7), greys);
}

TEST_F(ClassModulPdfImageTest, TopDownBitmapComesOutBottomUp) {
    // A negative height marks rows stored top first; the output still starts with the bottom row,
    // so the second stored row, 2, comes first.
    const auto path = bmp({8,
                           1,
                           -2,
                           {{0, 0, 0, 0}, {1, 1, 1, 0}, {2, 2, 2, 0}},
                           {pad("\x01", 4), pad("\x02", 4)},
                           0,
                           3});
    const PdfChecker pdf = withBitmap(path, 0);
    EXPECT_NE(pdf.object(5).find("/Height 2\r"), std::string::npos);
    EXPECT_EQ(pdf.streamData(5), std::string("\x02\x01", 2));
}

TEST_F(ClassModulPdfImageTest, UnreadableBitmapsDeclareNothing) {
    const std::string row = pad("\x01\x02\x03", 4);
    const std::vector<std::filesystem::path> refused = {
        bmp({24, 1, 1, {}, {row}, 0, 0, "PK"}),
        bmp({24, 1, 1, {}, {row}, 1}),  // compressed
        bmp({16, 1, 1, {}, {row}}),     // 16 bits per pixel
        bmp({24, 1, 3, {}, {row}}),     // rows missing
        bmp({8, 1, 1, {}, {}}),         // palette missing
        dir_.path() / "absent.bmp",
    };
    for (const auto& path : refused) {
        const PdfChecker pdf = write([&](classModulPDF& w) {
            EXPECT_FALSE(w.LoadImgFromBMPFile("Img", path, 0)) << path;
            w.BeginPage();
            w.EndPage();
        });
        // A refused load takes no object number, so the page stays 5, its content 6 and the length
        // 7, and no XObject dictionary appears.
        EXPECT_EQ(pdf.objectOrder(), (std::vector<int>{1, 2, 5, 6, 7, 4, 3})) << path;
        EXPECT_EQ(pdf.object(4).find("/XObject"), std::string::npos);
    }
}

TEST_F(ClassModulPdfImageTest, Ascii85EncodesPixelsAndPaletteAndQpdfDecodesThem) {
    std::vector<std::array<std::uint8_t, 4>> palette(256, {0, 0, 0, 0});
    palette[1] = {0x11, 0x22, 0x33, 0};
    // "Man " gives 9jqo^, four zero bytes give z, the last two bytes three characters.
    const std::string pixels("Man \0\0\0\0ab", 10);
    const auto path = bmp({8, 10, 1, palette, {pad(pixels, 12)}});
    // The pixel stream has 11 characters, so the length object says 11. The palette of 256 entries
    // decodes to 768 bytes; entry 1 is stored 11 22 33 and comes out as 33 22 11 at bytes 3 to 5.
    const PdfChecker pdf = withBitmap(path, 0, true);
    EXPECT_NE(pdf.object(5).find("/Height 1\r/Filter /ASCII85Decode\r\n/BitsPerComponent 8"),
              std::string::npos)
        << pdf.object(5);
    EXPECT_EQ(pdf.streamData(5), "9jqo^z@:B~>");
    EXPECT_EQ(pdf.object(6), "11\r\n");
    EXPECT_TRUE(pdf.object(7).starts_with("<</Filter /ASCII85Decode\r/Length "));
    EXPECT_EQ(pdf.qpdfStreamData(5), pixels);
    std::string lookup(768, '\0');
    lookup[3] = '\x33';
    lookup[4] = '\x22';
    lookup[5] = '\x11';
    EXPECT_EQ(pdf.qpdfStreamData(7), lookup);
}

// Compressed pictures decode to the same pixels, with or without ASCII85 around them, from a
// bitmap file or from memory, in colour and in grey; a smooth picture takes a fraction of its
// pixels' bytes.
TEST_F(ClassModulPdfImageTest, CompressedPicturesDecodeToTheirPixels) {
    constexpr int kWidth = 61;
    constexpr int kHeight = 40;
    std::vector<std::string> rows;
    std::string rgb;
    std::string grey;
    for (int y = 0; y < kHeight; ++y) {
        std::string row;
        for (int x = 0; x < kWidth; ++x) {
            const auto blue = static_cast<char>(x * 4);
            const auto green = static_cast<char>(y * 6);
            const auto red = static_cast<char>((x + y) % 7 == 0 ? 250 : 30);
            row += std::string{blue, green, red};
            rgb += std::string{red, green, blue};
            grey += static_cast<char>(
                std::min<long>(std::lround(0.33 * static_cast<unsigned char>(red) +
                                           0.59 * static_cast<unsigned char>(green) +
                                           0.11 * static_cast<unsigned char>(blue)),
                               255));
        }
        // 61 pixels × 3 = 183 bytes, padded to 184, the next multiple of four.
        rows.push_back(pad(row, (kWidth * 3 + 3) / 4 * 4));
    }
    // Objects: Colour 5, Grey 7, Memory 9, Indexed 11 with its palette 13, each followed by its
    // length. The array rows go in the order given, the same bottom-first order as the bitmap
    // rows, so Memory decodes to rgb like Colour.
    const auto path = bmp({24, kWidth, kHeight, {}, rows});
    std::vector<std::array<std::uint8_t, 4>> palette(16, {0, 0, 0, 0});
    palette[3] = {0x10, 0x20, 0x30, 0};
    const auto indexed = bmp({4, 4, 1, palette, {pad("\x03\x30", 4)}});
    for (const bool ascii85 : {false, true}) {
        SCOPED_TRACE(ascii85 ? "ASCII85" : "binary");
        const PdfChecker pdf = write(
            [&](classModulPDF& w) {
                EXPECT_TRUE(w.LoadImgFromBMPFile("Colour", path, 0));
                EXPECT_TRUE(w.LoadImgFromBMPFile("Grey", path, 1));
                w.LoadImgFromArray("Memory", std::vector<std::uint8_t>(rgb.begin(), rgb.end()), {},
                                   kWidth, kHeight, 24, 0);
                EXPECT_TRUE(w.LoadImgFromBMPFile("Indexed", indexed, 0));
                w.BeginPage();
                w.DrawImg("Colour", 10, 200, 100, 50);
                w.EndPage();
            },
            [&](classModulPDF& w) {
                w.EncodeASCII85(ascii85);
                w.CompressImages(true);
            });
        const std::string filter =
            ascii85 ? "/Filter [/ASCII85Decode /FlateDecode]" : "/Filter /FlateDecode";
        // Predictor 15 applies PNG row prediction over 3 colours of 8 bits and 61 columns. With
        // ASCII85 in front, the parameters become an array whose first entry, null, belongs to the
        // ASCII85 filter.
        EXPECT_NE(
            pdf.object(5).find(filter + (ascii85 ? "\r/DecodeParms [null " : "\r/DecodeParms ") +
                               "<< /Predictor 15 /Colors 3 /BitsPerComponent 8 /Columns 61 "
                               ">>"),
            std::string::npos)
            << pdf.object(5);
        EXPECT_EQ(pdf.qpdfStreamData(5), rgb);
        EXPECT_NE(pdf.object(7).find("/Colors 1 "), std::string::npos) << pdf.object(7);
        EXPECT_EQ(pdf.qpdfStreamData(7), grey);
        EXPECT_EQ(pdf.qpdfStreamData(9), rgb);
        // The smooth gradient must compress below a quarter of its 7320 pixel bytes.
        EXPECT_LT(pdf.streamData(9).size(), rgb.size() / 4);
        // An indexed picture and its palette are compressed without predictors.
        EXPECT_EQ(pdf.object(11).find("/DecodeParms"), std::string::npos) << pdf.object(11);
        EXPECT_EQ(pdf.qpdfStreamData(11), "\x03\x30");
        EXPECT_TRUE(pdf.object(13).starts_with("<<" + filter + "\r/Length ")) << pdf.object(13);
        // Sixteen palette entries make 48 bytes; entry 3, stored 10 20 30, decodes to 30 20 10 at
        // bytes 9 to 11.
        std::string lookup(48, '\0');
        lookup[9] = '\x30';
        lookup[10] = '\x20';
        lookup[11] = '\x10';
        EXPECT_EQ(pdf.qpdfStreamData(13), lookup);
    }
}

// A JPEG goes into the file as it is, for the reader to decode, with or without ASCII85
// around it. A file that is no such JPEG declares nothing.
TEST_F(ClassModulPdfImageTest, JpegPicturesGoInAsTheyAre) {
    const auto bitmap = dir_.path() / "photo.bmp";
    Bitmaps::photo(bitmap, 40, 30);
    const auto jpeg = dir_.path() / "photo.jpg";
    Bitmaps::jpeg(bitmap, 40, 30, jpeg);
    std::ifstream in(jpeg, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    for (const bool ascii85 : {false, true}) {
        SCOPED_TRACE(ascii85 ? "ASCII85" : "binary");
        const PdfChecker pdf = write(
            [&](classModulPDF& w) {
                EXPECT_TRUE(w.LoadImgFromJPEGFile("Photo", jpeg));
                // A bitmap passed as a JPEG is refused and its name never reaches the resources.
                EXPECT_FALSE(w.LoadImgFromJPEGFile("Bitmap", bitmap));
                w.BeginPage();
                w.DrawImg("Photo", 10, 200, 40, 30);
                w.EndPage();
            },
            [&](classModulPDF& w) { w.EncodeASCII85(ascii85); });
        EXPECT_EQ(
            pdf.object(5),
            "<<\r/Type /XObject\r/Subtype /Image\r/Name /Photo\r/Width 40\r/Height 30" +
                std::string(ascii85 ? "\r/Filter [/ASCII85Decode /DCTDecode]"
                                    : "\r/Filter /DCTDecode") +
                "\r\n/BitsPerComponent 8\r/ColorSpace /DeviceRGB\r/Length 6 0 R\r\n>>\rstream\r\n" +
                pdf.streamData(5) + "\rendstream\r\n");
        if (ascii85) {
            // qpdf undoes both filters: 40 x 30 pixels of three bytes.
            EXPECT_EQ(pdf.qpdfStreamData(5).size(), 40u * 30u * 3u);
        } else {
            // Without ASCII85 the stream is the JPEG file byte for byte.
            EXPECT_EQ(pdf.streamData(5), bytes);
        }
        EXPECT_EQ(pdf.object(4).find("/Bitmap"), std::string::npos);
        int status = 0;
        // pdftoppm printing nothing means poppler decoded the JPEG without complaint.
        EXPECT_EQ(pdf.pdftoppm(dir_.path() / "page", status), "");
        EXPECT_EQ(status, 0);
    }
}

TEST_F(ClassModulPdfImageTest, AKeptPictureIsReadAgainOnceItsFileChanges) {
    const std::string red("\x00\x00\xFF\x00\x00\xFF", 6);
    const std::string blue("\xFF\x00\x00\xFF\x00\x00", 6);
    const auto path = bmp({24, 2, 1, {}, {pad(red, 8)}});
    EXPECT_EQ(withBitmap(path, 0, true).qpdfStreamData(5), std::string("\xFF\0\0\xFF\0\0", 6));
    EXPECT_EQ(withBitmap(path, 0, true).qpdfStreamData(5), std::string("\xFF\0\0\xFF\0\0", 6));
    // The same size, written a moment later: the next document takes the new picture.
    const auto before = std::filesystem::last_write_time(path);
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        << bmpFile({24, 2, 1, {}, {pad(blue, 8)}});
    // The write time is moved on explicitly, because a rewrite within the same second can leave it
    // unchanged; in grey mode pure blue gives 0.11 × 255 = 28.05, so 0x1C.
    std::filesystem::last_write_time(path, before + std::chrono::seconds(1));
    EXPECT_EQ(withBitmap(path, 0, true).qpdfStreamData(5), std::string("\0\0\xFF\0\0\xFF", 6));
    EXPECT_EQ(withBitmap(path, 1, true).qpdfStreamData(5), std::string("\x1C\x1C", 2));
}

TEST_F(ClassModulPdfImageTest, LoadImgFromArrayOf24BitsNeedsNoPalette) {
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < 4 * 3 * 3; ++i) {
        pixels.push_back(static_cast<std::uint8_t>(i * 7));
    }
    const PdfChecker pdf = write(
        [&](classModulPDF& w) {
            // A 24-bit array needs no palette: 4 × 3 pixels of 3 bytes are 36 bytes, and the image
            // is 5, its length 6, then page 7, content 8 and its length 9.
            w.LoadImgFromArray("Pic", pixels, {}, 4, 3, 24, 0);
            w.BeginPage();
            w.DrawImg("Pic", 0, 100, 40, 30);
            w.EndPage();
        },
        [](classModulPDF& w) { w.EncodeASCII85(true); });
    EXPECT_EQ(pdf.qpdfStreamData(5), std::string(pixels.begin(), pixels.end()));
    EXPECT_EQ(pdf.objectOrder(), (std::vector<int>{1, 2, 5, 6, 7, 8, 9, 4, 3}));
    // With ASCII85, the length object counts the encoded characters, not the 36 pixel bytes.
    EXPECT_EQ(pdf.object(6), std::to_string(pdf.streamData(5).size()) + "\r\n");
}

// A document built like an invoice, with every kind of object, as a viewer sees it: poppler
// renders both pages without a complaint and the red bar and the grey-scale logo land where
// they were drawn (top-left origin in the picture, bottom-left on the page).
TEST_F(ClassModulPdfImageTest, ADocumentLikeAnInvoiceRendersInAViewer) {
    std::vector<std::string> rows;
    for (int y = 0; y < 8; ++y) {
        std::string row;
        // Eight pixels of 3 bytes fill 24 bytes, already a multiple of four, so padding adds
        // nothing.
        for (int x = 0; x < 8; ++x) row += std::string("\x00\x00\xFF", 3);  // red in BGR
        rows.push_back(pad(row, 24));
    }
    const auto logo = bmp({24, 8, 8, {}, rows});
    const PdfChecker pdf = write(
        [&](classModulPDF& w) {
            w.LoadFont("Fnt1", "Arial", 1);
            w.LoadFont("Fnt2", "Times New Roman", 0);
            w.LoadFontStandard("Fnt3", "Courier New", 0);
            // Grey mode turns the red logo into 0.33 × 255, about 84, which the rendered page must
            // show.
            ASSERT_TRUE(w.LoadImgFromBMPFile("Logo", logo, 1));
            w.StartObject("Chenar", 7);
            w.SetLineWidth(1);
            w.Rectangle(20, 20, 555, 802, 1, 8);
            w.EndObject();
            for (int page = 1; page <= 2; ++page) {
                w.BeginPage();
                w.SetColorFill(255);
                w.Rectangle(100, 700, 200, 40, 4);
                w.SetColorFill(0);
                w.DrawText(300, 780, "FACTURA (fiscala) nr. " + std::to_string(page), "Fnt1", 14,
                           2);
                w.DrawText(50, 650, "Cumparator: Ţară Şcoală SRL", "Fnt2", 10);
                w.DrawText(545, 650, "Total: 1,234.56", "Fnt3", 9, 1);
                w.MoveTo(50, 640);
                w.LineTo(545, 640, 1);
                w.SetDash(3, 2);
                w.Rectangle(300, 400, 100, 50, 5, 10);
                w.DrawImg("Logo", 40, 800, 40, 40);
                w.EndPage();
            }
        },
        [](classModulPDF& w) { w.EncodeASCII85(true); });

    int status = -1;
    const std::string messages = pdf.pdftoppm(dir_.path() / "view", status);
    ASSERT_EQ(status, 0) << messages;
    EXPECT_EQ(messages, "");

    for (const char* page : {"view-1.ppm", "view-2.ppm"}) {
        std::ifstream in(dir_.path() / page, std::ios::binary);
        ASSERT_TRUE(in) << page;
        std::string magic;
        int width = 0, height = 0, maxValue = 0;
        in >> magic >> width >> height >> maxValue;
        in.get();
        ASSERT_EQ(magic, "P6");
        ASSERT_GT(width, 590);
        ASSERT_EQ(height, 842);
        std::string pixels((std::istreambuf_iterator<char>(in)), {});
        const auto at = [&](int x, int yFromBottom) {
            // Rows in the image run from the top, so y counted from the bottom is row height - y.
            const auto i = static_cast<std::size_t>(((height - yFromBottom) * width + x) * 3);
            return std::array<int, 3>{static_cast<unsigned char>(pixels[i]),
                                      static_cast<unsigned char>(pixels[i + 1]),
                                      static_cast<unsigned char>(pixels[i + 2])};
        };
        // The bar covers x 100 to 300 and y 700 to 740 and is filled with colour 255, pure red.
        EXPECT_EQ(at(200, 720), (std::array<int, 3>{255, 0, 0})) << page << ": red bar";
        // The logo drawn at 40, 800 with size 40 covers x 40 to 80 and y 760 to 800.
        const auto grey = at(60, 780);  // the red logo in grey mode
        EXPECT_EQ(grey[0], grey[1]) << page;
        EXPECT_NEAR(grey[0], 84, 2) << page << ": round(0.33 x 255)";
        EXPECT_EQ(at(300, 300), (std::array<int, 3>{255, 255, 255})) << page << ": paper";
    }
    // Ţ and Ş, absent from Windows-1252, were written as their base letters T and S.
    EXPECT_NE(pdf.pdftotext().find("Cumparator: Tara Scoala SRL"), std::string::npos);
}

}  // namespace

}  // namespace quorint::test
