#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quorint {

class CommandArguments;

// One command of quorint-cli as a script writes it: its words, its options with the names of
// their values, its arguments and a line of help. The parser, the usage text and the usage shown
// with a mistake all read it, so what the program takes and what it says it takes are one text.
// Two declarations may share their words when an option chooses between them (`document pdf`
// and `document pdf --all`).
class CommandDeclaration {
  public:
    // What is wrong with `value` given to `option`; empty when it is taken.
    using ValueCheck =
        std::function<std::string(const std::string& option, const std::string& value)>;
    // What is wrong with the arguments as a whole beyond what the declaration says; empty when
    // nothing is.
    using Check = std::function<std::string(const CommandArguments& arguments)>;

    struct Option {
        std::string name{};
        // The name of its value in the usage; empty for a switch.
        std::string value{};
        std::string help{};
        bool required = false;
        // "--csv [FISIER]": the value may be left out.
        bool valueOptional = false;
        // "--map CAMP=COLOANA...": given as many times as needed.
        bool repeated = false;
        ValueCheck check{};
    };

    struct Argument {
        std::string name{};
        std::string help{};
        bool required = true;
        bool repeated = false;
    };

    enum class GroupKind {
        // All of them or none ("--from DATA --to DATA").
        Together,
        // At most one ("--csv | --json | --pdf").
        OneAtATime,
    };

    struct Group {
        GroupKind kind;
        bool required;
        std::vector<std::string> options;
    };

    // `words` as typed, a word offering alternatives written "cancel|restore".
    CommandDeclaration(std::vector<std::string> words, std::string help);

    // The command works on the company named by --company.
    CommandDeclaration& onCompany();
    // The command may ask a password without --company (a server's, a company's named
    // otherwise), answered by --password-stdin.
    CommandDeclaration& asksPassword();
    // The declaration of these words chosen when `option`, one of its required switches, is
    // given; the declaration without one is chosen otherwise.
    CommandDeclaration& chosenBy(std::string option);
    CommandDeclaration& option(Option option);
    CommandDeclaration& required(std::string name, std::string value, std::string help,
                                 ValueCheck check = {});
    CommandDeclaration& optional(std::string name, std::string value, std::string help,
                                 ValueCheck check = {});
    CommandDeclaration& flag(std::string name, std::string help);
    CommandDeclaration& argument(Argument argument);
    // The options of a group must be declared before it.
    CommandDeclaration& together(std::vector<std::string> options, bool required = false);
    CommandDeclaration& oneAtATime(std::vector<std::string> options);
    CommandDeclaration& check(Check check);

    // Value checks shared by several commands.
    // One of `values` as written.
    static ValueCheck oneOf(std::vector<std::string> values);
    // A plain number, taken whole: "1,5" would otherwise count as 1.
    static ValueCheck number();
    // A date YYYY-MM-DD.
    static ValueCheck isoDate();
    // A day as the lists take it, dd.MM.yyyy or yyyy-MM-dd.
    static ValueCheck day();

    // --type, --series and --number, the key of a stored document.
    CommandDeclaration& documentKey();
    CommandDeclaration& yes(std::string help);
    CommandDeclaration& json(std::string help = "scrie rezultatul ca JSON");

    const std::vector<std::string>& words() const { return words_; }
    const std::string& help() const { return help_; }
    bool onCompanyOnly() const { return company_; }
    // --password-stdin is taken: by every command on a company, and by those asksPassword()
    // marks.
    bool takesPassword() const { return company_ || password_; }
    const std::string& chooser() const { return chooser_; }
    const std::vector<Option>& options() const { return options_; }
    const std::vector<Argument>& arguments() const { return arguments_; }
    const std::vector<Group>& groups() const { return groups_; }
    // Options and arguments by name, in the order the usage shows them.
    const std::vector<std::string>& layout() const { return layout_; }
    const Check& extraCheck() const { return check_; }

    // Null when the command has no such option.
    const Option* find(std::string_view option) const;
    // The word at `place` and its alternatives.
    std::vector<std::string> wordsAt(std::size_t place) const;
    // Whether `word` is the word, or one of its alternatives, at `place`.
    bool offers(std::size_t place, std::string_view word) const;
    // Every command these words name, each as its words joined by blanks ("document cancel",
    // "document restore").
    std::vector<std::string> names() const;
    // How the command is named in a message: its words, and the option that chose it.
    std::string title(const std::vector<std::string>& typed) const;

  private:
    std::vector<std::string> words_;
    std::string help_;
    bool company_ = false;
    bool password_ = false;
    std::string chooser_;
    std::vector<Option> options_;
    std::vector<Argument> arguments_;
    std::vector<Group> groups_;
    std::vector<std::string> layout_;
    Check check_;
};

}  // namespace quorint
