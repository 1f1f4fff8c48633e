/*
 * End-to-end tests of the CLI's update commands against a local HTTP server that serves a signed
 * descriptor and an installer script. The fixture points the installation's settings at the server
 * and at the key's public half, and keeps one copy of the installer in scratch while the server
 * serves the same bytes, so digests taken from the scratch copy match the download. Each test
 * publishes a descriptor, runs `update check` or `update install`, and checks the output, the exit
 * code, and whether and when the marker file that the installer writes appeared in home.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "CliInstallation.h"
#include "Files.h"
#include "LocalHttpServer.h"
#include "SigningKey.h"
#include "core/foundation/settings/IniFile.h"
#include "core/update/FileDigest.h"

namespace quorint::test {
namespace {

// Records the moment it ran, in nanoseconds since the epoch.
constexpr const char* kInstaller = "#!/bin/sh\ndate +%s%N > \"$PWD/installer-ran\"\n";

class CliUpdateTest : public CliInstallation {
  protected:
    CliUpdateTest() {
        std::filesystem::create_directories(home);
        // The URL ends in "u", so the program is expected to fetch /u/update.file and /u/setup.sh,
        // the two paths this fixture answers.
        IniFile::INIwrite(home / "config.ini", "Quorint", "UpdateUrl", server.baseUrl() + "u");
        IniFile::INIwrite(home / "config.ini", "Quorint", "UpdatePublicKey", key.publicKeyHex());
        // The scratch copy must stay byte-identical to the served body, because text() and md5()
        // hash the scratch copy.
        Files::write(scratch / "installer", kInstaller);
        server.answer("/u/setup.sh", {.body = kInstaller});
    }

    // Each call replaces the answer for /u/update.file, so a second publish in one test overrides
    // the first.
    void publish(const std::string& version, const std::string& checksum) {
        server.answer("/u/update.file", {.body = key.descriptor(text(version, checksum))});
    }

    std::string text(const std::string& version, const std::string& checksum) const {
        // Only `checksum` comes from the caller; the SHA-256 always matches the real installer, so
        // passing a bad checksum leaves just that field wrong.
        return "upfile|Quorint/standard/2016||" + version + "|setup.sh|" + checksum +
               "|<p>Nou</p>|0||3|" + FileDigest::sha256(scratch / "installer");
    }

    std::string md5() const { return FileDigest::md5(scratch / "installer"); }

    LocalHttpServer server;
    SigningKey key;
};

TEST_F(CliUpdateTest, CheckReportsTheOffer) {
    publish("6.1.0", md5());
    const auto json = cli({"update", "check", "--json"});
    ASSERT_EQ(json.exitCode, 0) << json.err;
    const auto offer = nlohmann::json::parse(json.out);
    EXPECT_EQ(offer["update"], true);
    EXPECT_EQ(offer["version"], "6.1.0");
    EXPECT_EQ(offer["caption"], "Update Quorint 6.1.0 !");
    EXPECT_EQ(offer["notes"], "<HTML><p>Nou</p></HTML>");

    publish("6.0.9", md5());
    const auto plain = cli({"update", "check"});
    EXPECT_EQ(plain.exitCode, 0);
    EXPECT_EQ(plain.out, "none\n");
}

TEST_F(CliUpdateTest, ADescriptorWithoutAValidSignatureIsToldNotTakenForNoUpdate) {
    SigningKey stranger;
    // Two bodies: one unsigned "Update=" line, and one signed by a key whose public half the
    // settings do not hold.
    for (const std::string& body :
         {"Update=" + text("6.1.0", md5()) + "\r\n", stranger.descriptor(text("6.1.0", md5()))}) {
        server.answer("/u/update.file", {.body = body});
        for (const auto& command : {std::vector<std::string>{"update", "check"},
                                    std::vector<std::string>{"update", "check", "--json"},
                                    std::vector<std::string>{"update", "install"}}) {
            SCOPED_TRACE(command.back());
            const auto result = cli(command);
            EXPECT_EQ(result.exitCode, 1);
            EXPECT_NE(result.err.find("semnatura actualizarii nu este valida"), std::string::npos)
                << result.err;
            EXPECT_EQ(result.out, "");
        }
    }
    // Gives a wrongly started installer time to write its marker before its absence is checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_FALSE(std::filesystem::exists(home / "installer-ran"));
}

TEST_F(CliUpdateTest, InstallRunsTheInstallerOnlyAfterTheProgramHasEnded) {
    publish("6.1.0", md5());
    const auto result = cli({"update", "install"});
    const auto ended = std::chrono::system_clock::now();
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Polls for at most 150 × 100 ms, that is 15 s.
    for (int i = 0; i < 150 && !std::filesystem::exists(home / "installer-ran"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(std::filesystem::exists(home / "installer-ran"));
    // The shell creates the file at the redirection before `date` writes to it, so this wait lets
    // the number arrive before it is read.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // `date +%s%N` writes nanoseconds since the epoch, the same unit as `exited`.
    const long long ran = std::stoll(Files::read(home / "installer-ran"));
    const long long exited =
        std::chrono::duration_cast<std::chrono::nanoseconds>(ended.time_since_epoch()).count();
    EXPECT_GT(ran, exited);
}

TEST_F(CliUpdateTest, InstallRefusesAWrongDigestAndRunsNothing) {
    // 32 zeros, the length of the hex MD5 that md5() returns.
    publish("6.1.0", std::string(32, '0'));
    const auto result = cli({"update", "install"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("verificarea fisierului nu a reusit"), std::string::npos);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_FALSE(std::filesystem::exists(home / "installer-ran"));
}

}  // namespace
}  // namespace quorint::test
