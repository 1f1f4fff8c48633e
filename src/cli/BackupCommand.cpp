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

int BackupCommand::refused(const std::string& reason) {
    err_ << "quorint-cli: " << reason << '\n';
    return 1;
}

int BackupCommand::now(const std::optional<std::string>& folder) {
    LocalBackup backup(db_, company_, databaseKey_, clock_);
    const std::filesystem::path target =
        folder ? std::filesystem::path(*folder) : backup.configuredFolder();
    if (target.empty()) return refused("no backup folder: give --to DIR or set BackupPath");
    if (!backup.copyTo(target)) return refused("the backup was not made: " + backup.lastError());
    out_ << backup.lastCopy().string() << '\n';
    return 0;
}

int BackupCommand::email() {
    StashwellHandOff handOff(db_, databaseKey_, company_, home_, settings_, kWhite);
    const std::filesystem::path agent = DetachedProcess::companion("stashwell");
    const int pid = handOff.Auto_Email_Backup_Database(agent);
    if (pid <= 0) {
        return refused(
            "no e-mail backup started: it is off, the recipient is not a valid address, or " +
            agent.string() + " cannot be run");
    }
    out_ << pid << '\n';
    return 0;
}

int BackupCommand::password(bool set) {
    std::string text;
    if (set) {
        std::getline(in_, text);
        if (!text.empty() && text.back() == '\r') text.pop_back();
        if (text.empty()) return refused("no password on standard input: nothing was changed");
    }
    BmpDecoder decoder;
    ProgramSettingsModel programSettings(db_, prompter_, decoder, company_, home_.img());
    BackupSettingsModel model(programSettings, settings_, db_, company_, prompter_);
    return model.setArchivePassword(text) ? 0 : 1;
}

}  // namespace quorint
