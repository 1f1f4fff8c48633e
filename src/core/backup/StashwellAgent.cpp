/*
 * Runs the e-mail backup from the hand-off settings file in the home folder. Main checks the
 * AutoEmailBackup flag; pack copies the database through the engine, strips stored passwords and
 * zips it with the settings file; Send_Mail mails the archive over the server that server()
 * builds. Settings come through read(), passwords and key from the secrets, and cleanUp ends every
 * run of Main.
 */
#include "core/backup/StashwellAgent.h"

#include <charconv>
#include <stdexcept>
#include <system_error>

#include "core/backup/EmailBackupStore.h"
#include "core/backup/FileCopy.h"
#include "core/backup/StashwellHandOff.h"
#include "core/backup/ZipArchive.h"
#include "core/foundation/settings/ProgramSettings.h"
#include "core/foundation/settings/Setting.h"
#include "core/foundation/storage/Database.h"
#include "core/mail/MailAccountStore.h"
#include "core/text/AmountText.h"
#include "core/text/HtmlText.h"

namespace quorint {

namespace {

using std::chrono::milliseconds;

// A name from the settings file that must stay a plain file name inside its folder.
bool isPlainFileName(const std::string& name) {
    // Rejects empty, "." and "..", any slash or backslash and an embedded NUL, so work / name
    // cannot leave the work folder.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string::npos && name.find('\0') == std::string::npos;
}

// The part after the last "\" or "/": the settings file's own name.
std::string lastPart(const std::string& path) {
    // Either separator counts: "C:\\x\\a.ini" gives "a.ini"; a text without one is returned whole.
    const auto at = path.find_last_of("/\\");
    return at == std::string::npos ? path : path.substr(at + 1);
}

}  // namespace

StashwellAgent::StashwellAgent(HomeFolder home, StashwellSecrets secrets, SmtpClient smtp,
                               PublicAddress publicAddress, Pause pause, Status status)
    : home_(std::move(home)),
      secrets_(std::move(secrets)),
      smtp_(std::move(smtp)),
      publicAddress_(std::move(publicAddress)),
      pause_(std::move(pause)),
      status_(std::move(status)) {}

std::string StashwellAgent::read(const char* key) const {
    return Setting::read(home_.root() / StashwellHandOff::kFileName, StashwellHandOff::kSection,
                         key);
}

StashwellAgent::Outcome StashwellAgent::Main() {
    Outcome outcome = Outcome::NothingToDo;
    // The flag is read as an amount, so only a value equal to 1 starts the run; anything else
    // leaves NothingToDo and still cleans up.
    if (AmountText::read(read("AutoEmailBackup")) == Amount(1)) {
        pause_(milliseconds(3000));
        std::filesystem::path archive;
        // Here Sent from pack only means the archive is ready; the outcome Main returns is
        // Send_Mail's.
        outcome = pack(archive);
        if (outcome != Outcome::Failed) outcome = Send_Mail(archive);
    }
    cleanUp();
    return outcome;
}

StashwellAgent::Outcome StashwellAgent::pack(std::filesystem::path& archive) {
    const std::filesystem::path work = home_.root() / StashwellHandOff::kWorkFolder;
    const std::string databaseName = read("Database_name");
    const std::string settingsFile = read("iniFileName");
    const std::string settingsName = lastPart(settingsFile);
    // Both names come from the hand-off file and are joined to the work folder, so they are
    // checked before any file is made.
    if (!isPlainFileName(databaseName) || !isPlainFileName(settingsName)) return Outcome::Failed;
    try {
        std::filesystem::create_directories(work);
        const std::filesystem::path databaseCopy = work / databaseName;
        const std::filesystem::path settingsCopy = work / settingsName;
        FileCopy::DeleteFileIfExist(databaseCopy);
        // The program may still have the database open: the engine's page copy is whole
        // where a byte copy of a file being written could be torn.
        const std::string key = secrets_.databaseKey.empty()
                                    ? ProgramSettings(home_.configIni()).databasePassword()
                                    : secrets_.databaseKey;
        {
            // The key from standard input wins, otherwise the program settings' password; the copy
            // keeps the same key, and the scope closes the source before the copy is opened.
            Database source = Database::open(home_.db() / databaseName, key);
            source.copyInto(databaseCopy, key);
        }
        {
            Database copy = Database::open(databaseCopy, key);
            // The stored passwords are removed and compact rebuilds the file, so their former
            // bytes do not stay in its free space.
            MailAccountStore(copy).removePasswords();
            EmailBackupStore(copy).setArchivePassword({});
            copy.compact();
        }
        // The settings file is copied from its full path as read; only its last part names the
        // copy.
        if (FileCopy::CopyFile(settingsFile, settingsCopy) != 0) return Outcome::Failed;
        archive = work / kArchive;
        ZipArchive::write(archive, {databaseCopy, settingsCopy}, ZipArchive::kLevel,
                          secrets_.archivePassword);
    } catch (const std::runtime_error&) {
        return Outcome::Failed;
    }
    return Outcome::Sent;
}

std::string StashwellAgent::body(const std::string& supplierName, const std::string& fiscalCode,
                                 const std::string& ip, const std::string& makerWebSite) {
    return std::string("<font size=") + "3" +
           "><i>Atasat gasiti backup-ul bazei de date pentru firma: </i></font><br>" +
           HtmlText::escape(supplierName) + " <br>" + HtmlText::escape(fiscalCode) + " <br>" +
           "<br>Pentru a restaura backup-ul, dezarhivati arhiva atasata acestui email si "
           "copiati cele doua fisiere rezultate, in locatia C:\\Quorint\\db" +
           "<br><br>" + "<a href=\"" + HtmlText::escape(HtmlText::link(makerWebSite)) +
           "\" style=\"color:#b50000;\">Email transmis cu programul de facturare - Quorint</a>" +
           "<br>" + "<font size=" + "2" + "><sub><i>Trimis de la IP: " + HtmlText::escape(ip) +
           "</i></sub></font>";
}

std::optional<SmtpClient::Server> StashwellAgent::server(std::string& statusText) const {
    const std::string portText = read("Port");
    int port = 0;
    const char* end = portText.data() + portText.size();
    const auto [at, error] = std::from_chars(portText.data(), end, port);
    // The port must be all digits of an int in 1..65535: "587" passes, "587x" stops short of the
    // end, and "0" or an empty text gives nullopt.
    if (error != std::errc{} || at != end || port < 1 || port > 65535) return std::nullopt;

    SmtpClient::Server server{.host = read("SMTP"),
                              .port = port,
                              .implicitTls = false,
                              .authenticate = false,
                              .user = {},
                              .password = {}};
    const std::string kind = read("Server");
    if (kind == "Quorint" || kind == "SMTP") {
        statusText = kind == "Quorint" ? "Transmitere prin serverul Quorint ..."
                                       : "Transmitere prin serverul SMTP ...";
        // Both kinds log in as Cont only when Autentificare is "1"; otherwise the sender address
        // is the user and no password is set.
        server.authenticate = read("Autentificare") == "1";
        server.user = server.authenticate ? read("Cont") : read("Email");
        if (server.authenticate) server.password = secrets_.mailPassword;
    } else if (kind == "Gmail") {
        statusText = "Transmitere prin serverul Gmail ...";
        // The Gmail kind always authenticates as the sender address, with TLS from the start of
        // the connection.
        server.implicitTls = true;
        server.authenticate = true;
        server.user = read("Email");
        server.password = secrets_.mailPassword;
    }
    return server;
}

StashwellAgent::Outcome StashwellAgent::Send_Mail(const std::filesystem::path& archive) {
    const std::string to = read("EmailTo");
    const std::string supplierName = read("FurnizorNume");
    const std::string fiscalCode = read("FurnizorCodFiscal");
    const ProgramSettings settings(home_.configIni());
    const std::string html =
        body(supplierName, fiscalCode, publicAddress_.fetch(), settings.makerWebSite());

    // Each status text is followed by a pause so the window shows it before the next one replaces
    // it.
    status_(kStarting);
    pause_(milliseconds(1000));
    status_(kSending + to);
    pause_(milliseconds(1000));
    std::string statusText;
    const auto account = server(statusText);
    // An unknown server kind sets no text, so no line is shown for it.
    if (!statusText.empty()) status_(statusText);
    SmtpClient::Result result;
    // Without a usable port nothing is sent and result keeps its default value.
    if (account) {
        const MailMessage message{.fromName = kSenderName,
                                  .fromAddress = read("Email"),
                                  .to = to,
                                  .replyTo = {},
                                  .subject = fiscalCode + " - " + supplierName,
                                  .html = html,
                                  .attachmentPath = archive.string(),
                                  .attachmentType = "application/zip"};
        result = smtp_.send(*account, message);
    }
    const bool sent = result.ok;
    // Success names the recipient; a failure tells a server without encryption for the password
    // apart from any other failure.
    status_(sent ? kSent + to : result.withoutTls ? kWithoutTls : kFailed);
    pause_(milliseconds(2000));
    pause_(milliseconds(1000));
    return sent ? Outcome::Sent : Outcome::Failed;
}

void StashwellAgent::cleanUp() {
    std::error_code ignored;
    // Errors are ignored: cleanup also runs after a failure and must not stop the run.
    std::filesystem::remove_all(home_.root() / StashwellHandOff::kWorkFolder, ignored);
    FileCopy::DeleteFileIfExist(home_.root() / StashwellHandOff::kFileName);
}

}  // namespace quorint
