#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "cli/CommandDeclaration.h"
#include "core/foundation/registry/CurrentCompany.h"

namespace quorint {

class Database;
class Prompter;

// The "series", "vat", "supplier" and "settings" commands of quorint-cli, on the models of the
// configuration window, so a script meets the same checks and messages as the user.
class ConfigCommand {
  public:
    // series, vat, supplier and settings.
    static std::vector<CommandDeclaration> declarations();

    ConfigCommand(Database& db, Prompter& prompter, CurrentCompany company,
                  std::filesystem::path imgFolder, std::ostream& out, std::ostream& err);

    // Exit codes as CliApplication's.
    int seriesList(bool json);
    int seriesAdd(const std::string& type, const std::string& series, const std::string& first);
    int seriesDelete(const std::string& type, const std::string& series);
    int vatList(bool json);
    int supplierShow(bool json);
    // NAME=VALUE words: the supplier columns; FurnizorPlatitorTVA and FurnizorTvaLaIncasare
    // take "Da" or "Nu" as the window shows them.
    int supplierSet(const std::vector<std::string>& assignments);
    int settingsShow(bool json);
    int settingsSet(const std::vector<std::string>& assignments);

    // Empty when every word is NAME=VALUE with a name the command knows; otherwise the usage
    // problem.
    static std::string checkSupplierAssignments(const std::vector<std::string>& assignments);
    static std::string checkSettingsAssignments(const std::vector<std::string>& assignments);

  private:
    int refused(const std::string& reason);
    void print(const std::vector<std::pair<std::string, std::string>>& columns, bool json);

    Database& db_;
    Prompter& prompter_;
    CurrentCompany company_;
    std::filesystem::path imgFolder_;
    std::ostream& out_;
    std::ostream& err_;
};

}  // namespace quorint
