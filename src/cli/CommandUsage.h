#pragma once

#include <string>
#include <vector>

#include "cli/CommandDeclaration.h"

namespace quorint {

// The texts that tell how quorint-cli is called, written from the declared commands.
class CommandUsage {
  public:
    // The declarations outlive this object.
    explicit CommandUsage(const std::vector<CommandDeclaration>& declarations);

    // What --help prints: every command's line and help, then the shared options.
    std::string all() const;
    // What `WORDS --help` prints: the lines of the commands the words begin, each with its
    // help, options and arguments; all() when the words begin none.
    std::string of(const std::vector<std::string>& words) const;
    // The lines of the commands `words` begin, each with its continuation lines, to print
    // after "Utilizare: "; empty when the first word begins none.
    std::string brief(const std::vector<std::string>& words) const;

    // One command as a script writes it, from "quorint-cli" on, wrapped at `width` with
    // continuation lines indented by `indent`.
    static std::string synopsis(const CommandDeclaration& declaration, std::size_t indent,
                                std::size_t width = 100);

  private:
    std::vector<const CommandDeclaration*> begunBy(const std::vector<std::string>& words) const;

    const std::vector<CommandDeclaration>& declarations_;
};

}  // namespace quorint
