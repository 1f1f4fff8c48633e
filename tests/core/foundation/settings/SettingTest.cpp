/*
 * Checks Setting::read and Setting::write against real files in a temporary folder. A missing key
 * or an unreadable file reads as an empty string, while a section name the INI format cannot hold
 * still throws. A write that succeeds shows nothing through the ScriptedPrompter. A write the file
 * system refuses shows one error naming the file and leaves the existing file and folder tree
 * unchanged.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <stdexcept>

#include "FileSizeLimit.h"
#include "Files.h"
#include "ScriptedPrompter.h"
#include "TempDir.h"
#include "core/foundation/settings/Setting.h"

namespace quorint::test {
namespace {

namespace fs = std::filesystem;

TEST(SettingTest, ReadsTheValueOfAReadableFile) {
    TempDir dir;
    Files::write(dir.path() / "RO1.ini", "[Main]\r\nFacturaIn=EURO\r\n");
    EXPECT_EQ(Setting::read(dir.path() / "RO1.ini", "Main", "FacturaIn"), "EURO");
    // A key absent from an existing section reads as empty, the same as an absent file.
    EXPECT_EQ(Setting::read(dir.path() / "RO1.ini", "Main", "Valuta"), "");
}

TEST(SettingTest, AFileThatCannotBeReadReadsAsEmpty) {
    TempDir dir;
    // A directory named like the file: opening it fails, and read must return empty instead of
    // throwing.
    fs::create_directories(dir.path() / "folder.ini");
    EXPECT_EQ(Setting::read(dir.path() / "folder.ini", "Main", "FacturaIn"), "");
    EXPECT_EQ(Setting::read(dir.path() / "missing" / "RO1.ini", "Main", "FacturaIn"), "");
    // Reading must not create the missing parent folder on its way.
    EXPECT_FALSE(fs::exists(dir.path() / "missing"));
}

TEST(SettingTest, ANameTheFormatCannotHoldIsStillAMistake) {
    TempDir dir;
    // The '[' makes the section name unwritable in INI form, so this is a caller mistake and
    // throws even though the file does not exist.
    EXPECT_THROW(Setting::read(dir.path() / "RO1.ini", "Ma[in", "FacturaIn"),
                 std::invalid_argument);
}

TEST(SettingTest, AWriteTheFileTakesSaysNothing) {
    TempDir dir;
    ScriptedPrompter prompter;
    EXPECT_TRUE(Setting::write(dir.path() / "RO1.ini", "Save", "SaveFirst", "0", prompter));
    // The new file gets a section header and CRLF line ends.
    EXPECT_EQ(Files::read(dir.path() / "RO1.ini"), "[Save]\r\nSaveFirst=0\r\n");
    EXPECT_TRUE(prompter.shown().empty());
}

// A full disk and a folder that does not take files alike: the user learns that the setting
// was not saved, and which file refused it.
TEST(SettingTest, AWriteTheFileRefusesIsToldAndChangesNothing) {
    TempDir dir;
    const fs::path file = dir.path() / "RO1.ini";
    Files::write(file, "[Save]\r\nSaveFirst=1\r\n");
    const struct {
        const char* name;
        fs::path file;
    } cases[] = {{"full disk", file}, {"missing folder", dir.path() / "absent" / "RO1.ini"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPrompter prompter;
        // Starts true so the EXPECT_FALSE below can only pass if write really returned false.
        bool written = true;
        {
            // The limit lives only inside this block, so the checks after it run without it.
            const FileSizeLimit fullDisk(0);
            written = Setting::write(c.file, "Save", "SaveFirst", "0", prompter);
        }
        EXPECT_FALSE(written);
        ASSERT_EQ(prompter.shown().size(), 1u);
        EXPECT_EQ(prompter.shown()[0].icon, MessageIcon::Error);
        EXPECT_EQ(prompter.shown()[0].title, "Eroare la salvare");
        // rfind from position 0 tests that the message starts with this text; the next line
        // requires the refused file's path somewhere in it.
        EXPECT_EQ(prompter.shown()[0].text.rfind("Setarea nu a fost salvata !", 0), 0u);
        EXPECT_NE(prompter.shown()[0].text.find(c.file.string()), std::string::npos);
        EXPECT_EQ(Files::read(file), "[Save]\r\nSaveFirst=1\r\n");
        // No temporary or partial file is left beside RO1.ini, and the absent folder was not
        // created.
        EXPECT_EQ(Files::tree(dir.path()), std::set<std::string>{"RO1.ini"});
    }
}

}  // namespace
}  // namespace quorint::test
