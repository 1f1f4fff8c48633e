/*
 * Checks that the manual page and the README name the same commands and options that the CLI
 * declares. Each source is reduced to a Reference, a map from full command name to the options its
 * entries mention. manualPage and readme pick the relevant lines, and addEntry expands word
 * alternatives and gathers the options. declared builds the same map from
 * CliApplication::declarations. differences maps each written name onto its longest declared
 * prefix, merges the options and reports each mismatch as a line, so an empty string means the two
 * agree.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Files.h"
#include "TestPaths.h"
#include "cli/CliApplication.h"

namespace quorint::test {
namespace {

using Options = std::set<std::string>;
// Command ("document pdf") -> the options its entries name.
using Reference = std::map<std::string, Options>;

// Options every command takes; the references list them once, apart from the commands.
const Options kShared{"--home", "--company", "--password-stdin", "--help", "--version"};

// getline drops the separator. A trailing separator yields no empty last part, but two adjacent
// separators give an empty part between them.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::istringstream stream(text);
    std::string part;
    while (std::getline(stream, part, separator)) parts.push_back(part);
    return parts;
}

bool isWord(const std::string& token) {
    // Lowercase letters and hyphens, optionally joined by "|", so "cancel|restore" is a word while
    // "--type", "[--yes]" and "T" are not.
    static const std::regex word("[a-z][a-z-]*(\\|[a-z][a-z-]*)*");
    return std::regex_match(token, word);
}

// An entry as a reader sees it, its markup taken away: the command's words (a word may offer
// alternatives, "cancel|restore"), then anything; every command it names with the options it
// shows.
void addEntry(const std::string& entry, Reference& reference) {
    std::istringstream tokens(entry);
    std::vector<std::vector<std::string>> words;
    std::string token;
    while (tokens >> token && isWord(token)) words.push_back(split(token, '|'));
    if (words.empty()) return;
    Options options;
    // Any option anywhere in the entry counts. Shared options are dropped because the references
    // list them apart from the commands.
    static const std::regex option("--[a-z][a-z0-9-]*");
    for (auto it = std::sregex_iterator(entry.begin(), entry.end(), option);
         it != std::sregex_iterator(); ++it) {
        if (!kShared.contains(it->str())) options.insert(it->str());
    }
    // Starts from one empty name and multiplies it by each word's alternatives: "document" and
    // then "cancel|restore" give "document cancel" and "document restore".
    std::vector<std::string> names{""};
    for (const auto& alternatives : words) {
        std::vector<std::string> longer;
        for (const auto& name : names) {
            for (const auto& word : alternatives)
                longer.push_back(name.empty() ? word : name + " " + word);
        }
        names = std::move(longer);
    }
    // Several entries for one command, like the two "efactura send" lines in the first test, add
    // to one option set.
    for (const std::string& name : names) reference[name].insert(options.begin(), options.end());
}

// The entries of the manual page: a line of its own that begins with a command in bold.
Reference manualPage(const std::string& text) {
    Reference reference;
    for (std::string line : split(text, '\n')) {
        // Keeps only lines that begin in bold. It skips option entries, which begin "*-", and the
        // page's own title line.
        if (!line.starts_with("*") || line.starts_with("*-") || line.starts_with("*quorint-cli*")) {
            continue;
        }
        // Removing bold and italic marks turns "*document cancel*|*restore*" into "document
        // cancel|restore", which is read as alternatives.
        std::erase_if(line, [](char c) { return c == '*' || c == '_'; });
        // Drops a trailing "++" so that it does not stick to the last token, as in "[--yes]++".
        if (line.ends_with("++")) line.resize(line.size() - 2);
        addEntry(line, reference);
    }
    return reference;
}

// The README's rows whose first cell shows quorint-cli: every code span of that cell that is a
// command ("build/bin/quorint-cli ...", "… ..." or the words of a second form).
Reference readme(const std::string& text) {
    Reference reference;
    // Finds the first "|" not preceded by a backslash, which ends the first table cell; an escaped
    // "\|" inside code stays in the cell.
    static const std::regex unescapedBar("(^|[^\\\\])\\|");
    static const std::regex code("`([^`]*)`");
    static const std::regex shared("\\[--home [^\\]]*\\]|--company \\S+|\\[--password-stdin\\]");
    for (const std::string& line : split(text, '\n')) {
        // Only rows whose first cell opens with a code span are read, so the header and separator
        // rows are skipped.
        if (!line.starts_with("| `")) continue;
        std::smatch end;
        const std::string rest = line.substr(1);
        if (!std::regex_search(rest, end, unescapedBar)) continue;
        // The match starts at the character before the bar, so adding one keeps that character and
        // cuts the cell just before the bar.
        const std::string cell = rest.substr(0, static_cast<std::size_t>(end.position(0)) + 1);
        bool row = false;
        for (auto it = std::sregex_iterator(cell.begin(), cell.end(), code);
             it != std::sregex_iterator(); ++it) {
            // Turns an escaped "\|" back into "|", so "app\|auth" becomes the alternatives
            // "app|auth".
            std::string span = std::regex_replace((*it)[1].str(), std::regex("\\\\\\|"), "|");
            // A span with neither prefix is still read if an earlier span of the same cell had
            // one, as with "or `efactura send --type T`".
            for (const std::string prefix : {"build/bin/quorint-cli ", "… "}) {
                if (span.starts_with(prefix)) {
                    span.erase(0, prefix.size());
                    row = true;
                }
            }
            // A cell whose first code span is not a CLI command, like the main program's row, is
            // dropped whole.
            if (!row) break;
            // Shared options are cut out together with their values so that the command's words
            // come first, where addEntry looks for them.
            addEntry(std::regex_replace(span, shared, ""), reference);
        }
    }
    return reference;
}

// The declared side: every name of every declaration with all its options. Variants that share a
// name merge into one set.
Reference declared() {
    Reference reference;
    for (const CommandDeclaration& declaration : CliApplication::declarations()) {
        for (const std::string& name : declaration.names()) {
            Options& options = reference[name];
            for (const auto& option : declaration.options()) options.insert(option.name);
        }
    }
    return reference;
}

// The documented command a written one stands for: the longest declared one it begins with
// ("efactura app set", from "efactura app|auth|token set", is efactura app).
std::string declaredName(const std::string& written, const Reference& commands) {
    // Among declared names that equal the written one or begin it at a word boundary, the longest
    // wins. An empty result means none matched.
    std::string found;
    for (const auto& [name, options] : commands) {
        // The added space keeps "document pdf" from matching a written "document pdfx".
        if ((written == name || written.starts_with(name + " ")) && name.size() > found.size()) {
            found = name;
        }
    }
    return found;
}

// Every difference between a reference and the declarations, one a line.
std::string differences(const Reference& written, const Reference& commands) {
    Reference merged;
    std::string problems;
    for (const auto& [name, options] : written) {
        const std::string command = declaredName(name, commands);
        if (command.empty()) {
            problems += "documented, not declared: " + name + "\n";
            continue;
        }
        // Deeper written names, like "efactura app set", add their options to the declared name
        // they fall under.
        merged[command].insert(options.begin(), options.end());
    }
    // These lines come after every "documented, not declared" line and follow the map's name
    // order, which the expected strings of the second test rely on.
    for (const auto& [name, options] : commands) {
        const auto found = merged.find(name);
        if (found == merged.end()) {
            problems += "declared, not documented: " + name + "\n";
            continue;
        }
        for (const std::string& option : options) {
            if (!found->second.contains(option)) {
                problems += name + ": " + option + " declared, not documented\n";
            }
        }
        for (const std::string& option : found->second) {
            if (!options.contains(option)) {
                problems += name + ": " + option + " documented, not declared\n";
            }
        }
    }
    return problems;
}

TEST(CliReferenceTest, TheReadersOfTheReferencesFindWhatAnEntryNames) {
    const Reference page = manualPage(
        "# COMMANDS\n"
        "*document cancel*|*restore* *--type* _T_ [*--yes*]\n"
        "\tCancel *--not-an-entry* the document.\n"
        "*efactura send* *--type* _T_ [*--yes*]++\n"
        "*efactura send* *--all-unsent*\n"
        "*--home* _DIR_\n"
        "*words* _AMOUNT_ [*--currency* *RON*|*EUR*]\n");
    // The tab-indented description is not an entry, so "--not-an-entry" is never counted. The
    // "*--home*" line is skipped as an option entry. Word reading of "words" stops at "AMOUNT".
    EXPECT_EQ(page, (Reference{{"document cancel", {"--type", "--yes"}},
                               {"document restore", {"--type", "--yes"}},
                               {"efactura send", {"--type", "--yes", "--all-unsent"}},
                               {"words", {"--currency"}}}));

    const Reference rows = readme(
        "| command | what it does |\n"
        "|---|---|\n"
        "| `build/bin/quorint [--home DIR]` | the program, `--json` |\n"
        "| `build/bin/quorint-cli [--home DIR] --company CUI\\|Demo efactura app\\|auth` | "
        "`--not-this` |\n"
        "| `… recurring list [--json]`, `… recurring run [--yes]` | x |\n"
        "| `build/bin/quorint-cli [--home DIR] --company CUI\\|Demo [--password-stdin] company "
        "password set` | x |\n"
        "| `build/bin/quorint-cli --company X efactura send --all-unsent` or `efactura send "
        "--type T` | x |\n"
        "| `--password-stdin` (with any command) | x |\n");
    // The main program's row and the "--password-stdin" row are left out, the second cell's
    // "--not-this" is never read, and shared options vanish from the company rows.
    EXPECT_EQ(rows, (Reference{{"efactura app", {}},
                               {"efactura auth", {}},
                               {"recurring list", {"--json"}},
                               {"recurring run", {"--yes"}},
                               {"company password set", {}},
                               {"efactura send", {"--all-unsent", "--type"}}}));
}

TEST(CliReferenceTest, TheComparisonNamesEveryDifference) {
    const Reference commands{{"document pdf", {"--type", "--all"}}, {"companies", {}}};
    EXPECT_EQ(differences({{"document pdf", {"--type", "--all"}}, {"companies", {}}}, commands),
              "");
    // One written name is unknown, one declared name is missing, and the "document pdf" option
    // sets differ both ways; each gives its own line.
    EXPECT_EQ(differences({{"document pdf", {"--type", "--out"}}, {"chart", {}}}, commands),
              "documented, not declared: chart\n"
              "declared, not documented: companies\n"
              "document pdf: --all declared, not documented\n"
              "document pdf: --out documented, not declared\n");
}

TEST(CliReferenceTest, TheManualPageNamesEveryCommandWithItsOptions) {
    // Reads the real manual page from the source tree, so any drift between page and declarations
    // fails here.
    const std::string page = Files::read(TestPaths::source() / "data/man/quorint-cli.1.scd");
    EXPECT_EQ(differences(manualPage(page), declared()), "");
}

// README.md of the checkout, as it will be merged.
TEST(CliReferenceTest, TheReadmeNamesEveryCommandWithItsOptions) {
    // The same comparison against the README's table rows.
    const std::string text = Files::read(TestPaths::source() / "README.md");
    EXPECT_EQ(differences(readme(text), declared()), "");
}

}  // namespace
}  // namespace quorint::test
