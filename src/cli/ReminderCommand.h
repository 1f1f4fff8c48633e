#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/CommandDeclaration.h"
#include "core/output/files/DocumentPdf.h"

namespace quorint {

class Clock;
class Database;
class MailAccountModel;
class PaymentReminders;
class ProgramSettings;
class Prompter;

// "reminder send" of quorint-cli: the payment reminder of the ageing window, to one client or
// to every client with invoices past due, over the company's active mail account.
class ReminderCommand {
  public:
    // reminder send, to one client or to every client with something overdue.
    static std::vector<CommandDeclaration> declarations();

    struct Options {
        // Replaces the client's address (one client only).
        std::optional<std::string> to;
        // A file whose text replaces the reminders' default text (and becomes the next one).
        std::optional<std::string> messageFile;
        // Without it nothing is sent: the mail that would go is printed, or, for every client,
        // the question is answered No.
        bool yes = false;
    };

    ReminderCommand(Database& db, const ProgramSettings& settings, Prompter& prompter,
                    const Clock& clock, DocumentPdf::Place place, std::ostream& out,
                    std::ostream& err);

    // The client named by its name or fiscal code. Exit codes as CliApplication's.
    int client(const std::string& client, const Options& options);
    int allOverdue(const Options& options);

  private:
    // Runs `work` with the reminders of the company over its active mail account.
    int withReminders(const std::function<int(PaymentReminders&, const MailAccountModel&)>& work);
    int refused(const std::string& reason);
    // The message file's text; empty, having said why, when it cannot be read.
    std::optional<std::string> message(const Options& options);

    Database& db_;
    const ProgramSettings& settings_;
    Prompter& prompter_;
    const Clock& clock_;
    DocumentPdf::Place place_;
    std::ostream& out_;
    std::ostream& err_;
};

}  // namespace quorint
