#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/CommandDeclaration.h"
#include "core/documents/DocumentStore.h"
#include "core/output/files/DocumentPdf.h"
#include "core/reports/window/ReportRowActions.h"

namespace quorint {

class Clock;
class Database;
class ProgramSettings;
class Prompter;

// "document mail" and "collection mail" of quorint-cli: the PDF, subject and recipient the
// reports window's e-mail actions prepare, sent through the send dialog's model with the
// supplier's default message, over the company's active mail account.
class MailDocumentCommand {
  public:
    // document mail and collection mail.
    static std::vector<CommandDeclaration> declarations();

    struct Options {
        // Replaces the recipient the document or the client nomenclator gives.
        std::optional<std::string> to;
        // A file whose text replaces the default message (and becomes the next default).
        std::optional<std::string> messageFile;
        // Without it nothing is sent: the mail that would go is printed.
        bool yes = false;
    };

    MailDocumentCommand(Database& db, const ProgramSettings& settings, Prompter& prompter,
                        const Clock& clock, DocumentPdf::Place place, std::ostream& out,
                        std::ostream& err);

    // Exit codes as CliApplication's.
    int document(const DocumentStore::Key& key, const Options& options);
    // The receipt of that series and number; other kinds of collection have no PDF.
    int collection(const std::string& series, const std::string& number, const Options& options);

  private:
    int send(const std::optional<ReportRowActions::Mail>& prepared, const Options& options);
    int refused(const std::string& reason);

    Database& db_;
    const ProgramSettings& settings_;
    Prompter& prompter_;
    const Clock& clock_;
    DocumentPdf::Place place_;
    std::ostream& out_;
    std::ostream& err_;
};

}  // namespace quorint
