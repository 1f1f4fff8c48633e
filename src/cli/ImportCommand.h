#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/nomenclators/import/NomenclatorImportModel.h"

namespace quorint {

class Database;
class Prompter;

// The "clients import" and "products import" commands of quorint-cli: the nomenclator's
// import window driven from a script, the columns mapped by name unless --map says otherwise.
class ImportCommand {
  public:
    // The options only these commands take.
    struct Options {
        // FIELD=COLUMN, in the order given.
        std::vector<std::string> maps;
        std::optional<std::string> encoding;
        std::optional<std::string> separator;
    };

    // Whether the arguments ask for an import command.
    static bool isImport(const std::vector<std::string>& args);
    // Takes the import options out of `args`, leaving the options every command shares; empty
    // when they are well formed, otherwise what is wrong with them.
    static std::string take(std::vector<std::string>& args, Options& options);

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
