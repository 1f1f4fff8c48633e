#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/CommandArguments.h"
#include "cli/CommandDeclaration.h"
#include "cli/MailDocumentCommand.h"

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

    // Every command of the program, in the order --help lists them.
    static const std::vector<CommandDeclaration>& declarations();
    // What --version prints.
    static std::string version();

  private:
    // The reason, the usage of the command the words began and a pointer to --help.
    int usageError(const std::string& reason, const std::vector<std::string>& words);
    int listCompanies(const HomeFolder& home, Prompter& prompter, const Clock& clock);
    int efactura(StartUp& startUp, Prompter& prompter, const Clock& clock,
                 const CommandArguments& request);
    // company password set|remove, on the company of --company.
    int companyPassword(StartUp& startUp, Prompter& prompter, const Clock& clock,
                        const CommandArguments& request);
    // One line of the standard input, without its line end.
    static std::string stdinLine();
    int createCompany(const HomeFolder& home, Prompter& prompter, const CommandArguments& request);
    int deleteCompany(const HomeFolder& home, Prompter& prompter, const Clock& clock,
                      const CommandArguments& request);
    // The document commands, on the company of --company once it is open.
    int document(StartUp& startUp, Prompter& prompter, const Clock& clock,
                 const CommandArguments& request);
    // The nomenclator lists and imports, on the company of --company.
    int nomenclator(StartUp& startUp, Prompter& prompter, const Clock& clock,
                    const CommandArguments& request);
    // The configuration commands (series, vat, supplier, settings) on the company of --company.
    int configuration(StartUp& startUp, Prompter& prompter, const Clock& clock,
                      const CommandArguments& request);
    // The lists of documents and collections, on the company of --company.
    int list(StartUp& startUp, Prompter& prompter, const Clock& clock,
             const CommandArguments& request);
    // journal sales, statement, ageing and reminder send, on the company of --company.
    int report(StartUp& startUp, Prompter& prompter, const Clock& clock,
               const CommandArguments& request);
    // The JSON of a create or modify command: its file, else the standard input (also for
    // "-"); empty when the file cannot be read.
    static std::optional<std::string> readInput(const CommandArguments& arguments);
    int collection(StartUp& startUp, Prompter& prompter, const Clock& clock,
                   const CommandArguments& request);
    // The mail commands on the company of --company.
    int mail(StartUp& startUp, Prompter& prompter, const Clock& clock,
             const CommandArguments& request);
    // The recurring invoices of the company of --company.
    int recurring(StartUp& startUp, Prompter& prompter, const Clock& clock,
                  const CommandArguments& request);
    // The backup commands on the company of --company.
    int backup(StartUp& startUp, Prompter& prompter, const Clock& clock,
               const CommandArguments& request);
    // Opens the company of --company; false, having said why, when it cannot be opened.
    bool openCompany(StartUp& startUp, Prompter& prompter, const Clock& clock,
                     const CommandArguments& request);
    bool openCompany(StartUp& startUp, Prompter& prompter, const Clock& clock,
                     const std::string& cui);
    // "company move-to-server" and "company move-to-file".
    int moveCompany(StartUp& startUp, Prompter& prompter, const Clock& clock,
                    const CommandArguments& request);

    // "document mail" and "collection mail" on the open company.
    MailDocumentCommand mailDocument(StartUp& startUp, const ProgramSettings& settings,
                                     Prompter& prompter, const Clock& clock,
                                     const CommandArguments& request);
    static MailDocumentCommand::Options mailOptions(const CommandArguments& request);
    // The declarations of the commands this class runs itself: companies and company ....
    static std::vector<CommandDeclaration> companyDeclarations();

    std::ostream& out_;
    std::ostream& err_;
};

}  // namespace quorint
