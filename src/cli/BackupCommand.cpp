/*
 * Runs the backup subcommands on a company database the caller has already opened. The local copy
 * goes through LocalBackup, the e-mail hand-off starts a detached companion agent, and the archive
 * password is set or cleared through the backup settings model. Each method prints its result to
 * out_ and returns 0, or writes a prefixed reason to err_ through refused and returns 1.
 * declarations supplies the words and options the command-line parser matches before any of these
 * methods is called.
 */
#include "cli/BackupCommand.h"

#include "core/backup/BackupSettingsModel.h"
#include "core/backup/LocalBackup.h"
#include "core/backup/StashwellHandOff.h"
#include "core/configuration/pictures/BmpDecoder.h"
#include "core/configuration/settings/ProgramSettingsModel.h"
#include "core/foundation/settings/ProgramSettings.h"
#include "core/platform/DetachedProcess.h"

namespace quorint {

namespace {

// The agent paints its notification in the main window's colour; the command line has no
// window, so it gets white.
constexpr std::uint32_t kWhite = 0xFFFFFF;

}  // namespace

BackupCommand::BackupCommand(Database& db, std::string databaseKey, CurrentCompany company,
                             HomeFolder home, const ProgramSettings& settings, Prompter& prompter,
                             const Clock& clock, std::istream& in, std::ostream& out,
                             std::ostream& err)
    : db_(db),
      databaseKey_(std::move(databaseKey)),
      company_(std::move(company)),
      home_(std::move(home)),
      settings_(settings),
      prompter_(prompter),
      clock_(clock),
      in_(in),
      out_(out),
      err_(err) {}

// Every refusal here uses the same program-name prefix on the error stream and exit code 1, so a
// script can rely on the status alone.
int BackupCommand::refused(const std::string& reason) {
    err_ << "quorint-cli: " << reason << '\n';
    return 1;
}

int BackupCommand::now(const std::optional<std::string>& folder) {
    LocalBackup backup(db_, company_, databaseKey_, clock_);
    // An explicit --to folder wins over the configured one. When neither gives a path, the empty
    // target is refused below, before copyTo is ever called.
    const std::filesystem::path target =
        folder ? std::filesystem::path(*folder) : backup.configuredFolder();
    if (target.empty())
        return refused("nu este ales dosarul copiilor: dati --to DOSAR sau setati BackupPath");
    // lastError is read only after copyTo has returned false, and its text is appended to the
    // refusal.
    if (!backup.copyTo(target))
        return refused("copia de siguranta nu a fost facuta: " + backup.lastError());
    // Only the path of the copy just made is printed, on one line, so a script can capture it.
    out_ << backup.lastCopy().string() << '\n';
    return 0;
}

int BackupCommand::email() {
    StashwellHandOff handOff(db_, databaseKey_, company_, home_, settings_, kWhite);
    const std::filesystem::path agent = DetachedProcess::companion("stashwell");
    // The call yields the started agent's process id. Zero or a negative value means nothing was
    // started, and since a bare id cannot tell the causes apart, the refusal names all of them
    // together with the agent's path.
    const int pid = handOff.Auto_Email_Backup_Database(agent);
    if (pid <= 0) {
        return refused(
            "copia de siguranta prin e-mail nu a pornit: este oprita, destinatarul nu este o "
            "adresa "
            "valida, sau " +
            agent.string() + " nu poate fi pornit");
    }
    out_ << pid << '\n';
    return 0;
}

int BackupCommand::password(bool set) {
    std::string text;
    if (set) {
        // Only the first input line is the password. A trailing carriage return from a CRLF line
        // end is dropped so it does not become part of the password.
        std::getline(in_, text);
        if (!text.empty() && text.back() == '\r') text.pop_back();
        // An empty line is refused before any settings model is built, so nothing is written. With
        // set false, text stays empty, and that empty value is what removes the password.
        if (text.empty())
            return refused("nicio parola la intrarea standard: nu s-a schimbat nimic");
    }
    BmpDecoder decoder;
    // BackupSettingsModel is built on top of ProgramSettingsModel, so both are created for this
    // one call, along with a local decoder and the home image folder that the constructor takes.
    ProgramSettingsModel programSettings(db_, prompter_, decoder, company_, home_.img());
    BackupSettingsModel model(programSettings, settings_, db_, company_, prompter_);
    // The model's boolean maps straight to exit code 0 or 1; nothing is printed here on either
    // outcome.
    return model.setArchivePassword(text) ? 0 : 1;
}

// Three declarations, each bound to a company by onCompany; only backup now takes an option, the
// folder given by --to.
std::vector<CommandDeclaration> BackupCommand::declarations() {
    std::vector<CommandDeclaration> commands;
    commands.emplace_back(
        std::vector<std::string>{"backup", "now"},
        "copiaza baza de date a firmei ca la iesire, ca CUI_aaaa-ll-zz_hh-mm-ss.db "
        "(raman ultimele 7 copii); afiseaza calea copiei");
    commands.back().onCompany().optional("--to", "DOSAR",
                                         "dosarul copiei (implicit BackupPath din setari)");
    commands.emplace_back(std::vector<std::string>{"backup", "email"},
                          "copia de siguranta prin e-mail de la iesire: scrie Stashwell.ini si "
                          "porneste stashwell; afiseaza id-ul procesului lui");
    commands.back().onCompany();
    commands.emplace_back(std::vector<std::string>{"backup", "password", "set|remove"},
                          "set: arhiva trimisa prin e-mail este criptata AES-256 cu parola citita "
                          "de la intrarea standard; remove: arhiva pleaca necriptata");
    commands.back().onCompany();
    return commands;
}

}  // namespace quorint
