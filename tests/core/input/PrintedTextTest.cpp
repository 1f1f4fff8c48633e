#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "FixedClock.h"
#include "HostileText.h"
#include "PdfText.h"
#include "PrintCompany.h"
#include "ScriptedPrompter.h"
#include "core/output/files/DocumentPdf.h"

namespace quorint::test {
namespace {

namespace fs = std::filesystem;

// pdftotext shows a run of blanks as it pleases; one blank stands for any run.
std::string blanksJoined(const std::string& text) {
    std::string joined;
    for (const char c : text) {
        const bool blank = c == ' ' || c == '\n';
        if (blank && (joined.empty() || joined.back() == ' ')) continue;
        joined += blank ? ' ' : c;
    }
    while (!joined.empty() && joined.back() == ' ') joined.pop_back();
    return joined;
}

class PrintedTextTest : public ::testing::Test {
  protected:
    DocumentPdf action() {
        return DocumentPdf(company_.db(), prompter_, clock_,
                           {company_.home(), "RO1", company_.settingsFile(), "credit", true});
    }

    // An invoice of the series given, its client and product named `text` as far as the
    // editor's boxes take it.
    std::int64_t invoiceNamed(const std::string& text, const std::string& series = "AB") {
        DocumentRow document = PrintCompany::invoice();
        document.SerieDocument = series;
        document.NumarDocument = std::to_string(++number_);
        document.ClientNume = HostileText::firstCharacters(text, 250);
        DocumentLineRow line =
            PrintCompany::line(HostileText::firstCharacters(text, 224), "4", "10");
        line.ProdusUM = HostileText::firstCharacters(text, 7);
        return company_.add(document, {line});
    }

    PrintCompany company_;
    ScriptedPrompter prompter_;
    FixedClock clock_{2026, 3, 5, 10, 20, 30};
    int number_ = 0;
};

// The page shows what was stored: visible characters as they are (one without a glyph in the
// font as "?"), tabs and line breaks as blanks, other controls and invisible marks as nothing.
TEST_F(PrintedTextTest, ThePageShowsTheStoredTextsVisibleCharacters) {
    for (const HostileText& hostile : HostileText::all()) {
        SCOPED_TRACE(hostile.name);
        const std::int64_t id = invoiceNamed(hostile.text);
        const fs::path file = company_.home() / (std::to_string(id) + ".pdf");
        ASSERT_TRUE(action().write(id, file));
        const std::string page = blanksJoined(PdfText::of(file));
        // A name too long for its box is drawn as far as the box goes.
        const std::string shown =
            blanksJoined(hostile.printed.empty() ? HostileText::firstCharacters(hostile.text, 20)
                                                 : hostile.printed);
        EXPECT_NE(page.find(shown), std::string::npos) << shown << "\n" << page;
        // Once for the client, once for the product.
        EXPECT_NE(page.find(shown, page.find(shown) + 1), std::string::npos) << page;
    }
}

// The series names the file of each document: whatever a series holds, the file stays one
// name inside the folder it is written to.
TEST_F(PrintedTextTest, ASeriesNeverMovesTheFileOutOfItsFolder) {
    const fs::path folder = company_.home() / "out";
    fs::create_directories(folder);
    for (const HostileText& hostile : HostileText::all()) {
        SCOPED_TRACE(hostile.name);
        const std::int64_t id = invoiceNamed("Alfa", hostile.text);

        const auto written = action().writeInto(id, folder);
        ASSERT_TRUE(written);
        EXPECT_EQ(written->parent_path(), folder);
        EXPECT_TRUE(fs::is_regular_file(*written));

        const auto shown = action().show({"Factura", hostile.text, std::to_string(number_)},
                                         DocumentPdf::Flow::ForcedShow);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->parent_path(), company_.home() / "temp");
        EXPECT_TRUE(fs::is_regular_file(*shown));
    }
    // Nothing escaped above the company's folder.
    EXPECT_FALSE(fs::exists(company_.home().parent_path() / "etc"));
}

}  // namespace
}  // namespace quorint::test
