#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "Files.h"
#include "TempDir.h"
#include "core/foundation/settings/Setting.h"

namespace quorint::test {
namespace {

namespace fs = std::filesystem;

TEST(SettingTest, ReadsTheValueOfAReadableFile) {
    TempDir dir;
    Files::write(dir.path() / "RO1.ini", "[Main]\r\nFacturaIn=EURO\r\n");
    EXPECT_EQ(Setting::read(dir.path() / "RO1.ini", "Main", "FacturaIn"), "EURO");
    EXPECT_EQ(Setting::read(dir.path() / "RO1.ini", "Main", "Valuta"), "");
}

TEST(SettingTest, AFileThatCannotBeReadReadsAsEmpty) {
    TempDir dir;
    fs::create_directories(dir.path() / "folder.ini");
    EXPECT_EQ(Setting::read(dir.path() / "folder.ini", "Main", "FacturaIn"), "");
    EXPECT_EQ(Setting::read(dir.path() / "missing" / "RO1.ini", "Main", "FacturaIn"), "");
    EXPECT_FALSE(fs::exists(dir.path() / "missing"));
}

TEST(SettingTest, ANameTheFormatCannotHoldIsStillAMistake) {
    TempDir dir;
    EXPECT_THROW(Setting::read(dir.path() / "RO1.ini", "Ma[in", "FacturaIn"),
                 std::invalid_argument);
}

}  // namespace
}  // namespace quorint::test
