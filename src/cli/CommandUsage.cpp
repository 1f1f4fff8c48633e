/*
 * Writes the usage texts from the same declarations the parser reads. items turns a declaration
 * into the pieces of its synopsis, and synopsis wraps those pieces at a width without splitting
 * any of them; wrapped and table lay out help text under a column. begunBy narrows the
 * declarations by the typed words. brief and of both use it, while all lists every command with
 * its help and then the shared options.
 */
#include "cli/CommandUsage.h"

#include <algorithm>
#include <sstream>
#include <utility>

namespace quorint {

namespace {

constexpr std::size_t kWidth = 100;
constexpr std::string_view kUsage = "Utilizare: ";

struct Entry {
    std::string left;
    std::string help;
};

// The shared options belong to no declaration, so their help for the general table is kept here.
const std::vector<Entry> kSharedOptions{
    {"--home DOSAR",
     "dosarul programului (implicit $QUORINT_HOME, altfel $XDG_DATA_HOME/quorint, altfel "
     "~/.local/share/quorint)"},
    {"--company CUI|Demo", "firma, dupa codul ei fiscal, sau firma demonstrativa"},
    {"--password-stdin",
     "prima linie de la intrarea standard este parola proprie a firmei, pentru o firma care are "
     "una; o parola gresita este refuzata (iesire 1)"},
    {"-h, --help", "afiseaza utilizarea (a comenzii date, cu optiunile ei) si se opreste"},
    {"--version", "afiseaza versiunea si se opreste"},
};

// Renders an option three ways: "--csv FISIER", "--csv [FISIER]" when the value may be left out,
// and "--yes" for a switch.
std::string optionText(const CommandDeclaration::Option& option) {
    if (option.value.empty()) return option.name;
    if (option.valueOptional) return option.name + " [" + option.value + "]";
    return option.name + " " + option.value;
}

// An optional option is bracketed with "..." outside the brackets, as in "[--map
// CAMP=COLOANA]..."; a required one only gets the "...".
std::string optionItem(const CommandDeclaration::Option& option) {
    const std::string text = optionText(option);
    if (option.required) return option.repeated ? text + "..." : text;
    return "[" + text + "]" + (option.repeated ? "..." : "");
}

// The pieces of a command's line, each kept whole when the line is wrapped.
std::vector<std::string> items(const CommandDeclaration& declaration) {
    std::vector<std::string> items{"quorint-cli", "[--home DOSAR]"};
    // Commands on a company show --company bare because they require it. [--password-stdin] is
    // shown only for commands that take it without a company.
    if (declaration.onCompanyOnly()) items.emplace_back("--company CUI|Demo");
    if (declaration.takesPassword() && !declaration.onCompanyOnly()) {
        items.emplace_back("[--password-stdin]");
    }
    for (const std::string& word : declaration.words()) items.push_back(word);
    // Layout names each member of a group, while the group is written once, at its first member;
    // `shown` records which groups are already written.
    std::vector<bool> shown(declaration.groups().size(), false);
    for (const std::string& name : declaration.layout()) {
        const CommandDeclaration::Option* option = declaration.find(name);
        // A name in the layout that is no option is looked up among the arguments: a repeated one
        // gets "...", an optional one brackets.
        if (option == nullptr) {
            const auto& arguments = declaration.arguments();
            const auto argument = std::find_if(
                arguments.begin(), arguments.end(),
                [&name](const CommandDeclaration::Argument& a) { return a.name == name; });
            const std::string text = argument->repeated ? name + "..." : name;
            items.push_back(argument->required ? text : "[" + text + "]");
            continue;
        }
        const auto& groups = declaration.groups();
        const auto group = std::find_if(groups.begin(), groups.end(), [&name](const auto& g) {
            return std::find(g.options.begin(), g.options.end(), name) != g.options.end();
        });
        if (group == groups.end()) {
            items.push_back(optionItem(*option));
            continue;
        }
        const auto index = static_cast<std::size_t>(group - groups.begin());
        if (shown[index]) continue;
        shown[index] = true;
        const bool together = group->kind == CommandDeclaration::GroupKind::Together;
        std::string text;
        for (const std::string& member : group->options) {
            // Together members are joined by blanks and one-at-a-time members by " | ", as in
            // "[--csv | --json | --pdf]". Only a required together group goes without brackets.
            if (!text.empty()) text += together ? " " : " | ";
            text += optionText(*declaration.find(member));
        }
        items.push_back(together && group->required ? text : "[" + text + "]");
    }
    return items;
}

// Collects whitespace-separated words onto lines that start at `indent`, breaking before a word
// that would pass `width`. Runs of whitespace shrink to one blank, and the result always ends in a
// newline.
std::string wrapped(const std::string& text, std::size_t indent, std::size_t width) {
    std::istringstream words(text);
    std::string word;
    std::string result(indent, ' ');
    std::size_t line = indent;
    bool first = true;
    while (words >> word) {
        // The first word of a line is always placed, so a word longer than the room left still
        // stands on its own line.
        if (!first && line + 1 + word.size() > width) {
            result += "\n" + std::string(indent, ' ');
            line = indent;
            first = true;
        }
        result += (first ? "" : " ") + word;
        line += (first ? 0 : 1) + word.size();
        first = false;
    }
    return result + "\n";
}

std::string table(const std::vector<Entry>& entries) {
    std::size_t column = 0;
    for (const Entry& entry : entries) column = std::max(column, entry.left.size());
    // The column is capped at 28. A longer left text gets its help on the next line instead of
    // pushing every help to the right.
    column = std::min<std::size_t>(column, 28);
    std::string text;
    for (const Entry& entry : entries) {
        const std::size_t helpColumn = 2 + column + 2;
        std::string help = wrapped(entry.help, helpColumn, kWidth);
        if (entry.left.size() <= column) {
            // wrapped starts with helpColumn blanks, and cutting 2+left.size() of them leaves just
            // enough to reach the column. With column 20 and "--version" (9), the help starts with
            // 24 blanks, 13 are kept, and the help begins at 2+9+13=24.
            text += "  " + entry.left + help.substr(2 + entry.left.size());
        } else {
            text += "  " + entry.left + "\n" + help;
        }
    }
    return text;
}

}  // namespace

CommandUsage::CommandUsage(const std::vector<CommandDeclaration>& declarations)
    : declarations_(declarations) {}

// The first piece is not indented in the text because the caller writes the prefix. `line` still
// starts from `indent`, and continuation lines are indented four more.
std::string CommandUsage::synopsis(const CommandDeclaration& declaration, std::size_t indent,
                                   std::size_t width) {
    std::string text;
    std::size_t line = 0;
    for (const std::string& item : items(declaration)) {
        if (text.empty()) {
            text = item;
            line = indent + item.size();
        } else if (line + 1 + item.size() > width) {
            text += "\n" + std::string(indent + 4, ' ') + item;
            line = indent + 4 + item.size();
        } else {
            text += " " + item;
            line += 1 + item.size();
        }
    }
    return text;
}

std::vector<const CommandDeclaration*> CommandUsage::begunBy(
    const std::vector<std::string>& words) const {
    // Each word narrows the commands to those that have it in its place; a word none has there
    // (a file name, a mistake) ends the narrowing.
    std::vector<const CommandDeclaration*> chosen;
    // Starts from every declaration and keeps narrowing by each typed word in its place.
    for (const CommandDeclaration& declaration : declarations_) chosen.push_back(&declaration);
    for (std::size_t place = 0; place < words.size(); ++place) {
        std::vector<const CommandDeclaration*> narrower;
        for (const CommandDeclaration* declaration : chosen) {
            if (declaration->offers(place, words[place])) narrower.push_back(declaration);
        }
        if (narrower.empty()) {
            // A first word nobody offers yields nothing, while a later unknown word keeps the set
            // so far: "series foo" yields the three series commands.
            if (place == 0) return {};
            break;
        }
        chosen = std::move(narrower);
    }
    if (words.empty()) return {};
    return chosen;
}

std::string CommandUsage::brief(const std::vector<std::string>& words) const {
    std::string text;
    for (const CommandDeclaration* declaration : begunBy(words)) {
        // The first line begins with "Utilizare: " and later ones with as many blanks, so the
        // synopses line up.
        text += text.empty() ? std::string(kUsage) : std::string(kUsage.size(), ' ');
        text += synopsis(*declaration, kUsage.size()) + "\n";
    }
    return text;
}

std::string CommandUsage::all() const {
    std::string text = std::string(kUsage) +
                       "quorint-cli [--home DOSAR] [--company CUI|Demo] COMANDA [OPTIUNI]\n\n"
                       "Comenzi:\n";
    for (const CommandDeclaration& declaration : declarations_) {
        text += "  " + synopsis(declaration, 2) + "\n";
        // Each command's help is wrapped at an indent of 10, under its synopsis.
        text += wrapped(declaration.help(), 10, kWidth);
    }
    text += "\nOptiuni generale:\n" + table(kSharedOptions);
    text +=
        "\nOptiunile unei comenzi: quorint-cli COMANDA --help.\n"
        "Cod de iesire: 0 reusit, 1 refuzat (motivul pe iesirea de erori), 2 eroare de "
        "utilizare.\n";
    return text;
}

std::string CommandUsage::of(const std::vector<std::string>& words) const {
    const auto chosen = begunBy(words);
    // Words that begin no command fall back to the full text.
    if (chosen.empty()) return all();
    std::string text;
    for (const CommandDeclaration* declaration : chosen) {
        if (!text.empty()) text += "\n";
        text += std::string(kUsage) + synopsis(*declaration, kUsage.size()) + "\n";
        text += wrapped(declaration->help(), 2, kWidth);
        std::vector<Entry> options;
        for (const auto& option : declaration->options()) {
            options.push_back({optionText(option), option.help});
        }
        if (!options.empty()) text += "\nOptiuni:\n" + table(options);
        std::vector<Entry> arguments;
        for (const auto& argument : declaration->arguments()) {
            arguments.push_back({argument.name, argument.help});
        }
        if (!arguments.empty()) text += "\nArgumente:\n" + table(arguments);
    }
    return text;
}

}  // namespace quorint
