#include "cli/ImportCommand.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <string_view>

#include "cli/CliApplication.h"
#include "core/text/AsciiText.h"

namespace quorint {

namespace {

using Json = nlohmann::json;

constexpr std::array<std::string_view, 2> kSharedValueOptions{"--home", "--company"};

struct Named {
    std::string_view name;
    CsvEncoding::Encoding encoding;
};

constexpr std::array kEncodings{Named{"utf-8", CsvEncoding::Encoding::Utf8},
                                Named{"windows-1250", CsvEncoding::Encoding::Windows1250},
                                Named{"windows-1252", CsvEncoding::Encoding::Windows1252}};

std::optional<CsvEncoding::Encoding> encodingNamed(const std::string& name) {
    const std::string lower = AsciiText::lower(name);
    for (const Named& named : kEncodings) {
        if (named.name == lower) return named.encoding;
    }
    return std::nullopt;
}

std::optional<char> separatorNamed(const std::string& name) {
    if (name == ";" || name == ",") return name.front();
    if (name == "tab" || name == "\t") return '\t';
    return std::nullopt;
}

}  // namespace

bool ImportCommand::isImport(const std::vector<std::string>& args) {
    std::vector<std::string_view> words;
    for (std::size_t i = 0; i < args.size() && words.size() < 2; ++i) {
        const std::string& arg = args[i];
        if (arg.starts_with("--")) {
            const bool takesValue =
                std::find(kSharedValueOptions.begin(), kSharedValueOptions.end(), arg) !=
                kSharedValueOptions.end();
            if (takesValue) ++i;
            continue;
        }
        words.push_back(arg);
    }
    return words.size() == 2 && (words[0] == "clients" || words[0] == "products") &&
           words[1] == "import";
}

std::string ImportCommand::take(std::vector<std::string>& args, Options& options) {
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::optional<std::string> value;
        if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg.erase(eq);
        }
        if (arg != "--map" && arg != "--encoding" && arg != "--separator") {
            rest.push_back(args[i]);
            continue;
        }
        if (!value) {
            if (i + 1 >= args.size()) return "option " + arg + " needs a value";
            value = args[++i];
        }
        if (arg == "--map") {
            if (value->find('=') == std::string::npos) {
                return "--map takes FIELD=COLUMN, not \"" + *value + "\"";
            }
            options.maps.push_back(*value);
            continue;
        }
        std::optional<std::string>& target =
            arg == "--encoding" ? options.encoding : options.separator;
        if (target) return "option " + arg + " given twice";
        target = *value;
    }
    if (options.encoding && !encodingNamed(*options.encoding)) {
        return "--encoding is utf-8, windows-1250 or windows-1252, not \"" + *options.encoding +
               "\"";
    }
    if (options.separator && !separatorNamed(*options.separator)) {
        return "--separator is \";\", \",\" or tab, not \"" + *options.separator + "\"";
    }
    args = std::move(rest);
    return {};
}

ImportCommand::ImportCommand(Database& db, Prompter& prompter, std::ostream& out, std::ostream& err)
    : db_(db), prompter_(prompter), out_(out), err_(err) {}

int ImportCommand::run(NomenclatorImportModel::Kind kind, const std::string& file,
                       const Options& options, bool json) {
    NomenclatorImportModel model(db_, prompter_, kind);
    if (!model.Deschide(file)) return CliApplication::kRefused;
    if (options.encoding) model.setEncoding(*encodingNamed(*options.encoding));
    if (options.separator) model.setSeparator(*separatorNamed(*options.separator));
    err_ << "quorint-cli: \"" << file << "\" citit ca " << CsvEncoding::name(model.encoding())
         << ", separator " << NomenclatorImportModel::separatorName(model.separator()) << '\n';
    for (const std::string& map : options.maps) {
        const auto eq = map.find('=');
        if (!model.mapByName(map.substr(0, eq), map.substr(eq + 1))) {
            return CliApplication::kRefused;
        }
    }
    if (!model.Importa()) return CliApplication::kRefused;
    if (!json) {
        for (const std::string& line : model.summaryLines()) out_ << line << '\n';
        return CliApplication::kDone;
    }
    Json skipped = Json::array();
    for (const ImportSummary::Skipped& row : model.summary()->skipped) {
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
