/*
 * Prepares the e-mail backup at exit and starts the agent. prepare clears leftovers and checks
 * that the backup is on, the recipient valid and the archive password readable. It then writes the
 * mail account, recipient, file names and supplier to the hand-off file. The passwords and the
 * database key stay out of that file and reach the detached agent on its standard input.
 */
#include "core/backup/StashwellHandOff.h"

#include <unistd.h>

#include <stdexcept>
#include <system_error>

#include "core/backup/EmailBackupStore.h"
#include "core/backup/FileCopy.h"
#include "core/configuration/SupplierStore.h"
#include "core/foundation/settings/IniFile.h"
#include "core/foundation/settings/ProgramSettings.h"
#include "core/foundation/settings/Setting.h"
#include "core/mail/CryptPassEmail.h"
#include "core/mail/EmailValidator.h"
#include "core/mail/MailAccountModel.h"
#include "core/platform/DetachedProcess.h"
#include "core/platform/SilentPrompter.h"
#include "core/text/AmountText.h"

namespace quorint {

namespace {

// The password the send logs in with, in the clear; empty when it logs in with none.
std::string sendPassword(MailKind kind, const MailFields& fields, const std::string& key) {
    // Gmail uses the password field and Smtp the login password as stored when it authenticates.
    // The remaining kind unscrambles its login password and falls back to none when that fails.
    switch (kind) {
        case MailKind::Gmail:
            return fields.password;
        case MailKind::Smtp:
            return fields.authenticate ? fields.loginPassword : std::string();
        case MailKind::Quorint:
            if (!fields.authenticate || fields.loginPassword.empty()) return {};
            try {
                return CryptPassEmail::unscramble(fields.loginPassword, key);
            } catch (const std::invalid_argument&) {
                return {};
            }
    }
    return {};
}

// The archive password in the clear, empty for none; nullopt for a stored text that does not
// unscramble: the archive is then not made at all rather than sent without its password.
std::optional<std::string> archivePassword(Database& db, const std::string& key) {
    const std::string stored = EmailBackupStore(db).archivePassword();
    // An empty stored text means no archive password, which is not the same as one that fails to
    // unscramble.
    if (stored.empty()) return std::string();
    try {
        return CryptPassEmail::unscramble(stored, key);
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}

}  // namespace

StashwellHandOff::StashwellHandOff(Database& db, std::string databaseKey, CurrentCompany company,
                                   HomeFolder home, const ProgramSettings& settings,
                                   std::uint32_t backColor)
    : db_(db),
      databaseKey_(std::move(databaseKey)),
      company_(std::move(company)),
      home_(std::move(home)),
      settings_(settings),
      backColor_(backColor) {}

std::optional<StashwellHandOff::Prepared> StashwellHandOff::prepare() {
    const std::filesystem::path file = home_.root() / kFileName;
    // The old hand-off file and work folder go first, so nothing from an earlier run is left for
    // the agent when this one stops early.
    FileCopy::DeleteFileIfExist(file);
    std::error_code ignored;
    std::filesystem::remove_all(home_.root() / kWorkFolder, ignored);

    const std::string enabled = Setting::read(company_.settingsFile, "Backup", "EmailBackup");
    // Each failed check returns nullopt before anything is written.
    if (AmountText::read(enabled) != Amount(1)) return std::nullopt;
    const std::string recipient = EmailBackupStore(db_).recipient();
    if (!EmailValidator::EmailValidator_mdl(recipient)) return std::nullopt;
    const std::string scrambleKey = settings_.scrambleKey();
    const auto archive = archivePassword(db_, scrambleKey);
    if (!archive) return std::nullopt;

    // The hand-off runs at exit, where nobody is left to answer: the mail model only reads.
    SilentPrompter nobody;
    MailAccountModel mail(db_, settings_, nobody, SmtpClient(), PublicAddress({}, HttpClient()));
    mail.Incarca();
    const MailFields& fields = mail.fields();
    const MailKind kind = mail.kind();
    const SupplierRow supplier = SupplierStore(db_).load();

    auto write = [&file](const char* key, const std::string& value) {
        IniFile::INIwrite(file, kSection, key, value);
    };
    write("AutoEmailBackup", "1");
    write("Server", MailAccountModel::tipServer(kind));
    write("SMTP", fields.server);
    write("Port", fields.port);
    write("NumeUtilizator", fields.userName);
    write("Email", fields.email);
    // The agent never reads Autentificare or Cont for the Gmail kind, so they are written only for
    // the others.
    if (kind != MailKind::Gmail) {
        write("Autentificare", fields.authenticate ? "1" : "0");
        write("Cont", fields.login);
    }
    write("EmailTo", recipient);
    write("Database_name", company_.databaseFileName);
    write("iniFileName", company_.settingsFile.string());
    write("frmMain_BackColor", std::to_string(backColor_));
    write("FurnizorNume", supplier.FurnizorNume);
    write("FurnizorCodFiscal", supplier.FurnizorCodFiscal);
    // The secrets go back to the caller, not into the file: the send password in the clear, the
    // archive password and the database key.
    return Prepared{.file = file,
                    .secrets = {.mailPassword = sendPassword(kind, fields, scrambleKey),
                                .archivePassword = *archive,
                                .databaseKey = databaseKey_}};
}

int StashwellHandOff::Auto_Email_Backup_Database(const std::filesystem::path& agent) {
    std::optional<Prepared> prepared;
    try {
        prepared = prepare();
    } catch (const std::runtime_error&) {
        return -1;
    }
    if (!prepared) return -1;
    // An agent that cannot be executed returns -1, as a failed or empty prepare does.
    if (::access(agent.c_str(), X_OK) != 0) return -1;
    // The agent gets the home folder through --home and the secrets on standard input, never on
    // its command line.
    return DetachedProcess::start(agent, {"--home", home_.root().string()},
                                  prepared->secrets.input(), home_.root());
}

}  // namespace quorint
