#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorint {

class CommandDeclaration;

// What a script gave one command, read against its declaration. Asking for an option the
// declaration does not have is a mistake in the program and throws: a misspelt name can never
// read as an option left out.
class CommandArguments {
  public:
    explicit CommandArguments(const CommandDeclaration& declaration);

    const CommandDeclaration& declaration() const { return *declaration_; }
    // The command's words as typed ("document", "cancel").
    const std::vector<std::string>& words() const { return words_; }
    const std::vector<std::string>& arguments() const { return arguments_; }

    bool has(std::string_view option) const;
    // Empty when the option was not given; a switch given is an empty text.
    std::optional<std::string> value(std::string_view option) const;
    // The value of an option the declaration requires.
    const std::string& text(std::string_view option) const;
    // Every value of a repeated option, in the order given.
    std::vector<std::string> values(std::string_view option) const;

    // The options every command shares.
    std::optional<std::string> home;
    std::optional<std::string> company;
    bool passwordStdin = false;

  private:
    friend class CommandLine;

    void declared(std::string_view option) const;

    const CommandDeclaration* declaration_;
    std::vector<std::string> words_;
    std::vector<std::string> arguments_;
    std::multimap<std::string, std::string, std::less<>> given_;
};

}  // namespace quorint
