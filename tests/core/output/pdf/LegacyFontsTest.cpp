#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "FixedClock.h"
#include "TempDir.h"
#include "TestPaths.h"
#include "core/output/pdf/classModulPDF.h"

namespace quorint::test {

namespace {

std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes, with the fonts of the old files, a page that uses every family and style, the
// standard fonts, Symbol, aligned, rotated and spaced text, and letters inside and outside
// Windows-1252.
void writeOldStylePage(const std::filesystem::path& file, const Clock& clock) {
    classModulPDF pdf(file.parent_path(), clock);
    pdf.LegacyFonts(true);
    pdf.ScaleMode(2);
    pdf.Title("Factur\u0103 Bra\u0219ov");
    std::string name = file.string();
    pdf.InitPDFFile(name);
    const char* families[] = {"Times New Roman", "Arial", "Courier New"};
    int font = 0;
    for (const char* family : families) {
        for (int style = 0; style < 4; ++style) {
            pdf.LoadFont("Fnt" + std::to_string(++font), family, style);
        }
    }
    pdf.LoadFont("Sym", "Symbol", 0);
    pdf.LoadFontStandard("Fnt_std", "Courier New", 3);
    pdf.BeginPage();
    const std::string sentence =
        "Bra\u0219ov, T\u00e2rgu Mure\u0219, \u0218tefan, \u021a\u0103nd\u0103rei, "
        "Constan\u0163a, \u0141\u00f3d\u017a, Gy\u0151r (a\\b)";
    for (int i = 1; i <= font; ++i) {
        pdf.DrawText(190, 280 - i * 12, sentence, "Fnt" + std::to_string(i), 9, i % 3);
    }
    pdf.SetTextHorizontalScaling(80);
    pdf.DrawText(100, 100, sentence, "Fnt2", 8, 2, 30);
    pdf.DrawText(100, 80, "abc", "Sym", 10);
    pdf.DrawText(100, 60, sentence, "Fnt_std", 10, 1);
    pdf.EndPage();
    pdf.ClosePDFFile();
}

}  // namespace

// Files written with the old fonts must stay what they were, byte for byte: the reference was
// written by the writer before it could embed fonts.
TEST(LegacyFontsTest, OldStyleFilesStayByteForByteAsTheyWere) {
    const char* oldZone = std::getenv("TZ");
    const std::optional<std::string> savedZone =
        oldZone ? std::optional<std::string>(oldZone) : std::nullopt;
    setenv("TZ", "EET-2EEST,M3.5.0/3,M10.5.0/4", 1);
    tzset();
    TempDir dir;
    const FixedClock clock(2026, 3, 14, 10, 20, 30);
    const auto file = dir.path() / "old-style.pdf";
    writeOldStylePage(file, clock);
    if (savedZone) {
        setenv("TZ", savedZone->c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();

    const auto reference = TestPaths::source() / "tests/core/output/pdf/references/old-style.pdf";
    const std::string written = readAll(file);
    const std::string expected = readAll(reference);
    if (written != expected) {
        std::filesystem::copy_file(file, "old-style.actual.pdf",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    ASSERT_FALSE(expected.empty()) << "missing " << reference;
    EXPECT_TRUE(written == expected)
        << "differs from " << reference << "; written as old-style.actual.pdf";
}

}  // namespace quorint::test
