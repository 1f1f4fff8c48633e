#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/output/files/DocumentPdf.h"

namespace quorint {

class Clock;
class Database;
class Prompter;

// The "document" commands of quorint-cli. A document is written the way a user writes it in
// the editor: every line typed into the entry row and added with "Adauga", the whole
// registered with "Inregistrare", so a script meets the same checks, roundings and messages.
class DocumentCommand {
  public:
    // A document as its JSON object describes it; values are the texts typed into the editor.
    struct Draft {
        struct Line {
            std::vector<std::pair<std::string, std::string>> fields;
            std::optional<bool> includesVat;
        };
        std::string type;
        std::optional<std::string> series;
        std::optional<std::string> date;
        std::optional<std::string> dueDate;
        std::optional<std::string> dueDays;
        // Client…, Emitent…, Delegat…, Observatii and AvizNr, by column name.
        std::vector<std::pair<std::string, std::string>> fields;
        std::vector<Line> lines;
    };

    // Empty when `json` describes a document; otherwise what is wrong with it.
    static std::string parse(const std::string& json, Draft& draft);

    DocumentCommand(Database& db, Prompter& prompter, const Clock& clock, std::ostream& out,
                    std::ostream& err);

    // Exit codes as CliApplication's.
    int create(const Draft& draft);
    int show(const std::string& type, const std::string& series, const std::string& number,
             bool json);
    int nextNumber(const std::string& type, const std::optional<std::string>& series);
    // Writes the document's PDF to `out`, else where the program shows it from without asking
    // (the temporary folder), and prints the path.
    int pdf(const DocumentPdf::Place& place, const DocumentStore::Key& key,
            const std::optional<std::string>& out);
    // Writes the PDF of every document, or of every document of `type`, into `outDir`, one
    // path a line; a progress line per document on the error stream.
    int pdfAll(const DocumentPdf::Place& place, const std::optional<std::string>& type,
               const std::string& outDir);

  private:
    int refused(const std::string& reason);

    Database& db_;
    Prompter& prompter_;
    const Clock& clock_;
    std::ostream& out_;
    std::ostream& err_;
};

}  // namespace quorint
