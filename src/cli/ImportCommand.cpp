/*
 * Imports clients or products from a CSV file. declarations registers the command with a
 * repeatable --map and with --encoding and --separator, each checked when the arguments are
 * parsed. optionsOf collects those values. run opens the file in NomenclatorImportModel, applies
 * any encoding and separator given, maps each field and imports. It then prints the model's
 * summary as text lines or as JSON. Since the checks only accept known names, run dereferences the
 * results of encodingNamed and separatorNamed without testing them.
 */
#include "cli/ImportCommand.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <string_view>

#include "cli/CliApplication.h"
#include "cli/CommandArguments.h"
#include "core/text/AsciiText.h"

namespace quorint {

namespace {

using Json = nlohmann::json;

struct Named {
    std::string_view name;
    CsvEncoding::Encoding encoding;
};

// The names are lowercase because encodingNamed lowers its input first; "UTF-8" thus matches
// "utf-8".
constexpr std::array kEncodings{Named{"utf-8", CsvEncoding::Encoding::Utf8},
                                Named{"windows-1250", CsvEncoding::Encoding::Windows1250},
                                Named{"windows-1252", CsvEncoding::Encoding::Windows1252}};

// Compares the lowered name with each entry and returns nullopt when none matches.
std::optional<CsvEncoding::Encoding> encodingNamed(const std::string& name) {
    const std::string lower = AsciiText::lower(name);
    for (const Named& named : kEncodings) {
        if (named.name == lower) return named.encoding;
    }
    return std::nullopt;
}

// ";" and "," stand for themselves, and "tab" or a literal tab character means '\t'. The
// comparison is case-sensitive, so "TAB" is refused.
std::optional<char> separatorNamed(const std::string& name) {
    if (name == ";" || name == ",") return name.front();
    if (name == "tab" || name == "\t") return '\t';
    return std::nullopt;
}

}  // namespace

std::vector<CommandDeclaration> ImportCommand::declarations() {
    std::vector<CommandDeclaration> commands;
    commands.emplace_back(
        std::vector<std::string>{"clients|products", "import"},
        "adauga clientii sau produsele fisierului CSV asa cum o face fereastra de import: "
        "fiecare rand verificat intai, o greseala refuza tot fisierul, cele care exista deja "
        "sunt lasate deoparte; afiseaza numarul adaugat si cate o linie pe rand lasat deoparte");
    commands.back()
        .onCompany()
        .argument({.name = "FISIER", .help = "fisierul CSV"})
        .option({.name = "--map",
                 .value = "CAMP=COLOANA",
                 .help = "campul se ia din coloana cu acest cap sau numar (gol: din niciuna)",
                 .repeated = true,
                 .check = [](const std::string& option, const std::string& value) -> std::string {
                     // Only the presence of '=' is checked, so "NUME=" passes; per the help text,
                     // an empty column takes the field from no column.
                     if (value.find('=') != std::string::npos) return {};
                     return option + " primeste CAMP=COLOANA, nu \"" + value + "\"";
                 }})
        .optional("--encoding", "CODARE", "utf-8, windows-1250 sau windows-1252",
                  [](const std::string& option, const std::string& value) -> std::string {
                      if (encodingNamed(value)) return {};
                      return option + " este utf-8, windows-1250 sau windows-1252, nu \"" + value +
                             "\"";
                  })
        .optional("--separator", "SEPARATOR", "\";\", \",\" sau tab",
                  [](const std::string& option, const std::string& value) -> std::string {
                      if (separatorNamed(value)) return {};
                      return option + " este \";\", \",\" sau tab, nu \"" + value + "\"";
                  })
        .json("scrie {\"imported\", \"skipped\", \"encoding\", \"separator\"}");
    return commands;
}

ImportCommand::Options ImportCommand::optionsOf(const CommandArguments& arguments) {
    return {arguments.values("--map"), arguments.value("--encoding"),
            arguments.value("--separator")};
}

ImportCommand::ImportCommand(Database& db, Prompter& prompter, std::ostream& out, std::ostream& err)
    : db_(db), prompter_(prompter), out_(out), err_(err) {}

int ImportCommand::run(NomenclatorImportModel::Kind kind, const std::string& file,
                       const Options& options, bool json) {
    NomenclatorImportModel model(db_, prompter_, kind);
    if (!model.Deschide(file)) return CliApplication::kRefused;
    // An option that is absent leaves the encoding or separator the model holds after Deschide.
    if (options.encoding) model.setEncoding(*encodingNamed(*options.encoding));
    if (options.separator) model.setSeparator(*separatorNamed(*options.separator));
    // The encoding and separator actually used go to the error stream, so standard output carries
    // only the summary or the JSON.
    err_ << "quorint-cli: \"" << file << "\" citit ca " << CsvEncoding::name(model.encoding())
         << ", separator " << NomenclatorImportModel::separatorName(model.separator()) << '\n';
    for (const std::string& map : options.maps) {
        // The split is at the first '=', so "A=B=C" maps field A to the column "B=C". The option's
        // check guarantees that an '=' is present.
        const auto eq = map.find('=');
        // Mappings apply in the order given; the first one the model refuses stops the run before
        // Importa, so nothing is imported.
        if (!model.mapByName(map.substr(0, eq), map.substr(eq + 1))) {
            return CliApplication::kRefused;
        }
    }
    // Per the command's help, a single bad row refuses the whole file and returns exit code 1 with
    // nothing printed on standard output.
    if (!model.Importa()) return CliApplication::kRefused;
    if (!json) {
        for (const std::string& line : model.summaryLines()) out_ << line << '\n';
        return CliApplication::kDone;
    }
    Json skipped = Json::array();
    for (const ImportSummary::Skipped& row : model.summary()->skipped) {
        // Each skipped row becomes an object with its row, name and reason.
        skipped.push_back({{"row", row.row}, {"name", row.name}, {"reason", row.reason}});
    }
    const Json summary{{"imported", model.summary()->imported},
                       {"skipped", skipped},
                       {"encoding", CsvEncoding::name(model.encoding())},
                       {"separator", std::string(1, model.separator())}};
    out_ << summary.dump(2) << '\n';
    return CliApplication::kDone;
}

}  // namespace quorint
