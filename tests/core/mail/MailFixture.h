#pragma once

#include <optional>
#include <string>

#include "LocalSmtpServer.h"
#include "ScriptedPrompter.h"
#include "TempDir.h"
#include "core/foundation/settings/ProgramSettings.h"
#include "core/foundation/storage/Database.h"
#include "core/mail/MailAccountModel.h"

namespace quorint::test {

// A new company whose maker's relay is a server of the test, with config.ini defaults.
class MailFixture {
  public:
    static constexpr const char* kRelaySender = "facturare@quorint.ro";
    static constexpr const char* kRelayPassword = "Relay-Pass 1";

    // An empty relay host makes a company without a relay.
    explicit MailFixture(const std::string& relayHost = "127.0.0.1");

    // A model whose SMTP client trusts `trusted` and waits only briefly.
    MailAccountModel model(const std::filesystem::path& trusted = {});
    // Chooses `kind` and points its fields at 127.0.0.1:port with `email` as the sender,
    // without authentication.
    static void pointAt(MailAccountModel& model, MailKind kind, int port, const std::string& email);
    Database& db() { return *db_; }
    const ProgramSettings& settings() const { return settings_; }
    ScriptedPrompter& prompter() { return prompter_; }
    const TempDir& dir() const { return dir_; }

  private:
    TempDir dir_;
    ProgramSettings settings_;
    std::optional<Database> db_;
    ScriptedPrompter prompter_;
};

}  // namespace quorint::test
