#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/ImportCommand.h"
#include "cli/ListCommand.h"
#include "cli/MailDocumentCommand.h"
#include "cli/RecurringCommand.h"
#include "cli/ReportOptions.h"

namespace quorint {

class HomeFolder;
class Prompter;
class Clock;
class ProgramSettings;
class StartUp;

// quorint-cli: the company registry driven from a script through the same models as the
// windows. Exit codes: 0 done, 1 refused by the model (its message on the error stream),
// 2 usage error.
class CliApplication {
  public:
    static constexpr int kDone = 0;
    static constexpr int kRefused = 1;
    static constexpr int kUsage = 2;

    CliApplication(std::ostream& out, std::ostream& err);

    // The arguments without the program name.
    int run(const std::vector<std::string>& args);

    static std::string usage();
    // The usage entries of the command that `words` (noun, verb...) begin, each with its
    // continuation lines; empty when the words name no command.
    static std::string usageOf(const std::vector<std::string>& words);
    // What --version prints.
    static std::string version();

  private:
    struct Request {
        std::optional<std::string> home;
        std::vector<std::string> words;
        std::optional<std::string> name;
        std::optional<std::string> cui;
        std::optional<std::string> company;
        std::optional<std::string> type;
        std::optional<std::string> series;
        std::optional<std::string> number;
        std::optional<std::string> out;
        std::optional<std::string> outDir;
        bool all = false;
        std::optional<std::string> day;
        std::optional<std::string> percent;
        std::optional<std::string> currency;
        std::optional<std::string> first;
        std::optional<std::string> kind;
        std::optional<std::string> from;
        std::optional<std::string> to;
        std::optional<std::string> message;
        std::optional<std::string> rate;
        std::optional<std::string> days;
        std::optional<std::string> download;
        bool allUnsent = false;
        bool yes = false;
        bool passwordStdin = false;
        bool help = false;
        bool version = false;
        bool json = false;
        ListCommand::Options list;
        ImportCommand::Options import;
        RecurringCommand::Options recurring;
        ReportOptions report;
    };

    // Empty when the arguments make a request; otherwise what is wrong with them.
    static std::string parse(const std::vector<std::string>& args, Request& request);
    static std::string checkCommand(const Request& request);
    static std::string checkPdf(const Request& request);
    static std::string checkSpv(const Request& request);
    // journal sales, statement, ageing and reminder send.
    static std::string checkReport(const Request& request);
    // "-" when the request is no derived-document command; else as checkCommand.
    static std::string checkDerived(const Request& request);
    // The reason, the usage of the command the arguments began and a pointer to --help.
    int usageError(const std::string& reason);

    int listCompanies(const HomeFolder& home, Prompter& prompter, const Clock& clock);
    int efactura(StartUp& startUp, Prompter& prompter, const Clock& clock, const Request& request);
    // company password set|remove, on the company of --company.
    int companyPassword(StartUp& startUp, Prompter& prompter, const Clock& clock,
                        const Request& request);
    // One line of the standard input, without its line end.
    static std::string stdinLine();
    int createCompany(const HomeFolder& home, Prompter& prompter, const Request& request);
    int deleteCompany(const HomeFolder& home, Prompter& prompter, const Clock& clock,
                      const Request& request);
    // The document commands, on the company of --company once it is open.
    int document(StartUp& startUp, Prompter& prompter, const Clock& clock, const Request& request);
    // The nomenclator lists and imports, on the company of --company.
    int nomenclator(StartUp& startUp, Prompter& prompter, const Clock& clock,
                    const Request& request);
    // The configuration commands (series, vat, supplier, settings) on the company of --company.
    int configuration(StartUp& startUp, Prompter& prompter, const Clock& clock,
                      const Request& request);
    // The lists of documents and collections, on the company of --company.
    int list(StartUp& startUp, Prompter& prompter, const Clock& clock, const Request& request);
    // journal sales, statement, ageing and reminder send, on the company of --company.
    int report(StartUp& startUp, Prompter& prompter, const Clock& clock, const Request& request);
    // The mail commands on the company of --company.
    // The JSON of a create command: the file named after the verb, else the standard input
    // (also for "-"); empty when the file cannot be read.
    static std::optional<std::string> readInput(const std::vector<std::string>& words);
    int collection(StartUp& startUp, Prompter& prompter, const Clock& clock,
                   const Request& request);
    int mail(StartUp& startUp, Prompter& prompter, const Clock& clock, const Request& request);
    // The recurring invoices of the company of --company.
    int recurring(StartUp& startUp, Prompter& prompter, const Clock& clock, const Request& request);
    // The backup commands on the company of --company.
    int backup(StartUp& startUp, Prompter& prompter, const Clock& clock, const Request& request);
    // Opens the company of --company; false, having said why, when it cannot be opened.
    bool openCompany(StartUp& startUp, Prompter& prompter, const Clock& clock,
                     const Request& request);

    // "document mail" and "collection mail" on the open company.
    MailDocumentCommand mailDocument(StartUp& startUp, const ProgramSettings& settings,
                                     Prompter& prompter, const Clock& clock,
                                     const Request& request);
    static MailDocumentCommand::Options mailOptions(const Request& request);

    std::ostream& out_;
    std::ostream& err_;
    // The words of the command being read, for the usage printed with an error.
    std::vector<std::string> commandWords_;
};

}  // namespace quorint
