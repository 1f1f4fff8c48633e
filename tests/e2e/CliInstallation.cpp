/*
 * Builds the on-disk installation each CLI test starts from, runs the CLI against it and opens its
 * demonstration company.
 */
#include "CliInstallation.h"

#include "core/foundation/settings/IniFile.h"
#include "core/foundation/settings/ProgramSettings.h"
#include "core/foundation/storage/CompanySchema.h"

namespace quorint::test {

CliInstallation::CliInstallation() {
    std::filesystem::create_directories(share);
    std::filesystem::create_directories(scratch);
    // Only the share folder gets a company here; the home folder stays empty until a command runs.
    CompanySchema::Creaza_Baza_Date_Firma(share / "Demo.db",
                                          ProgramSettings::kDefaultDatabasePassword,
                                          "Firma demo SRL", "Demo", RelayAccount{});
    // The ini beside the database holds the same supplier name the database was created with.
    IniFile::INIwrite(share / "Demo.ini", "Main", "FurnizorNume", "Firma demo SRL");
}

CliRunner::Result CliInstallation::cli(std::vector<std::string> args,
                                       const std::optional<std::string>& input) const {
    // The args vector is taken by value, so putting --home in front leaves the caller's vector
    // untouched.
    args.insert(args.begin(), {"--home", home.string()});
    return runner.run(args, input);
}

Database CliInstallation::demo() const {
    return Database::open(home / "db" / "Demo.db", ProgramSettings::kDefaultDatabasePassword);
}

}  // namespace quorint::test
