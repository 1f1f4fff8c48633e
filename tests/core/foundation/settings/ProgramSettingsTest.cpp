/*
 * Checks that ProgramSettings reads each program-wide key from config.ini in a fresh temporary
 * folder. A key that is missing, empty, stored under another section, or in a file that cannot be
 * opened, falls back to a built-in default. Building the object leaves the file's bytes as they
 * were. One table pairs each key with its getter and default, so the table-driven tests all walk
 * the same eight settings. LegacyPdfFonts and the scrambled relay password get checks of their
 * own.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "TempDir.h"
#include "core/foundation/settings/IniFile.h"
#include "core/foundation/settings/ProgramSettings.h"
#include "core/mail/CryptPassEmail.h"

namespace quorint::test {
namespace {

namespace fs = std::filesystem;

// One table row: the INI key, the ProgramSettings getter expected to return it, and the text
// expected when the file gives nothing usable; std::function lets a member-function pointer be
// called as s.get(settings).
struct Setting {
    const char* key;
    std::function<std::string(const ProgramSettings&)> get;
    const char* fallback;
};

// A getter added to ProgramSettings needs a row here, or the three table-driven tests below will
// not cover it.
const Setting kSettings[] = {
    {"DatabasePassword", &ProgramSettings::databasePassword, "86341725"},
    {"RelayHost", &ProgramSettings::relayHost, "mail.quorint.ro"},
    {"RelaySender", &ProgramSettings::relaySender, "facturare@quorint.ro"},
    {"RelayPassword", &ProgramSettings::relayPasswordScrambled, "!B)x&y!J=`!C!A5gB"},
    {"ScrambleKey", &ProgramSettings::scrambleKey, "73"},
    {"MakerWebSite", &ProgramSettings::makerWebSite, "www.quorint.ro"},
    {"RatesSource", &ProgramSettings::ratesSource, "bnr"},
    {"RatesUrl", &ProgramSettings::ratesUrl, "https://curs.bnr.ro/"},
};

class ProgramSettingsTest : public ::testing::Test {
  protected:
    fs::path configIni() const { return dir_.path() / "config.ini"; }

    // Reads the file byte for byte; a file that was never created gives an empty stream and so an
    // empty string, which is how the first test shows nothing was written.
    std::string content() const {
        std::ifstream in(configIni(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    TempDir dir_;
};

TEST_F(ProgramSettingsTest, MissingKeysReadAsTheirDefaultsWithoutBeingWritten) {
    const ProgramSettings settings(configIni());
    for (const auto& s : kSettings) EXPECT_EQ(s.get(settings), s.fallback) << s.key;
    EXPECT_EQ(content(), "");
}

TEST_F(ProgramSettingsTest, StoredValuesWin) {
    for (const auto& s : kSettings) {
        // Each stored value is "set " plus its own key, so a getter wired to the wrong key shows
        // up as a mismatch rather than passing by chance.
        IniFile::INIwrite(configIni(), "Quorint", s.key, std::string("set ") + s.key);
    }
    // Snapshot taken after the writes, so the last check can show that reading left the bytes
    // alone.
    const std::string before = content();
    const ProgramSettings settings(configIni());
    for (const auto& s : kSettings) EXPECT_EQ(s.get(settings), std::string("set ") + s.key);
    EXPECT_EQ(content(), before);
}

TEST_F(ProgramSettingsTest, EmptyValuesAndOtherSectionsReadAsDefaults) {
    for (const auto& s : kSettings) {
        // An empty value under the right section and a real value under another section must both
        // be ignored; a reader that searched every section would return "elsewhere".
        IniFile::INIwrite(configIni(), "Quorint", s.key, "");
        IniFile::INIwrite(configIni(), "UPDATE", s.key, "elsewhere");
    }
    const ProgramSettings settings(configIni());
    for (const auto& s : kSettings) EXPECT_EQ(s.get(settings), s.fallback) << s.key;
}

TEST_F(ProgramSettingsTest, AnUnreadableFileGivesTheDefaults) {
    // The parent folder does not exist, so the file cannot even be opened; construction must not
    // throw and every getter still gives its default.
    const ProgramSettings settings(dir_.path() / "missing-folder" / "config.ini");
    for (const auto& s : kSettings) EXPECT_EQ(s.get(settings), s.fallback) << s.key;
}

TEST_F(ProgramSettingsTest, LegacyPdfFontsOnlyWhenSetToOne) {
    EXPECT_FALSE(ProgramSettings(configIni()).legacyPdfFonts());
    // Only the exact text "1" turns legacy fonts on; "0", empty and "yes" all read as false, as
    // does no file at all.
    const std::pair<const char*, bool> cases[] = {
        {"1", true}, {"0", false}, {"", false}, {"yes", false}};
    for (const auto& [value, legacy] : cases) {
        // Each case overwrites the same key and a new ProgramSettings is built for it, so nothing
        // read in an earlier case carries over.
        IniFile::INIwrite(configIni(), "Quorint", "LegacyPdfFonts", value);
        EXPECT_EQ(ProgramSettings(configIni()).legacyPdfFonts(), legacy) << value;
    }
}

TEST_F(ProgramSettingsTest, DefaultRelayPasswordIsHeldOnlyScrambled) {
    const ProgramSettings settings(configIni());
    const std::string scrambled = settings.relayPasswordScrambled();
    // A '!' in the stored text shows the default is kept scrambled; only unscrambling with the
    // default ScrambleKey yields the password.
    EXPECT_NE(scrambled.find('!'), std::string::npos);
    EXPECT_EQ(CryptPassEmail::unscramble(scrambled, settings.scrambleKey()), "Qu0r1nt-Rel4y");
}

}  // namespace
}  // namespace quorint::test
