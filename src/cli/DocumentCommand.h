#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "cli/CommandDeclaration.h"
#include "core/documents/editor/DocumentEditor.h"
#include "core/output/files/DocumentPdf.h"

namespace quorint {

class Clock;
class Database;
class ProgramSettings;
class Prompter;

// The "document" commands of quorint-cli. A document is written the way a user writes it in
// the editor: every line typed into the entry row and added with "Adauga", the whole
// registered with "Inregistrare", so a script meets the same checks, roundings and messages.
class DocumentCommand {
  public:
    // A document as its JSON object describes it; values are the texts typed into the editor.
    struct Draft {
        // A discount as its window applies it: a percentage or a fixed amount, at a rate.
        struct Discount {
            bool percent = true;
            std::string amount;
            std::optional<std::string> rateItem;
        };
        struct Line {
            std::vector<std::pair<std::string, std::string>> fields;
            std::optional<bool> includesVat;
            // Applied to this line, placed under it.
            std::optional<Discount> discount;
        };
        std::string type;
        // A modification's new number.
        std::optional<std::string> number;
        // "RON", "EUR" or "USD", and the rate; without a rate the editor's fetch fills it.
        std::optional<std::string> currency;
        std::optional<std::string> rate;
        // VAT on collection and the supplementary elements, by column name: the yes/no ones
        // and the dates and advance values.
        std::vector<std::pair<std::string, bool>> collectionFlags;
        std::vector<std::pair<std::string, std::string>> collectionValues;
        // Applied to the total, after every line.
        std::optional<Discount> discount;
        std::optional<std::string> series;
        std::optional<std::string> date;
        std::optional<std::string> dueDate;
        std::optional<std::string> dueDays;
        // The client's country (an ISO 3166-1 code) and whether the client is a person.
        std::optional<std::string> country;
        std::optional<bool> person;
        // Client…, Emitent…, Delegat…, Observatii and AvizNr, by column name.
        std::vector<std::pair<std::string, std::string>> fields;
        std::vector<Line> lines;
    };

    // What a document in EUR or USD needs to fetch its rate: the rate source of config.ini
    // and the company's settings file, which keeps the last currency chosen.
    struct CurrencyPlace {
        const ProgramSettings& settings;
        std::filesystem::path companySettings;
    };

    // document create, storno, invoice, modify, show, next-number and pdf.
    static std::vector<CommandDeclaration> declarations();

    // Empty when `json` describes a document; otherwise what is wrong with it. A modification
    // names no type or series (the document keeps them) and may give a new NumarDocument.
    static std::string parse(const std::string& json, Draft& draft, bool modification = false);

    DocumentCommand(Database& db, Prompter& prompter, const Clock& clock, std::ostream& out,
                    std::ostream& err);

    // Exit codes as CliApplication's.
    int create(const Draft& draft, const CurrencyPlace& currencyPlace);
    // A reversal of invoice `series` `number`, in the active invoice series, at the
    // invoice's own rate.
    int storno(const std::string& series, const std::string& number,
               const CurrencyPlace& currencyPlace);
    // An invoice from the proforma or delivery note (`from`) `series` `number`, at the
    // source's rate unless `rate` gives another; `rate` belongs to a source in EUR or USD.
    int invoice(const std::string& from, const std::string& series, const std::string& number,
                const CurrencyPlace& currencyPlace, const std::optional<std::string>& rate);
    // The stored document opened again, changed by what `draft` names, and saved.
    int modify(const DocumentStore::Key& key, const Draft& draft,
               const CurrencyPlace& currencyPlace);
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
    // Puts what the draft names into the open editor, as a user types it; the reason when
    // the editor refuses some of it.
    std::string fill(DocumentEditor& editor, const Draft& draft);
    std::string applyDiscount(DocumentEditor& editor, const Draft::Discount& discount,
                              std::optional<std::size_t> line);
    // Registers what the editor holds and prints its stored type, series and number.
    int registerDocument(DocumentEditor& editor);
    // A document made from `key` through the selection window's action, its rate replaced by
    // `rate` when given.
    int derive(const DocumentStore::Key& key, DocumentEditor::EntryPoint entry,
               const CurrencyPlace& currencyPlace, const std::optional<std::string>& rate);

    Database& db_;
    Prompter& prompter_;
    const Clock& clock_;
    std::ostream& out_;
    std::ostream& err_;
};

}  // namespace quorint
