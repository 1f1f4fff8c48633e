/*
 * Declares and reads the options the report commands share: a checked period pair, one output form
 * at a time, and the client and output targets a script passed.
 */
#include "cli/ReportOptions.h"

#include "cli/CommandArguments.h"
#include "cli/CommandDeclaration.h"
#include "cli/DateArgument.h"

namespace quorint {

void ReportOptions::declarePeriod(CommandDeclaration& command, bool required) {
    // The member function is chosen once, so both dates are declared required or both optional.
    const auto add = required ? &CommandDeclaration::required : &CommandDeclaration::optional;
    (command.*add)("--from", "DATA", "prima zi a perioadei (zz.ll.aaaa sau aaaa-ll-zz)",
                   CommandDeclaration::day());
    (command.*add)("--to", "DATA", "ultima zi a perioadei", CommandDeclaration::day());
    command.together({"--from", "--to"}, required)
        .check([](const CommandArguments& arguments) -> std::string {
            const auto from = arguments.value("--from");
            const auto to = arguments.value("--to");
            // Both sides are compared as ISO days, so a start typed as zz.ll.aaaa and an end typed
            // as aaaa-ll-zz still order by date. An empty returned string means the check passed.
            if (from && to && DateArgument::isoDay(*from) > DateArgument::isoDay(*to)) {
                return "perioada se termina inainte sa inceapa";
            }
            return {};
        });
}

void ReportOptions::declareOutputs(CommandDeclaration& command) {
    command
        .option({.name = "--csv",
                 .value = "FISIER",
                 .help = "exportul CSV al ferestrei, in FISIER sau la iesirea standard",
                 .valueOptional = true})
        .json("scrie raportul ca JSON")
        .optional("--pdf", "FISIER", "PDF-ul ferestrei, in FISIER")
        .oneAtATime({"--csv", "--json", "--pdf"});
}

ReportOptions ReportOptions::of(const CommandArguments& arguments) {
    ReportOptions options;
    // --client is read only when the command declared it; reports without it leave client empty.
    if (arguments.declaration().find("--client") != nullptr) {
        options.client = arguments.value("--client");
    }
    // Without a file, or with "-", the rows go to the standard output.
    options.csv = arguments.value("--csv");
    // valueOptional lets a bare --csv arrive as an empty string; mapping it to "-" lets
    // ReportOutput::csv treat both forms alike.
    if (options.csv && options.csv->empty()) options.csv = "-";
    options.pdf = arguments.value("--pdf");
    return options;
}

}  // namespace quorint
