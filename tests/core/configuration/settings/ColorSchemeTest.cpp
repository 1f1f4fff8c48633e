/*
 * Checks how the colour scheme of the main window is settled from a stored name and from whether
 * the custom picture exists. settled is a pure mapping. settle reads the company's settings file
 * and the picture folder, writes the result back under MyQuorint/Color and returns it, leaving the
 * file's other keys in place.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "TempDir.h"
#include "core/configuration/settings/ColorScheme.h"
#include "core/foundation/settings/IniFile.h"

namespace quorint::test {
namespace {

namespace fs = std::filesystem;

// Each row holds the stored name, whether the custom picture exists and the scheme expected.
// "Custom" needs its picture and otherwise becomes "Mocha", while an empty or unlisted name such
// as "Rosu" becomes "Grafic" whatever the picture.
TEST(ColorSchemeTest, TheMainWindowTakesAKnownSchemeOrGrafic) {
    struct Case {
        const char* stored;
        bool picture;
        const char* settled;
    };
    const Case cases[] = {
        {"Grafic", false, "Grafic"}, {"Mocha", false, "Mocha"},   {"Black", true, "Black"},
        {"White", false, "White"},   {"Custom", true, "Custom"},  {"Custom", false, "Mocha"},
        {"", false, "Grafic"},       {"grafic", false, "Grafic"}, {"Rosu", true, "Grafic"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ColorScheme::settled(c.stored, c.picture), c.settled) << c.stored;
    }
}

TEST(ColorSchemeTest, ANewCompanysSchemeIsWrittenAsTheChart) {
    TempDir dir;
    const fs::path settings = dir.path() / "RO1.ini";
    const fs::path img = dir.path() / "img";
    fs::create_directories(img);
    // The file starts with only a Main key, so the test shows settle adding Color beside it rather
    // than replacing the file.
    IniFile::INIwrite(settings, "Main", "FurnizorNume", "Firma SRL");

    EXPECT_EQ(ColorScheme::settle(settings, img), "Grafic");
    EXPECT_EQ(IniFile::INIread(settings, "MyQuorint", "Color"), "Grafic");
    EXPECT_EQ(IniFile::INIread(settings, "Main", "FurnizorNume"), "Firma SRL");

    // A custom scheme stays while its picture is there, and falls back when it is gone.
    IniFile::INIwrite(settings, "MyQuorint", "Color", "Custom");
    // Only the picture's presence matters here, so two bytes of content are enough.
    std::ofstream(img / ColorScheme::kCustomPicture) << "BM";
    EXPECT_EQ(ColorScheme::settle(settings, img), "Custom");
    fs::remove(img / ColorScheme::kCustomPicture);
    EXPECT_EQ(ColorScheme::settle(settings, img), "Mocha");
    EXPECT_EQ(IniFile::INIread(settings, "MyQuorint", "Color"), "Mocha");
}

}  // namespace
}  // namespace quorint::test
