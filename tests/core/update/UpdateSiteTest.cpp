/*
 * Drives the update flow against a LocalHttpServer on this machine. UpdateCheck fetches and
 * verifies the signed descriptor and decides on an offer and a banner. UpdateDownload then fetches
 * the installer into the home folder and checks it against the descriptor's digests. Updater waits
 * for the running program to end before starting that installer. The fixture writes the server's
 * URL and the test key into the config file, so every ProgramSettings and UpdateSite built here
 * reads them.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <thread>

#include "Files.h"
#include "LocalHttpServer.h"
#include "ScriptedPrompter.h"
#include "SigningKey.h"
#include "TempDir.h"
#include "core/foundation/settings/IniFile.h"
#include "core/foundation/settings/ProgramSettings.h"
#include "core/foundation/settings/Setting.h"
#include "core/platform/HomeFolder.h"
#include "core/update/FileDigest.h"
#include "core/update/InstallCountdown.h"
#include "core/update/UpdateCheck.h"
#include "core/update/UpdateDownload.h"
#include "core/update/Updater.h"

namespace quorint {
namespace {

using test::Files;
using test::LocalHttpServer;

// A shell script whose only effect is to append a line to installer-ran in its working folder. The
// tests look for that file under home.root(), so they expect the installer to start there.
constexpr const char* kInstaller = "#!/bin/sh\necho ran >> \"$PWD/installer-ran\"\n";

class UpdateSiteTest : public ::testing::Test {
  protected:
    // The home root must exist before the INI writes. The URL ends in "update/2016", matching
    // every path answered below. The stored public key is the one whose signatures the checks
    // accept. An installer is published at once so every test has one.
    UpdateSiteTest() {
        std::filesystem::create_directories(home.root());
        IniFile::INIwrite(home.configIni(), "Quorint", "UpdateUrl",
                          server.baseUrl() + "update/2016");
        IniFile::INIwrite(home.configIni(), "Quorint", "UpdatePublicKey", key.publicKeyHex());
        publishInstaller(kInstaller);
    }

    // Keeps the served bytes so publish can compute digests of exactly what the server sends.
    void publishInstaller(const std::string& bytes) {
        installer = bytes;
        server.answer("/update/2016/install.sh", {.body = bytes});
    }

    // Publishes a descriptor; the checksums default to the installer's MD5 and SHA-256.
    void publish(const std::string& version, std::optional<std::string> md5 = std::nullopt,
                 const std::string& banner = "0|https://firma.ro/oferta|3",
                 std::optional<std::string> sha256 = std::nullopt) {
        // FileDigest reads files, so the installer is copied to disk first. Defaulting to its
        // digests makes the descriptor match the served file unless a test passes its own.
        Files::write(dir.path() / "published", installer);
        if (!md5) md5 = FileDigest::md5(dir.path() / "published");
        if (!sha256) sha256 = FileDigest::sha256(dir.path() / "published");
        // Fields in order: product path, an empty field, version, installer name, MD5, notes HTML,
        // the banner flag, link and interval, then the SHA-256.
        server.answer(
            "/update/2016/update.file",
            {.body = key.descriptor("upfile|Quorint/standard/2016||" + version + "|install.sh|" +
                                    *md5 + "|<b>Nou</b>|" + banner + "|" + *sha256)});
        server.answer("/update/2016/banner.jpg", {.body = "JPEG", .contentType = "image/jpeg"});
    }

    // Each call builds a fresh UpdateCheck for running version 6.0.37 that reads the URL from
    // settings anew. A test passes an HttpClient to change its limits.
    UpdateCheck check(HttpClient http = HttpClient()) {
        return UpdateCheck(home, settings, UpdateSite(settings.updateUrl(), std::move(http)),
                           ProgramVersion(6, 0, 37));
    }

    // The banner counter under [UPDATE] Count; empty when it was never written.
    std::string counter() { return Setting::read(home.configIni(), "UPDATE", "Count"); }

    // Auto_Update after a check, with the captions it showed.
    bool download(std::vector<std::string>& captions,
                  HttpClient::Limits limits = HttpClient::Limits{}) {
        UpdateCheck checked = check();
        if (!checked.Check_Update().update) throw std::runtime_error("no update offered");
        UpdateDownload update(
            home, *checked.descriptor(), UpdateSite(settings.updateUrl(), HttpClient(limits)),
            prompter, [](std::chrono::milliseconds) {},
            [&captions](const std::string& caption) { captions.push_back(caption); });
        return update.Auto_Update();
    }

    // Members are initialized in declaration order, and home and settings build their paths from
    // dir, so dir must stay first.
    test::TempDir dir;
    HomeFolder home{dir.path() / "home"};
    ProgramSettings settings{home.configIni()};
    LocalHttpServer server;
    test::SigningKey key;
    test::ScriptedPrompter prompter;
    std::string installer;
};

TEST_F(UpdateSiteTest, OffersANewerVersionWithItsNotes) {
    publish("6.1.0");
    const auto offer = check().Check_Update();
    EXPECT_TRUE(offer.update);
    EXPECT_EQ(offer.caption, "Update Quorint 6.1.0 !");
    EXPECT_EQ(offer.heading, "Exista o versiune noua Quorint (6.1.0) !");
    EXPECT_EQ(offer.notesHtml, "<HTML><b>Nou</b></HTML>");
    // The verified descriptor is kept as update.file in the home folder, which the Updater tests
    // later read again.
    EXPECT_TRUE(std::filesystem::exists(home.root() / "update.file"));
    // Every request is expected to carry a query starting "?Rand=0.".
    for (const auto& request : server.requests()) {
        EXPECT_NE(request.find("?Rand=0."), std::string::npos) << request;
    }
}

TEST_F(UpdateSiteTest, NothingIsOfferedThatIsNotNewerOrNotSigned) {
    // A version equal to the running one, a stranger's signature and a server error each offer
    // nothing. None of them leaves update.file behind.
    publish("6.0.37");
    EXPECT_FALSE(check().Check_Update().update);
    test::SigningKey stranger;
    server.answer(
        "/update/2016/update.file",
        {.body = stranger.descriptor("upfile|Quorint/standard/2016||6.1.0|install.sh|X")});
    EXPECT_FALSE(check().Check_Update().update);
    server.answer("/update/2016/update.file", {.status = 500, .body = "oops"});
    EXPECT_FALSE(check().Check_Update().update);
    EXPECT_FALSE(std::filesystem::exists(home.root() / "update.file"));
}

TEST_F(UpdateSiteTest, ADescriptorWithoutAValidSignatureIsToldAsSuchWhenTheUserAsked) {
    test::SigningKey stranger;
    const std::string text = "upfile|Quorint/standard/2016||6.1.0|install.sh|X";
    std::string altered = key.descriptor(text);
    altered.replace(altered.find("6.1.0"), 5, "9.9.9");
    struct Case {
        const char* name;
        std::string body;
    };
    const Case cases[] = {
        {"no signature", "Update=" + text + "\r\n"},
        {"another key's signature", stranger.descriptor(text)},
        {"text changed after signing", altered},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.answer("/update/2016/update.file", {.body = c.body});
        prompter.clear();
        const auto silent = check().Check_Update();
        EXPECT_FALSE(silent.update);
        EXPECT_TRUE(silent.notSigned);
        EXPECT_TRUE(prompter.shown().empty());
        // Passing a prompter is what makes the warning appear; the silent check only sets
        // notSigned.
        const auto asked = check().Check_Update(false, &prompter);
        EXPECT_FALSE(asked.update);
        ASSERT_EQ(prompter.shown().size(), 1u);
        EXPECT_EQ(prompter.shown()[0].text, "semnatura actualizarii nu este valida");
        EXPECT_EQ(prompter.shown()[0].icon, MessageIcon::Warning);
    }
    // No answer at all is no connection, not a forgery; an older version offers nothing.
    for (const LocalHttpServer::Answer& answer :
         {LocalHttpServer::Answer{.status = 404, .body = "nu"},
          LocalHttpServer::Answer{
              .body = key.descriptor("upfile|Quorint/standard/2016||6.0.1|install.sh|X")}}) {
        server.answer("/update/2016/update.file", answer);
        prompter.clear();
        // Neither a 404 nor a validly signed older version sets notSigned or shows a message.
        EXPECT_FALSE(check().Check_Update(false, &prompter).notSigned);
        EXPECT_TRUE(prompter.shown().empty());
    }
}

TEST_F(UpdateSiteTest, WithoutAnUpdateUrlNothingIsAskedAndNoBannerCounted) {
    // With an empty URL no request reaches the server, nothing is offered, no banner shows and the
    // counter stays unwritten.
    IniFile::INIwrite(home.configIni(), "Quorint", "UpdateUrl", "");
    publish("6.1.0", {}, "1|https://firma.ro|1");
    const auto offer = check().Check_Update();
    EXPECT_FALSE(offer.update);
    EXPECT_FALSE(offer.banner);
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(counter(), "");
}

TEST_F(UpdateSiteTest, TheBannerComesEveryIntervalChecks) {
    // The flag " 1 " is trimmed to "1", and the interval is 3.
    publish("6.0.37", {}, " 1 |https://firma.ro/oferta|3");
    std::vector<std::string> counts;
    std::vector<bool> banners;
    for (int i = 0; i < 5; ++i) {
        const auto offer = check().Check_Update();
        banners.push_back(offer.banner);
        counts.push_back(counter());
        if (offer.banner) {
            EXPECT_EQ(offer.bannerLink, "https://firma.ro/oferta");
        }
    }
    // The counter rises 1, 2, 3 without a banner. The fourth check finds it at 3, shows the banner
    // and resets it to 0, and the fifth starts again at 1.
    EXPECT_EQ(counts, (std::vector<std::string>{"1", "2", "3", "0", "1"}));
    EXPECT_EQ(banners, (std::vector<bool>{false, false, false, true, false}));
}

TEST_F(UpdateSiteTest, NoBannerBesideTheUpdateWindowOrWhenTheFlagIsOff) {
    // The counter starts at 3, the value at which the previous test shows a banner.
    IniFile::INIwrite(home.configIni(), "UPDATE", "Count", "3");
    publish("6.1.0", {}, "1|https://firma.ro|3");
    // An offered update suppresses the banner and leaves the counter unchanged, and so does the
    // flag 0.
    EXPECT_FALSE(check().Check_Update().banner);
    EXPECT_EQ(counter(), "3");
    publish("6.0.37", {}, "0|https://firma.ro|3");
    EXPECT_FALSE(check().Check_Update().banner);
    EXPECT_EQ(counter(), "3");
    publish("6.0.37", {}, "1|https://firma.ro|3");
    // A true first argument gives no banner. The plain check that follows shows it and resets the
    // counter to 0.
    EXPECT_FALSE(check().Check_Update(true).banner);
    EXPECT_TRUE(check().Check_Update().banner);
    EXPECT_EQ(counter(), "0");
}

TEST_F(UpdateSiteTest, AVerifiedInstallerIsKeptExecutable) {
    publish("6.1.0");
    std::vector<std::string> captions;
    EXPECT_TRUE(download(captions));
    // Four captions in order: downloading, checking, checked and ready to install.
    EXPECT_EQ(captions, (std::vector<std::string>{"Quorint - se descarca update",
                                                  "Quorint - verificare fisier update",
                                                  "Quorint - fisierul update a fost verificat",
                                                  "Quorint - update-ul poate fi realizat"}));
    EXPECT_EQ(Files::read(home.root() / "install.sh"), installer);
    struct stat info {};
    ASSERT_EQ(::stat((home.root() / "install.sh").c_str(), &info), 0);
    // Only after verification is the installer owner-readable, writable and executable (0700).
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(UpdateSiteTest, EveryBadDownloadIsRefusedAndNeverMadeExecutable) {
    Files::write(dir.path() / "published", kInstaller);
    const std::string md5 = FileDigest::md5(dir.path() / "published");
    std::string lower = md5;
    // Lowering the right MD5 shows the digest comparison is exact, upper case only.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    struct Case {
        const char* what;
        std::string checksum;
        LocalHttpServer::Answer answer;
        HttpClient::Limits limits;
    };
    // The 500 ms total timeout is shorter than the server's 1500 ms delay, so the slow case fails
    // by timeout, not by checksum.
    const HttpClient::Limits quick{.connectTimeout = std::chrono::milliseconds(2000),
                                   .totalTimeout = std::chrono::milliseconds(500),
                                   .maxBodyBytes = 1024 * 1024};
    const std::vector<Case> cases{
        {"wrong MD5", std::string(32, 'A'), {.body = kInstaller}, {}},
        {"digest in lower case", lower, {.body = kInstaller}, {}},
        {"server error", md5, {.status = 500, .body = kInstaller}, {}},
        {"truncated", md5, {.body = kInstaller, .cutAfter = 10}, {}},
        {"slow server", md5, {.body = kInstaller, .delay = std::chrono::milliseconds(1500)}, quick},
    };
    for (const Case& c : cases) {
        publish("6.1.0", c.checksum);
        // Replaces the answer publish set, so the served file or status differs from what the
        // descriptor describes.
        server.answer("/update/2016/install.sh", c.answer);
        std::vector<std::string> captions;
        EXPECT_FALSE(download(captions, c.limits)) << c.what;
        ASSERT_FALSE(captions.empty());
        EXPECT_EQ(captions.back(),
                  "Quorint - verificarea fisierului nu a reusit, update-ul nu poate fi realizat !")
            << c.what;
        struct stat info {};
        // A refused file may or may not remain; if it does, it must lack the owner's execute bit
        // (0100).
        if (::stat((home.root() / "install.sh").c_str(), &info) == 0) {
            EXPECT_EQ(info.st_mode & 0100, 0u) << c.what;
        }
    }
}

TEST_F(UpdateSiteTest, TheSha256DecidesAndTheMd5MayStayBesideIt) {
    Files::write(dir.path() / "published", kInstaller);
    const std::string md5 = FileDigest::md5(dir.path() / "published");
    const std::string sha256 = FileDigest::sha256(dir.path() / "published");
    std::string lowerSha = sha256;
    for (char& c : lowerSha) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Another file whose MD5 the descriptor gives stands for an MD5 collision.
    const std::string other = std::string(kInstaller) + "rm -rf \"$HOME\"\n";
    Files::write(dir.path() / "other", other);
    struct Case {
        const char* what;
        std::string served;
        std::string md5;
        std::string sha256;
        bool verified;
    };
    // The SHA-256 must be given and match in upper case. An MD5 alone never verifies, and an MD5
    // that is given must match too. A served file that matches only the stated MD5 is refused on
    // its SHA-256.
    const Case cases[] = {
        {"both right", kInstaller, md5, sha256, true},
        {"SHA-256 alone", kInstaller, "", sha256, true},
        {"MD5 alone", kInstaller, md5, "", false},
        {"MD5 of the served file, SHA-256 of the published one", other,
         FileDigest::md5(dir.path() / "other"), sha256, false},
        {"SHA-256 in lower case", kInstaller, md5, lowerSha, false},
        {"right SHA-256, wrong MD5", kInstaller, std::string(32, 'A'), sha256, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Banner flag 0 with an empty link, so no banner plays a part.
        publish("6.1.0", c.md5, "0||3", c.sha256);
        server.answer("/update/2016/install.sh", {.body = c.served});
        std::vector<std::string> captions;
        EXPECT_EQ(download(captions), c.verified);
        ASSERT_FALSE(captions.empty());
        EXPECT_EQ(captions.back(), c.verified ? "Quorint - update-ul poate fi realizat"
                                              : "Quorint - verificarea fisierului nu a reusit, "
                                                "update-ul nu poate fi realizat !");
    }
}

TEST_F(UpdateSiteTest, TheInstallerGoesToItsFileAsItArrivesWithinItsLimit) {
    std::string big(4 * 1024 * 1024, '\0');
    // Multiplying by 7 modulo 251 gives varied bytes, zeros included, so any misplaced or dropped
    // byte changes the file.
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 % 251);
    const std::size_t held = 1024 * 1024;
    // The server sends the first MiB and then holds the rest until release is called.
    server.answer("/update/2016/install.sh", {.body = big, .holdAfter = held});
    const auto target = home.root() / "install.sh";
    // While the server holds the rest back, the first part is already in the file: the
    // answer is not gathered in memory first.
    bool seenInTheFile = false;
    int waits = 0;
    HttpClient http(UpdateSite::installerLimits());
    // The callback runs while the client waits. It releases the server once the file holds exactly
    // the first MiB, or after 250 waits so the test cannot hang.
    http.setWhileWaiting([&] {
        std::error_code ec;
        const auto size = std::filesystem::file_size(target, ec);
        if (!ec && size == held) seenInTheFile = true;
        if (seenInTheFile || ++waits > 250) server.release();
    });
    EXPECT_TRUE(UpdateSite(settings.updateUrl(), http).download("install.sh", target));
    EXPECT_TRUE(seenInTheFile);
    EXPECT_EQ(Files::read(target), big);
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    // A plain download leaves the file owner read and write only (0600); the execute bit comes
    // only with verification, as the 0700 check earlier shows.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // Past the limit the transfer stops and no file stays.
    const HttpClient small(HttpClient::Limits{.maxBodyBytes = 1024 * 1024});
    // The 4 MiB body passes the 1 MiB limit, so the download fails and the file from the first
    // download is gone as well.
    EXPECT_FALSE(UpdateSite(settings.updateUrl(), small).download("install.sh", target));
    EXPECT_FALSE(std::filesystem::exists(target));
}

TEST(InstallCountdown, ShowsFifteenToZeroThenInstalls) {
    InstallCountdown countdown;
    // The label before the first tick counts as the first of the 16.
    std::vector<std::string> labels{countdown.label()};
    int ticks = 0;
    // tick returns true when it is time to install. Fifteen false ticks add labels 14 down to 0,
    // and the sixteenth tick returns true.
    while (!countdown.tick()) {
        labels.push_back(countdown.label());
        // Guards against a countdown that never finishes.
        ASSERT_LT(++ticks, 100);
    }
    ASSERT_EQ(labels.size(), 16u);
    EXPECT_EQ(labels.front(), "Update-ul Quorint se va instala in 15 sec");
    EXPECT_EQ(labels.back(), "Update-ul Quorint se va instala in 0 sec");
    EXPECT_FALSE(countdown.running());

    InstallCountdown closed;
    closed.tick();
    closed.stop();
    // After stop, no tick reports it is time to install, even well past fifteen.
    for (int i = 0; i < 30; ++i) EXPECT_FALSE(closed.tick());
}

class UpdaterTest : public UpdateSiteTest {
  protected:
    // A stand-in for the program that started up: ends when told to.
    pid_t program() {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::pause();
            ::_exit(0);
        }
        return pid;
    }
    static void end(pid_t pid) {
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
    }
    // The installer, started without waiting, writes its mark in a moment.
    bool installerRan() {
        // Polls every 10 ms, 200 times, so up to two seconds.
        for (int i = 0; i < 200; ++i) {
            if (std::filesystem::exists(home.root() / "installer-ran")) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
};

TEST_F(UpdaterTest, StartsTheVerifiedInstallerOnlyAfterTheProgramEnded) {
    publish("6.1.0");
    std::vector<std::string> captions;
    ASSERT_TRUE(download(captions));
    const pid_t pid = program();
    int pauses = 0;
    // Every wait checks that the installer has not run yet. The third wait ends the program, so a
    // start must follow its end.
    Updater updater(home, pid, [&](std::chrono::milliseconds) {
        EXPECT_FALSE(std::filesystem::exists(home.root() / "installer-ran"));
        if (++pauses == 3) end(pid);
    });
    EXPECT_EQ(updater.run(), Updater::Outcome::Started);
    EXPECT_TRUE(installerRan());
}

TEST_F(UpdaterTest, GivesUpWhenTheProgramDoesNotEnd) {
    publish("6.1.0");
    std::vector<std::string> captions;
    ASSERT_TRUE(download(captions));
    const pid_t pid = program();
    int pauses = 0;
    Updater updater(home, pid, [&](std::chrono::milliseconds) { ++pauses; });
    // The program is ended only after run returns, so the installer must not have started.
    EXPECT_EQ(updater.run(), Updater::Outcome::ProgramStillRunning);
    end(pid);
    // The first wait, then one a check until the sixth.
    EXPECT_EQ(pauses, 1 + Updater::kChecks + 1);
    EXPECT_FALSE(std::filesystem::exists(home.root() / "installer-ran"));
}

TEST_F(UpdaterTest, RunsNothingThatFailsItsCheckAgain) {
    publish("6.1.0");
    std::vector<std::string> captions;
    ASSERT_TRUE(download(captions));
    // These cases pass 0 as the pid and a wait that returns at once.
    const auto noWait = [](std::chrono::milliseconds) {};

    // The installer changed after its check.
    Files::write(home.root() / "install.sh", std::string(kInstaller) + "echo more\n");
    // Updater checks the installer again, so a change after download gives NotVerified.
    EXPECT_EQ(Updater(home, 0, noWait).run(), Updater::Outcome::NotVerified);

    // A descriptor no longer signed by the program's key.
    ASSERT_TRUE(download(captions));
    test::SigningKey stranger;
    IniFile::INIwrite(home.configIni(), "Quorint", "UpdatePublicKey", stranger.publicKeyHex());
    EXPECT_EQ(Updater(home, 0, noWait).run(), Updater::Outcome::NotVerified);
    // Waits up to two seconds to be sure neither refused run started the installer.
    EXPECT_FALSE(installerRan());

    IniFile::INIwrite(home.configIni(), "Quorint", "UpdatePublicKey", key.publicKeyHex());
    std::filesystem::remove(home.root() / "install.sh");
    // With the right key back, a missing installer gives NoInstaller.
    EXPECT_EQ(Updater(home, 0, noWait).run(), Updater::Outcome::NoInstaller);
}

}  // namespace
}  // namespace quorint
