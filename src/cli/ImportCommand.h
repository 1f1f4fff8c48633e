#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/CommandDeclaration.h"
#include "core/nomenclators/import/NomenclatorImportModel.h"

namespace quorint {

class CommandArguments;
class Database;
class Prompter;

// The "clients import" and "products import" commands of quorint-cli: the nomenclator's
// import window driven from a script, the columns mapped by name unless --map says otherwise.
class ImportCommand {
  public:
    // clients import and products import.
    static std::vector<CommandDeclaration> declarations();

    // The options only these commands take.
    struct Options {
        // FIELD=COLUMN, in the order given.
        std::vector<std::string> maps;
        std::optional<std::string> encoding;
        std::optional<std::string> separator;
    };

    // The options as a script gave them.
    static Options optionsOf(const CommandArguments& arguments);

    ImportCommand(Database& db, Prompter& prompter, std::ostream& out, std::ostream& err);

    // Reads `file`, applies the options and imports; prints what the window shows after it
    // (the number added, then a line per row left out) or, with `json`, {"imported": N,
    // "skipped": [{"row", "name", "reason"}], "encoding", "separator"}. The encoding and
    // separator read with go to the error stream. Exit codes as CliApplication's.
    int run(NomenclatorImportModel::Kind kind, const std::string& file, const Options& options,
            bool json);

  private:
    Database& db_;
    Prompter& prompter_;
    std::ostream& out_;
    std::ostream& err_;
};

}  // namespace quorint
