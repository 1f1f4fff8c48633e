#pragma once

#include <ostream>
#include <vector>

#include "cli/CommandDeclaration.h"
#include "core/platform/HomeFolder.h"

namespace quorint {

class ProgramSettings;
class Prompter;

// The "update" commands of quorint-cli over the update site of UpdateUrl.
class UpdateCommand {
  public:
    // update check and update install.
    static std::vector<CommandDeclaration> declarations();

    UpdateCommand(HomeFolder home, const ProgramSettings& settings, Prompter& prompter,
                  std::ostream& out, std::ostream& err);

    // The check the program runs at start: "update<TAB>VERSION" when a newer version is
    // offered, else "none"; --json prints the offer as an object. A descriptor that is not
    // signed is refused (1) with its message and nothing printed.
    int check(bool json);
    // Checks, downloads and verifies the installer, then starts `up` to install it once this
    // program has ended. Refused (1) when the descriptor is not signed, nothing newer is
    // offered or the installer fails its check.
    int install();

  private:
    HomeFolder home_;
    const ProgramSettings& settings_;
    Prompter& prompter_;
    std::ostream& out_;
    std::ostream& err_;
};

}  // namespace quorint
