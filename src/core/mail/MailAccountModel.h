#pragma once

#include <optional>
#include <string>

#include "core/foundation/settings/ProgramSettings.h"
#include "core/mail/MailControls.h"
#include "core/mail/MailFields.h"
#include "core/mail/MailKind.h"
#include "core/mail/PublicAddress.h"
#include "core/platform/SmtpClient.h"

namespace quorint {

class Database;
class Prompter;

// The mail tab of the configuration window and the settings in force: the kind chosen, its
// fields, the test send ("Aplica") that can make the kind the active account, and Send_Mail,
// the one place where a message is built and sent.
class MailAccountModel {
  public:
    static constexpr const char* kTitle = "Quorint email";
    static constexpr const char* kSendError =
        "Eroare de transmitere, verificati setarile de configurare !";
    static constexpr const char* kWithoutTls =
        "Serverul de email nu ofera o conexiune criptata (STARTTLS), asa ca parola nu a fost "
        "trimisa si emailul nu a fost transmis !\r\n"
        "Alegeti un server care ofera STARTTLS.";
    static constexpr const char* kRelayMissing =
        "Serverul Quorint nu este configurat pe acest calculator !\r\n"
        "Alegeti Server FURNIZOR sau Gmail FURNIZOR.";
    static constexpr const char* kTestSubject = "Quorint - Email test ...";
    static constexpr const char* kTestBody = "Testarea contului a reusit ...";
    static constexpr const char* kTestSenderName = "Quorint - EMAIL TEST";
    static constexpr const char* kMakeActive =
        "Testarea a fost realizata cu succes !\r\nStabiliti acest cont ca server de transmitere ?";
    static constexpr const char* kQuorintPort = "587";

    MailAccountModel(Database& db, const ProgramSettings& settings, Prompter& prompter,
                     SmtpClient smtp, PublicAddress publicAddress);

    // "Server Quorint", "Server FURNIZOR", "Gmail FURNIZOR".
    static const char* caption(MailKind kind);
    // "Quorint", "SMTP", "Gmail": the TipServer of the kind's row.
    static const char* tipServer(MailKind kind);

    // Chooses the active account's kind and loads its row (at start-up, company creation and
    // the opening of the configuration window).
    void Incarca();
    // Chooses a kind and reloads its row into the fields.
    void Alege(MailKind kind);

    MailKind kind() const { return kind_; }
    const MailFields& fields() const { return fields_; }
    // Edits go through here; the settings in force change, nothing is stored.
    MailFields& fields() { return fields_; }
    MailControls controls() const;
    // False paints the e-mail field red.
    bool emailValid() const;

    // The test send; after a success and a Yes the shown kind becomes the active account,
    // written from the fields. True when it did.
    bool Aplica();

    // Builds and sends one message with the settings in force and tells the user the outcome,
    // except the success of a test, which the caller follows with its question. The sender is
    // `senderName` when `useSenderName`, else "Quorint - EMAIL TEST"; reply-to is the
    // supplier's address when it passes the address check. True when the server took it.
    bool Send_Mail(const std::string& subject, const std::string& to,
                   const std::string& attachmentPath, const std::string& html, bool test,
                   bool attach, bool useSenderName, const std::string& senderName);

    // Why the last send or the storing of the tested account failed, for a log or the command
    // line; empty after a success. Never holds a password.
    const std::string& lastError() const { return lastError_; }

  private:
    void load(MailKind kind);
    void saveShownKind();
    std::optional<SmtpClient::Server> server();

    Database& db_;
    const ProgramSettings& settings_;
    Prompter& prompter_;
    SmtpClient smtp_;
    PublicAddress publicAddress_;
    MailKind kind_ = MailKind::Quorint;
    MailFields fields_;
    std::string lastError_;
};

}  // namespace quorint
