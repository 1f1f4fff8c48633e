#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "cli/CommandDeclaration.h"

namespace quorint {

class Database;
class ProgramSettings;
class Prompter;

// The "mail" commands of quorint-cli: the company's active mail account, its setting and the
// test send of the configuration window. Passwords never stand on the command line: a
// password column is given as NAME=- and read from the standard input.
class MailCommand {
  public:
    // mail account show, mail account set and mail test.
    static std::vector<CommandDeclaration> declarations();

    MailCommand(Database& db, const ProgramSettings& settings, Prompter& prompter, std::istream& in,
                std::ostream& out, std::ostream& err);

    // Exit codes as CliApplication's.
    int accountShow(bool json);
    // `kind` is Quorint, SMTP or Gmail; the account becomes the active one.
    int accountSet(const std::string& kind, const std::vector<std::string>& assignments);
    // The test send of "Aplica"; --yes answers its question.
    int test();

  private:
    int refused(const std::string& reason);

    Database& db_;
    const ProgramSettings& settings_;
    Prompter& prompter_;
    std::istream& in_;
    std::ostream& out_;
    std::ostream& err_;
};

}  // namespace quorint
