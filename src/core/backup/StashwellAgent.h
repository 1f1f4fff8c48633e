#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "core/backup/StashwellSecrets.h"
#include "core/mail/PublicAddress.h"
#include "core/platform/HomeFolder.h"
#include "core/platform/SmtpClient.h"

namespace quorint {

// The e-mail backup agent: reads Stashwell.ini of the home folder, copies the company database
// and settings file into tempeml, packs them into backup.zip, mails it and cleans up. The
// window (or the terminal) sees its progress through the status texts.
//
// The copy that leaves the computer holds no stored password: the mail accounts' passwords
// and the archive password are removed from it and the file rebuilt, so not even their
// former bytes stay in its free space. It stays encrypted with the company's key; with an
// archive password the archive is AES-256 encrypted as well.
class StashwellAgent {
  public:
    static constexpr const char* kArchive = "backup.zip";
    static constexpr const char* kSenderName = "Quorint - BACKUP";
    static constexpr const char* kStarting = "Se realizeaza backup-ul bazei de date Quorint";
    static constexpr const char* kSending = "Se transmite baza de date Quorint la email: ";
    static constexpr const char* kFailed =
        "Baza de date Quorint nu poate fi transmisa, verificati setarile !";
    static constexpr const char* kWithoutTls =
        "Baza de date Quorint nu a fost transmisa: serverul de email nu ofera o conexiune "
        "criptata (STARTTLS) pentru parola !";
    static constexpr const char* kSent = "Baza de date Quorint a fost transmisa la email: ";

    using Pause = std::function<void(std::chrono::milliseconds)>;
    using Status = std::function<void(const std::string&)>;

    // `secrets` are the lines read from standard input. `pause` waits while the window keeps
    // running; `status` shows a text.
    StashwellAgent(HomeFolder home, StashwellSecrets secrets, SmtpClient smtp,
                   PublicAddress publicAddress, Pause pause, Status status);

    enum class Outcome { NothingToDo, Failed, Sent };

    // The whole run, Stashwell.ini deleted at its end whatever happened.
    Outcome Main();

    // The message body for a company.
    static std::string body(const std::string& supplierName, const std::string& fiscalCode,
                            const std::string& ip, const std::string& makerWebSite);

    // The SMTP settings for the account kind `Server` names; nullopt when the port is not a
    // number. A kind it does not know gets the server and port alone.
    std::optional<SmtpClient::Server> server(std::string& statusText) const;

  private:
    std::string read(const char* key) const;
    Outcome pack(std::filesystem::path& archive);
    Outcome Send_Mail(const std::filesystem::path& archive);
    void cleanUp();

    HomeFolder home_;
    StashwellSecrets secrets_;
    SmtpClient smtp_;
    PublicAddress publicAddress_;
    Pause pause_;
    Status status_;
};

}  // namespace quorint
