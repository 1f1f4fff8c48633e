/*
 * Turns the words of a command line into a chosen CommandDeclaration and the CommandArguments that
 * go with it. parse reads every argument once and sorts it into plain words and options, taking an
 * option's value from after "=" or from the next argument. It keeps --home, --company,
 * --password-stdin, --help and --version apart from the command's own options. It then asks choose
 * for the declaration whose words the typed words begin with, and check for everything that
 * declaration demands of its options, groups and arguments. Only the first problem met is
 * reported, and arguments are handed back only when there is none.
 */
#include "cli/CommandLine.h"

#include <algorithm>
#include <cctype>

namespace quorint {

namespace {

// The parser takes --home and --company itself rather than through a declaration, so any command
// line may carry them; whether the chosen command accepts --company is decided only after
// choosing.
constexpr const char* kHome = "--home";
constexpr const char* kCompany = "--company";
constexpr const char* kPasswordStdin = "--password-stdin";

// Joins with single blanks and no leading blank: {"document", "pdf"} gives "document pdf", and an
// empty list gives "".
std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
    return text;
}

// A lone "-" names the standard input, "-12.50" is an amount: both are words, not options.
bool isOption(const std::string& arg) {
    // The test looks only at the second character, so "--5" is still an option while "-.5" and
    // "-3" are words.
    if (arg == "-" || !arg.starts_with("-")) return false;
    const bool negativeNumber =
        arg.size() > 1 && (std::isdigit(static_cast<unsigned char>(arg[1])) || arg[1] == '.');
    return !negativeNumber;
}

}  // namespace

// Only a reference is kept, and Outcome::declaration points into this same vector.
CommandLine::CommandLine(const std::vector<CommandDeclaration>& declarations)
    : declarations_(declarations) {}

// Trace for {"a", "b", "c"} with "si": at i=1 it adds ", ", at i=2 (the last) it adds " si ",
// giving "a, b si c"; two names give "a si b", one gives just "a", and none gives "".
std::string CommandLine::listed(const std::vector<std::string>& names, const std::string& last) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) text += i + 1 == names.size() ? " " + last + " " : ", ";
        text += names[i];
    }
    return text;
}

// Works in three stages: it tokenises every argument, chooses a declaration from the plain words,
// then checks the options and arguments against it. Each stage returns early once
// `outcome.problem` is set.
CommandLine::Outcome CommandLine::parse(const std::vector<std::string>& args) const {
    Outcome outcome;
    std::vector<Given> given;
    std::optional<std::string> home;
    std::optional<std::string> company;
    bool passwordStdin = false;
    std::string problem;
    // Reading goes on past a mistake, so the usage shown with it is of every word typed.
    const auto firstProblem = [&problem](std::string text) {
        // Only the first mistake is kept, while reading goes on, so `words` still holds every
        // plain word on the line.
        if (problem.empty()) problem = std::move(text);
    };
    std::vector<std::string> words;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        if (!isOption(arg)) {
            words.push_back(arg);
            continue;
        }
        std::optional<std::string> inlineValue;
        // Only long options are split at "=": "--type=Factura" becomes "--type" with "Factura",
        // and "A=B=C" keeps "B=C" as the value. A short option such as "-x=1" stays whole and is
        // looked up as written.
        if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string::npos) {
            inlineValue = arg.substr(eq + 1);
            arg.erase(eq);
        }
        const bool global = arg == kHome || arg == kCompany;
        const CommandDeclaration::Option* declared = nullptr;
        // The command is not chosen yet, so the option is looked up in every declaration and the
        // first one that has it decides whether it takes a value; check later tests whether the
        // chosen command has it at all.
        for (const CommandDeclaration& declaration : declarations_) {
            if ((declared = declaration.find(arg)) != nullptr) break;
        }
        const bool isSwitch = arg == "--help" || arg == "-h" || arg == "--version" ||
                              arg == kPasswordStdin || (declared && declared->value.empty());
        // An unknown option is reported and skipped. The argument after it is then read as a word
        // of its own.
        if (!global && declared == nullptr && !isSwitch) {
            firstProblem("optiune necunoscuta " + arg);
            continue;
        }
        std::string value;
        if (isSwitch) {
            if (inlineValue) firstProblem("optiunea " + arg + " nu primeste o valoare");
        } else if (inlineValue) {
            value = *inlineValue;
        } else if (declared && declared->valueOptional) {
            if (i + 1 < args.size() && !args[i + 1].starts_with("--")) value = args[++i];
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            firstProblem("optiunea " + arg + " cere o valoare");
            // The option is not recorded, so it is never also reported as missing a value later.
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            outcome.help = true;
        } else if (arg == "--version") {
            outcome.version = true;
        } else if (arg == kPasswordStdin) {
            passwordStdin = true;
        } else if (global) {
            std::optional<std::string>& target = arg == kHome ? home : company;
            // A second --home or --company is reported, but its value still replaces the first.
            if (target) firstProblem("optiunea " + arg + " este data de doua ori");
            target = value;
        } else {
            // Command options are only gathered here, repeats included, in the order typed; check
            // decides which repeats are allowed.
            given.push_back({arg, value});
        }
    }
    outcome.words = words;
    // --help and --version win over any problem, and `outcome.words` is already set so the caller
    // can show the usage of what was typed.
    if (outcome.help || outcome.version) return outcome;
    if (!problem.empty()) {
        outcome.problem = problem;
        return outcome;
    }
    if (words.empty()) {
        outcome.problem = "nu este data nicio comanda";
        return outcome;
    }
    // choose writes its own message into `outcome.problem` when no declaration fits.
    const CommandDeclaration* declaration = choose(words, given, outcome.problem);
    if (declaration == nullptr) return outcome;
    outcome.declaration = declaration;

    CommandArguments arguments(*declaration);
    const std::size_t size = declaration->words().size();
    // choose only picks declarations with no more words than were typed, so both slices are in
    // range: the first `size` words name the command and the rest are its arguments.
    arguments.words_.assign(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(size));
    arguments.arguments_.assign(words.begin() + static_cast<std::ptrdiff_t>(size), words.end());
    arguments.home = home;
    arguments.company = company;
    arguments.passwordStdin = passwordStdin;
    const std::string title = declaration->title(arguments.words_);
    // --company must be given exactly for commands on a company. --password-stdin is refused only
    // for commands that take no password at all.
    if (declaration->onCompanyOnly() && !company) {
        outcome.problem = "comanda " + title + " cere --company";
    } else if (!declaration->onCompanyOnly() && company) {
        outcome.problem = "comanda " + title + " nu primeste --company";
    } else if (!declaration->takesPassword() && passwordStdin) {
        outcome.problem = "--password-stdin tine de comenzile pe o firma (--company)";
    } else {
        outcome.problem = check(*declaration, arguments, given);
    }
    // On any problem `arguments` stays empty while `declaration` is kept, so the usage of the
    // chosen command can go with the message.
    if (outcome.problem.empty()) outcome.arguments = std::move(arguments);
    return outcome;
}

const CommandDeclaration* CommandLine::choose(const std::vector<std::string>& words,
                                              const std::vector<Given>& given,
                                              std::string& problem) const {
    // The longest declared words the typed ones begin with; a script's file name or amount
    // follows them.
    std::vector<const CommandDeclaration*> found;
    std::size_t longest = 0;
    for (const CommandDeclaration& declaration : declarations_) {
        const std::size_t size = declaration.words().size();
        // Shorter declarations are skipped early. Equal lengths are all kept, so that declarations
        // sharing their words and differing only by chooser all end up in `found`.
        if (size > words.size() || size < longest) continue;
        bool begins = true;
        for (std::size_t place = 0; place < size && begins; ++place) {
            begins = declaration.offers(place, words[place]);
        }
        if (!begins) continue;
        // A longer match replaces all shorter ones: "document pdf x.pdf" prefers a two-word
        // "document pdf" over a one-word "document".
        if (size > longest) found.clear();
        longest = size;
        found.push_back(&declaration);
    }
    if (found.empty()) {
        // The words as far as some command has them, and what may follow there.
        std::size_t known = 0;
        std::vector<std::string> next;
        for (std::size_t length = 1; length <= words.size(); ++length) {
            std::vector<std::string> following;
            for (const CommandDeclaration& declaration : declarations_) {
                // Only declarations that have a word after `length` can say what may follow the
                // typed words there.
                bool begins = declaration.words().size() > length;
                for (std::size_t place = 0; place < length && begins; ++place) {
                    begins = declaration.offers(place, words[place]);
                }
                if (!begins) continue;
                for (const std::string& word : declaration.wordsAt(length)) {
                    if (std::find(following.begin(), following.end(), word) == following.end()) {
                        following.push_back(word);
                    }
                }
            }
            // Trace for "series foo": at length 1 the series declarations offer {list, add,
            // delete}; at length 2 none offers "foo", so the loop stops with known=1. The message
            // then lists those three words joined by "sau".
            if (following.empty()) break;
            known = length;
            next = std::move(following);
        }
        // known stays 0 only when no declaration offers the first typed word.
        if (known == 0) {
            problem = "comanda necunoscuta \"" + joined(words) + "\"";
        } else {
            const std::vector<std::string> typed(
                words.begin(), words.begin() + static_cast<std::ptrdiff_t>(known));
            problem = joined(typed) + " este urmat de " + listed(next, "sau");
        }
        return nullptr;
    }
    for (const CommandDeclaration* declaration : found) {
        const std::string& chooser = declaration->chooser();
        // A declaration whose chooser option was given wins, then one without a chooser. The first
        // one found is left only for when every candidate has a chooser and none was given.
        if (!chooser.empty() && std::any_of(given.begin(), given.end(), [&chooser](const Given& g) {
                return g.option == chooser;
            })) {
            return declaration;
        }
    }
    for (const CommandDeclaration* declaration : found) {
        if (declaration->chooser().empty()) return declaration;
    }
    return found.front();
}

// Fills `arguments.given_` from the options in the order they were typed and returns the first
// problem, empty when none. It tests, in turn: unknown options, repeats, value checks, missing
// required options, groups, the count of arguments, then the extra check.
std::string CommandLine::check(const CommandDeclaration& declaration, CommandArguments& arguments,
                               const std::vector<Given>& given) {
    const std::string title = declaration.title(arguments.words());
    for (const Given& g : given) {
        const CommandDeclaration::Option* option = declaration.find(g.option);
        if (option == nullptr) return title + " nu primeste " + g.option;
        if (!option->repeated && arguments.given_.contains(g.option)) {
            return "optiunea " + g.option + " este data de doua ori";
        }
        if (option->check) {
            // The check is given the option's name as well, so one shared check can name the
            // option in its message.
            if (std::string problem = option->check(g.option, g.value); !problem.empty()) {
                return problem;
            }
        }
        arguments.given_.emplace(g.option, g.value);
    }
    std::vector<std::string> missing;
    for (const CommandDeclaration::Option& option : declaration.options()) {
        // All missing required options are named at once: "series add --type Factura" gives "...
        // cere --series si --first".
        if (option.required && !arguments.given_.contains(option.name)) {
            missing.push_back(option.name);
        }
    }
    if (!missing.empty()) return title + " cere " + listed(missing, "si");
    for (const CommandDeclaration::Group& group : declaration.groups()) {
        const auto count = std::count_if(
            group.options.begin(), group.options.end(),
            [&arguments](const std::string& name) { return arguments.given_.contains(name); });
        const auto size = static_cast<std::ptrdiff_t>(group.options.size());
        // For the group {--from, --to}, giving only --from makes count 1 of 2 and is refused.
        // Giving neither passes unless the group is required.
        if (group.kind == CommandDeclaration::GroupKind::Together &&
            (count != 0 || group.required) && count != size) {
            return listed(group.options, "si") + " se dau impreuna";
        }
        // Only more than one given is refused here; giving none of a one-at-a-time group passes
        // this test.
        if (group.kind == CommandDeclaration::GroupKind::OneAtATime && count > 1) {
            return listed(group.options, "si") + " se dau cate unul";
        }
    }
    const auto& declared = declaration.arguments();
    const auto& typed = arguments.arguments();
    std::size_t required = 0;
    for (const auto& argument : declared) required += argument.required ? 1 : 0;
    if (typed.size() < required) {
        std::vector<std::string> names;
        // The missing names start at the first untyped position. With declared A and B required
        // and C optional, one typed argument yields just "B".
        for (std::size_t i = typed.size(); i < declared.size(); ++i) {
            if (declared[i].required) names.push_back(declared[i].name);
        }
        return title + " cere " + listed(names, "si");
    }
    // A trailing repeated argument takes any number of extra words. Otherwise the first surplus
    // word is named in the message.
    const bool open = !declared.empty() && declared.back().repeated;
    if (!open && typed.size() > declared.size()) {
        return title + " nu primeste argumentul \"" + typed[declared.size()] + "\"";
    }
    // The extra check runs last, so it can rely on every declared rule having passed, for example
    // that a required repeated argument has at least one word.
    if (declaration.extraCheck()) return declaration.extraCheck()(arguments);
    return {};
}

}  // namespace quorint
