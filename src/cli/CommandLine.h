#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/CommandArguments.h"
#include "cli/CommandDeclaration.h"

namespace quorint {

// Reads a command line against the declared commands: options may stand anywhere among the
// words, a value after its option or after "=", and every text a script gives is checked
// before any file is touched.
class CommandLine {
  public:
    struct Outcome {
        // Set when the command line makes a command.
        std::optional<CommandArguments> arguments;
        // The command the words and options chose, also when what was given with it is wrong;
        // null when they choose none.
        const CommandDeclaration* declaration = nullptr;
        // What is wrong with it otherwise; empty with --help and --version.
        std::string problem;
        // The words typed before the problem, to show the usage of the command they begin.
        std::vector<std::string> words;
        bool help = false;
        bool version = false;
    };

    // The declarations outlive the parser and what it returns.
    explicit CommandLine(const std::vector<CommandDeclaration>& declarations);

    Outcome parse(const std::vector<std::string>& args) const;

    // "a, b si c" and "a, b sau c", as the messages list names.
    static std::string listed(const std::vector<std::string>& names, const std::string& last);

  private:
    struct Given {
        std::string option;
        std::string value;
    };
    // The declaration the words and options choose; null, with `problem` set, when none.
    const CommandDeclaration* choose(const std::vector<std::string>& words,
                                     const std::vector<Given>& given, std::string& problem) const;
    static std::string check(const CommandDeclaration& declaration, CommandArguments& arguments,
                             const std::vector<Given>& given);

    const std::vector<CommandDeclaration>& declarations_;
};

}  // namespace quorint
