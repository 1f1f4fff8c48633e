#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CliInstallation.h"
#include "ServerDatabase.h"
#include "core/foundation/settings/IniFile.h"
#include "core/foundation/storage/CompanySchema.h"

namespace quorint::test {
namespace {

constexpr const char* kCui = "RO31845218";

class CliMoveTest : public CliInstallation {
  protected:
    void SetUp() override {
        if (!ServerDatabase::available()) GTEST_SKIP() << "no test server";
        ASSERT_EQ(cli({"company", "create", "--name", "Firma SRL", "--cui", kCui}).exitCode, 0);
    }

    std::string setting(const char* key) const {
        return IniFile::INIread(home / "db" / (std::string(kCui) + ".ini"), "DbConnect", key);
    }
};

TEST_F(CliMoveTest, TheCompanyGoesToTheServerAndComesBack) {
    ServerDatabase server;
    const auto there = cli({"company", "move-to-server", "--cui", kCui, "--server", server.uri()});
    ASSERT_EQ(there.exitCode, 0) << there.err;
    EXPECT_NE(there.out.find("este acum pe serverul"), std::string::npos) << there.out;
    EXPECT_EQ(setting("Mod"), "Server");
    EXPECT_EQ(setting("Server"), server.uri());

    // The company now opens on the server.
    const auto onServer = cli({"--company", kCui, "supplier", "set", "FurnizorNume=Pe Server"});
    ASSERT_EQ(onServer.exitCode, 0) << onServer.err;

    const auto again = cli({"company", "move-to-server", "--cui", kCui, "--server", server.uri()});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_NE(again.err.find("este deja pe un server"), std::string::npos) << again.err;

    const auto back = cli({"company", "move-to-file", "--cui", kCui});
    ASSERT_EQ(back.exitCode, 0) << back.err;
    EXPECT_NE(back.out.find("a fost pastrat ca"), std::string::npos) << back.out;
    EXPECT_EQ(setting("Mod"), "");
    const auto shown = cli({"--company", kCui, "supplier", "show"});
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    EXPECT_NE(shown.out.find("Pe Server"), std::string::npos) << shown.out;

    const auto notThere = cli({"company", "move-to-file", "--cui", kCui});
    EXPECT_EQ(notThere.exitCode, 1);
    EXPECT_NE(notThere.err.find("nu este pe un server"), std::string::npos) << notThere.err;
}

TEST_F(CliMoveTest, AServerThatHoldsACompanyIsLeftAlone) {
    ServerDatabase server;
    {
        Database db = server.connect();
        CompanySchema::layOutOnServer(db, "Alta", "RO9", {});
    }
    const auto moved = cli({"company", "move-to-server", "--cui", kCui, "--server", server.uri()});
    EXPECT_EQ(moved.exitCode, 1);
    EXPECT_NE(moved.err.find("contine deja o firma"), std::string::npos) << moved.err;
    EXPECT_EQ(setting("Mod"), "");
    Database db = server.connect();
    auto supplier = db.prepare("SELECT FurnizorNume FROM tblDateFurnizor");
    ASSERT_TRUE(supplier.step());
    EXPECT_EQ(supplier.text(0), "Alta");
}

TEST_F(CliMoveTest, AnAddressWithAPasswordIsAUsageError) {
    const auto moved = cli({"company", "move-to-server", "--cui", kCui, "--server",
                            "postgresql://ana:secret@127.0.0.1/firme"});
    EXPECT_EQ(moved.exitCode, 2);
    EXPECT_NE(moved.err.find("in clar"), std::string::npos) << moved.err;
    EXPECT_EQ(moved.err.find("secret"), std::string::npos) << moved.err;
    EXPECT_EQ(setting("Mod"), "");
}

}  // namespace
}  // namespace quorint::test
