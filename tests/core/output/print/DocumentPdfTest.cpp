/*
 * Tests how DocumentPdf turns a stored document into a PDF. show writes it to a temporary folder,
 * or, when the SaveFirst setting is "1", to the path picked in a save dialog, and then opens it.
 * The Mail and ForcedShow flows always use the temporary folder. write draws to a given path
 * without asking. The fixture stores an invoice AB12 and a cancelled AB13. It records every save
 * dialog through SavePrompter and fixes the clock, so file names and dialog proposals can be
 * compared exactly.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "../pdf/PdfChecker.h"
#include "Bitmaps.h"
#include "FixedClock.h"
#include "PrintCompany.h"
#include "ScriptedPrompter.h"
#include "core/foundation/settings/IniFile.h"
#include "core/output/files/DocumentPdf.h"

namespace quorint::test {
namespace {

namespace fs = std::filesystem;

// The scripted prompter, remembering the name each save dialog proposed.
class SavePrompter final : public Prompter {
  public:
    // Every method except chooseSaveFile only forwards to the scripted prompter.
    void showMessage(MessageIcon icon, const std::string& text, const std::string& title) override {
        script.showMessage(icon, text, title);
    }
    bool askYesNo(MessageIcon icon, const std::string& text, const std::string& title) override {
        return script.askYesNo(icon, text, title);
    }
    std::optional<std::string> chooseOpenFile(const std::string& title,
                                              const std::string& filter) override {
        return script.chooseOpenFile(title, filter);
    }
    std::optional<std::string> chooseSaveFile(const std::string& title,
                                              const std::string& suggestedPath) override {
        // The proposal and title are recorded before the scripted answer is taken, so they are
        // kept even when the script answers with a cancel.
        proposed.push_back(suggestedPath);
        titles.push_back(title);
        return script.chooseSaveFile(title, suggestedPath);
    }
    std::optional<std::string> chooseFolder(const std::string& title) override {
        return script.chooseFolder(title);
    }
    std::optional<std::string> askPassword(const std::string& text,
                                           const std::string& title) override {
        return script.askPassword(text, title);
    }
    void openWithSystemViewer(const std::string& pathOrUrl) override {
        script.openWithSystemViewer(pathOrUrl);
    }

    // Holds the queued answers, one per dialog in order, and records what was opened and which
    // messages were shown.
    ScriptedPrompter script;
    std::vector<std::string> proposed;
    std::vector<std::string> titles;
};

std::set<std::string> filesIn(const fs::path& folder) {
    std::set<std::string> names;
    // A missing folder sets the error code instead of throwing, so the set comes back empty.
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

bool isPdf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A missing or shorter file leaves the zero bytes in place, so the comparison fails instead of
    // reading garbage.
    std::string head(5, '\0');
    in.read(head.data(), 5);
    return head == "%PDF-";
}

class DocumentPdfTest : public ::testing::Test {
  protected:
    DocumentPdfTest() {
        // The id of the first document, kept for write; the cancelled copy differs only in its
        // number and its Anulat flag.
        invoice_ = company_.add(PrintCompany::invoice(), {PrintCompany::line("Surub", "4", "10")});
        DocumentRow cancelled = PrintCompany::invoice();
        cancelled.NumarDocument = "13";
        cancelled.Anulat = true;
        company_.add(cancelled, {PrintCompany::line("Piulita", "1", "5")});
    }

    // Each call builds a fresh DocumentPdf over the same database, prompter, clock and settings
    // file.
    DocumentPdf action() {
        return DocumentPdf(company_.db(), prompter_, clock_,
                           {company_.home(), "RO1", company_.settingsFile(), "credit", true});
    }
    void saveFirst(const char* value) {
        IniFile::INIwrite(company_.settingsFile(), "Save", "SaveFirst", value);
    }
    fs::path temp() const { return company_.home() / "temp"; }

    PrintCompany company_;
    SavePrompter prompter_;
    // The names take a stamp of day, month, two-digit year, hour, minute and second from this
    // clock, so 10:20:30 ends the stamp with "102030".
    FixedClock clock_{2026, 3, 5, 10, 20, 30};
    // Set by the constructor to the id that company_.add returned.
    std::int64_t invoice_ = 0;
    const DocumentStore::Key key_{"Factura", "AB", "12"};
    const DocumentStore::Key cancelledKey_{"Factura", "AB", "13"};
};

// SaveFirst values other than "1" ("0", empty, "yes") all count as off. Each show leaves only its
// own file in the temporary folder: after AB12 at :30 and AB13 at :31, just the AB13 file is left,
// and old.pdf is gone too. The seconds run 30/31, 32/33 and 34/35. Nothing is proposed, and each
// of the six shows opens its file.
TEST_F(DocumentPdfTest, WithoutSaveFirstEachShowReplacesTheTemporaryFiles) {
    // The time in the names: 10:20:30, then one second later for each show.
    int second = 30;
    for (const char* value : {"0", "", "yes"}) {
        saveFirst(value);
        fs::create_directories(temp());
        std::ofstream(temp() / "old.pdf") << "old";

        const auto first = action().show(key_);
        clock_.advance(std::chrono::seconds(1));
        const auto next = action().show(cancelledKey_);
        clock_.advance(std::chrono::seconds(1));

        // The cancelled document's name gains "_anulat" before the stamp.
        ASSERT_TRUE(first && next) << value;
        EXPECT_EQ(first->parent_path(), temp());
        EXPECT_EQ(first->filename(),
                  "AlfaBetaSRL_Factura_AB12_0503261020" + std::to_string(second) + ".pdf");
        EXPECT_EQ(filesIn(temp()), (std::set<std::string>{"AlfaBetaSRL_Factura_AB13_anulat_"
                                                          "0503261020" +
                                                          std::to_string(second + 1) + ".pdf"}))
            << value;
        EXPECT_TRUE(isPdf(*next));
        second += 2;
    }
    EXPECT_TRUE(prompter_.proposed.empty());
    EXPECT_EQ(prompter_.script.opened().size(), 6u);
}

// With SaveFirst on, the first dialog proposes a bare name with no stamp, and the second proposes
// a full path in the folder of the previous save. The temporary folder is never created.
TEST_F(DocumentPdfTest, SaveFirstProposesTheNameAndWritesWhereTheUserChose) {
    saveFirst("1");
    const fs::path chosen = company_.home() / "ales.pdf";
    prompter_.script.answerPath(chosen.string());
    prompter_.script.answerPath((company_.home() / "anulat.pdf").string());

    EXPECT_EQ(action().show(key_), chosen);
    EXPECT_TRUE(action().show(cancelledKey_));

    // The second dialog opens in the folder the first one saved to, in Romanian.
    EXPECT_EQ(prompter_.proposed,
              (std::vector<std::string>{
                  "AlfaBetaSRL_Factura_AB12.pdf",
                  (company_.home() / "AlfaBetaSRL_Factura_AB13_anulat.pdf").string()}));
    EXPECT_EQ(prompter_.titles, (std::vector<std::string>{"Salvare ca", "Salvare ca"}));
    EXPECT_TRUE(isPdf(chosen));
    EXPECT_EQ(
        prompter_.script.opened(),
        (std::vector<std::string>{chosen.string(), (company_.home() / "anulat.pdf").string()}));
    // The saved files went where the user chose, so nothing was written to the temporary folder.
    EXPECT_FALSE(fs::exists(temp()));
}

// A cancelled dialog returns an empty result, shows no message, opens nothing and creates no
// temporary folder.
TEST_F(DocumentPdfTest, CancelledSaveDialogWritesAndOpensNothing) {
    saveFirst("1");
    prompter_.script.answerCancel();

    EXPECT_FALSE(action().show(key_));

    EXPECT_TRUE(prompter_.script.opened().empty());
    EXPECT_TRUE(prompter_.script.messages().empty());
    EXPECT_FALSE(fs::exists(temp()));
}

// Both flows skip the dialog even though SaveFirst is on. ForcedShow opens its file; Mail only
// writes it, so exactly one path is opened.
TEST_F(DocumentPdfTest, DoubleClickAndMailUseTheTemporaryFolderEvenWithSaveFirst) {
    saveFirst("1");

    const auto shown = action().show(key_, DocumentPdf::Flow::ForcedShow);
    const auto mailed = action().show(key_, DocumentPdf::Flow::Mail);

    ASSERT_TRUE(shown && mailed);
    EXPECT_EQ(shown->parent_path(), temp());
    EXPECT_EQ(mailed->parent_path(), temp());
    EXPECT_TRUE(isPdf(*mailed));
    EXPECT_TRUE(prompter_.proposed.empty());
    EXPECT_EQ(prompter_.script.opened(), std::vector<std::string>{shown->string()});
}

// The "lipsa" folder does not exist, so writing fails: show returns nothing, leaves no file and
// opens nothing.
TEST_F(DocumentPdfTest, FileThatCannotBeWrittenIsNeitherLeftNorOpened) {
    saveFirst("1");
    const fs::path nowhere = company_.home() / "lipsa" / "factura.pdf";
    prompter_.script.answerPath(nowhere.string());

    EXPECT_FALSE(action().show(key_));

    EXPECT_FALSE(fs::exists(nowhere));
    EXPECT_TRUE(prompter_.script.opened().empty());
}

// An unknown key to show, or an unknown id to write, gives false and creates no file.
TEST_F(DocumentPdfTest, MissingDocumentWritesNothing) {
    EXPECT_FALSE(action().show({"Factura", "AB", "99"}));
    EXPECT_FALSE(action().write(99, company_.home() / "x.pdf"));
    EXPECT_FALSE(fs::exists(company_.home() / "x.pdf"));
    EXPECT_TRUE(prompter_.script.opened().empty());
}

// Each "/" of the stored series becomes "_". So "../../" plus "x" gives ".._.._x", and the file
// stays directly inside the temporary folder.
TEST_F(DocumentPdfTest, NameFromStoredTextsStaysInsideTheTemporaryFolder) {
    DocumentRow sneaky = PrintCompany::invoice();
    sneaky.SerieDocument = "../../";
    sneaky.NumarDocument = "x";
    company_.add(sneaky, {});

    const auto file = action().show({"Factura", "../../", "x"}, DocumentPdf::Flow::Mail);

    ASSERT_TRUE(file);
    EXPECT_EQ(file->parent_path(), temp());
    EXPECT_EQ(file->filename(), "AlfaBetaSRL_Factura_.._.._x_050326102030.pdf");
}

// write needs no dialog and opens nothing, so it also works where no user is present.
TEST_F(DocumentPdfTest, WriteDrawsTheDocumentToTheGivenFileWithoutAsking) {
    const fs::path file = company_.home() / "out.pdf";
    ASSERT_TRUE(action().write(invoice_, file));
    EXPECT_TRUE(isPdf(file));
    EXPECT_TRUE(prompter_.script.opened().empty());
    EXPECT_TRUE(prompter_.proposed.empty());
}

// Names and titles keep every letter typed, those with diacritics as their base letters, and
// a file name holds no blanks; the document says it is Romanian and who issued it.
TEST_F(DocumentPdfTest, NamesAndTitlesKeepTheLettersAndTheDocumentNamesItsIssuer) {
    // The proposed name starts with the client's name, which drops its blanks, "&" and diacritics.
    // The blank inside the type becomes "-". The Title keeps the blanks and "&" but strips
    // diacritics; the Author keeps the supplier's name with its letters as typed.
    DocumentRow reversal = PrintCompany::invoice();
    reversal.TipDocument = "Factura storno";
    reversal.SerieDocument = "ȘB";
    reversal.NumarDocument = "7";
    reversal.ClientNume = "Ștefănești & Fiii SRL";
    reversal.FurnizorNume = "Întreprinderea Țărănească SRL";
    company_.add(reversal, {PrintCompany::line("Surub", "-1", "-10")});
    saveFirst("1");
    const fs::path chosen = company_.home() / "ales.pdf";
    prompter_.script.answerPath(chosen.string());

    ASSERT_TRUE(action().show({"Factura storno", "ȘB", "7"}));

    EXPECT_EQ(prompter_.proposed,
              std::vector<std::string>{"StefanestiFiiiSRL_Factura-storno_SB7.pdf"});
    const PdfChecker pdf(chosen);
    EXPECT_EQ(pdf.pdfinfo("Title"), "Factura storno SB 7 - Stefanesti & Fiii SRL");
    EXPECT_EQ(pdf.pdfinfo("Author"), "Întreprinderea Țărănească SRL");
    // The language tag is looked for in object 2 of the file.
    EXPECT_NE(pdf.object(2).find("/Lang (ro-RO)"), std::string::npos) << pdf.object(2);
}

// The company's logo and stamp go into every invoice: compressed, an invoice with a logo of
// 800 x 300 and a stamp of 300 x 300 pixels stays small enough to mail (ASCII85 alone made
// such an invoice weigh more than a megabyte).
TEST_F(DocumentPdfTest, LogoAndStampKeepTheInvoiceSmall) {
    // The "RO1" in these file names is the same code passed to the DocumentPdf built by action, so
    // the images are picked up for that company.
    Bitmaps::logo(company_.home() / "img" / "logo_RO1.bmp", 800, 300);
    Bitmaps::logo(company_.home() / "img" / "stampila_RO1.bmp", 300, 300);
    const fs::path file = company_.home() / "pictures.pdf";
    ASSERT_TRUE(action().write(invoice_, file));
    const PdfChecker pdf(file);
    EXPECT_NE(pdf.bytes().find("/Width 800"), std::string::npos);
    EXPECT_NE(pdf.bytes().find("/Width 300"), std::string::npos);
    // The file must stay under 150 KiB, and pdftoppm must render it with a zero status and nothing
    // on its error output.
    EXPECT_LT(fs::file_size(file), 150U * 1024U);
    int status = 0;
    const std::string damage = pdf.pdftoppm(company_.home() / "page", status);
    EXPECT_EQ(status, 0) << damage;
    EXPECT_EQ(damage, "");
}

// Photographs chosen as JPEG go into the invoice as they came: a photograph of 800 x 300 and
// one of 300 x 300, which compress badly, keep the invoice small all the same. A JPEG that is
// not of its bitmap's size is some other picture: the bitmap is printed.
TEST_F(DocumentPdfTest, PhotographsChosenAsJpegKeepTheInvoiceSmall) {
    // A JPEG that sits beside its bitmap and has the same size is embedded as it is, under
    // DCTDecode.
    const fs::path logo = company_.home() / "img" / "logo_RO1.bmp";
    const fs::path stamp = company_.home() / "img" / "stampila_RO1.bmp";
    Bitmaps::photo(logo, 800, 300);
    Bitmaps::photo(stamp, 300, 300);
    Bitmaps::jpeg(logo, 800, 300, company_.home() / "img" / "logo_RO1.jpg");
    Bitmaps::jpeg(stamp, 300, 300, company_.home() / "img" / "stampila_RO1.jpg");
    const fs::path file = company_.home() / "photos.pdf";
    ASSERT_TRUE(action().write(invoice_, file));
    const PdfChecker photos(file);
    EXPECT_NE(photos.bytes().find("/Width 800\r/Height 300\r/Filter [/ASCII85Decode /DCTDecode]"),
              std::string::npos);
    EXPECT_NE(photos.bytes().find("/Width 300\r/Height 300\r/Filter [/ASCII85Decode /DCTDecode]"),
              std::string::npos);
    EXPECT_LT(fs::file_size(file), 150U * 1024U);
    int status = 0;
    EXPECT_EQ(photos.pdftoppm(company_.home() / "page", status), "");

    // The new logo JPEG is 200 x 100, but its bitmap is 800 x 300. The bitmap is printed under
    // FlateDecode instead, and no width of 200 appears.
    Bitmaps::photo(company_.home() / "other.bmp", 200, 100);
    Bitmaps::jpeg(company_.home() / "other.bmp", 200, 100,
                  company_.home() / "img" / "logo_RO1.jpg");
    ASSERT_TRUE(action().write(invoice_, file));
    const PdfChecker other(file);
    EXPECT_EQ(other.bytes().find("/Width 200"), std::string::npos);
    EXPECT_NE(other.bytes().find("/Width 800\r/Height 300\r/Filter [/ASCII85Decode /FlateDecode]"),
              std::string::npos);
}

// A one-page invoice carries its fonts and stays small enough to mail; the program setting
// brings back the fonts of the old files.
TEST_F(DocumentPdfTest, FontsAreEmbeddedSubsetsUnlessTheProgramSettingAsksForTheOldOnes) {
    // By default the fonts are embedded TrueType subsets (/FontFile2) with no WinAnsi encoding,
    // and the file stays under 60 KiB.
    const fs::path embedded = company_.home() / "embedded.pdf";
    ASSERT_TRUE(action().write(invoice_, embedded));
    const PdfChecker current(embedded);
    EXPECT_NE(current.bytes().find("/FontFile2"), std::string::npos);
    EXPECT_EQ(current.bytes().find("/WinAnsiEncoding"), std::string::npos);
    EXPECT_LT(fs::file_size(embedded), 60U * 1024U);

    // LegacyPdfFonts=1 in the config.ini in home switches to TrueType fonts that are not embedded
    // and use WinAnsiEncoding.
    IniFile::INIwrite(company_.home() / "config.ini", "Quorint", "LegacyPdfFonts", "1");
    const fs::path old = company_.home() / "old.pdf";
    ASSERT_TRUE(action().write(invoice_, old));
    const PdfChecker legacy(old);
    EXPECT_EQ(legacy.bytes().find("/FontFile2"), std::string::npos);
    EXPECT_NE(legacy.bytes().find("/Subtype /TrueType"), std::string::npos);
    EXPECT_NE(legacy.bytes().find("/Encoding /WinAnsiEncoding"), std::string::npos);
}

}  // namespace
}  // namespace quorint::test
