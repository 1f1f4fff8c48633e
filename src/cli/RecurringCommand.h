#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/CommandDeclaration.h"
#include "core/documents/DocumentStore.h"
#include "core/output/files/DocumentPdf.h"

namespace quorint {

class Clock;
class CommandArguments;
class Database;
class ProgramSettings;
class Prompter;

// The "recurring" commands of quorint-cli: the window of recurring invoices (list, add, modify,
// remove)
// and the run that issues what has fallen due, as the program does at its start.
class RecurringCommand {
  public:
    // recurring list, add, modify, remove and run.
    static std::vector<CommandDeclaration> declarations();

    // The options only these commands take.
    struct Options {
        std::optional<std::string> fromType;
        std::optional<std::string> day;
        std::optional<std::string> every;
        std::optional<std::string> start;
        std::optional<std::string> end;
        std::optional<std::string> inSeries;
        std::optional<std::string> id;
        bool mail = false;
        // recurring modify: another source invoice, no last day, no mail.
        std::optional<std::string> series;
        std::optional<std::string> number;
        bool noEnd = false;
        bool noMail = false;
    };

    // The options as a script gave them to recurring add, modify or remove.
    static Options optionsOf(const CommandArguments& arguments);

    RecurringCommand(Database& db, Prompter& prompter, const Clock& clock, std::ostream& out,
                     std::ostream& err);

    // Exit codes as CliApplication's. One template a line: ID and the window's cells, tab
    // separated; with `json`, an array of objects keyed by column, lines included.
    int list(bool json);
    // A template from the invoice `series` `number` of type --from-type (Factura by default).
    int add(const std::string& series, const std::string& number, const Options& options);
    // The template --id changed by the options given; the others keep what it holds.
    int modify(const Options& options);
    int remove(const std::string& id);
    // Issues what is due, asked as the program asks (answered by --yes); one line per invoice
    // issued: type, series, number, the template's ID, the date it was due and whether it was
    // mailed (da / nu).
    int run(const ProgramSettings& settings, const std::filesystem::path& companySettings,
            const DocumentPdf::Place& place);

  private:
    int refused(const std::string& reason);

    Database& db_;
    Prompter& prompter_;
    const Clock& clock_;
    std::ostream& out_;
    std::ostream& err_;
};

}  // namespace quorint
