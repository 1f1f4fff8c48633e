#include "cli/BackupCommand.h"

#include "core/backup/LocalBackup.h"
#include "core/backup/StashwellHandOff.h"
#include "core/foundation/settings/ProgramSettings.h"
#include "core/platform/DetachedProcess.h"

namespace quorint {

namespace {

// The agent paints its notification in the main window's colour; the command line has no
// window, so it gets white.
constexpr std::uint32_t kWhite = 0xFFFFFF;

}  // namespace

BackupCommand::BackupCommand(Database& db, CurrentCompany company, HomeFolder home,
                             const ProgramSettings& settings, const Clock& clock, std::ostream& out,
                             std::ostream& err)
    : db_(db),
      company_(std::move(company)),
      home_(std::move(home)),
      settings_(settings),
      clock_(clock),
      out_(out),
      err_(err) {}

int BackupCommand::refused(const std::string& reason) {
    err_ << "quorint-cli: " << reason << '\n';
    return 1;
}

int BackupCommand::now(const std::optional<std::string>& folder) {
    LocalBackup backup(db_, company_, settings_.databasePassword(), clock_);
    const std::filesystem::path target =
        folder ? std::filesystem::path(*folder) : backup.configuredFolder();
    if (target.empty()) return refused("no backup folder: give --to DIR or set BackupPath");
    if (!backup.copyTo(target)) return refused("the backup was not made: " + backup.lastError());
    out_ << backup.lastCopy().string() << '\n';
    return 0;
}

int BackupCommand::email() {
    StashwellHandOff handOff(db_, company_, home_, settings_, kWhite);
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

}  // namespace quorint
