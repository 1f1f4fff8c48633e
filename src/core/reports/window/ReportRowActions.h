#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace quorint {

class Database;
class DocumentPdf;
class Prompter;

// The actions of the reports window on its chosen row: the PDF and the e-mail of a document
// or a receipt. Failures to read or draw are silent, as they are for every printed document;
// the PDF writer says nothing either.
class ReportRowActions {
  public:
    static constexpr const char* kSelectReceipt = "Selectati o chitanta !";
    static constexpr const char* kSelectReceiptTitle = "Selectie incorecta";
    static constexpr const char* kReceipt = "Chitanta";

    // What the send dialog opens with.
    struct Mail {
        std::string subject;
        std::string recipient;
        std::filesystem::path pdf;
        friend bool operator==(const Mail&, const Mail&) = default;
    };

    // Draws the receipt of a collection (its ID), for the mail when `mail` is true and to be
    // shown otherwise; the path written, empty when nothing was.
    using ReceiptPrinter =
        std::function<std::optional<std::filesystem::path>(std::int64_t id, bool mail)>;

    // Without a receipt printer the receipt actions draw nothing.
    ReportRowActions(Database& db, Prompter& prompter, DocumentPdf& pdf,
                     ReceiptPrinter receipts = {});

    // The document with that ID, shown. `forced` (a double click, Enter) writes it to the
    // temporary folder and opens it whatever the save-first setting says.
    void cmdPDF_Click(std::int64_t id, bool forced = false);
    // The document drawn for the mail; the subject is the row's type and series cells joined
    // by a blank ("Factura storno FCT12"), the recipient the client address stored with the
    // document. Empty when no PDF could be made: there is nothing to attach.
    std::optional<Mail> cmdEmail_Click(std::int64_t id, const std::string& tipDocument,
                                       const std::string& serieDocument);

    // A collection row: only a receipt can be drawn; any other kind is told
    // (kSelectReceipt) and nothing is drawn.
    void cmdPDF_2_Click(std::int64_t id, const std::string& tipDocument);
    // As cmdEmail_Click; the recipient is found by Extrage_Email_Client from the row's client.
    std::optional<Mail> cmdEmail_2_Click(std::int64_t id, const std::string& tipDocument,
                                         const std::string& serieDocument,
                                         const std::string& clientNume);

    // The address of the newest client of the nomenclator whose name begins with `clientNume`
    // (a receipt keeps only the name); empty when none does.
    std::string Extrage_Email_Client(const std::string& clientNume);

  private:
    bool isReceipt(const std::string& tipDocument);

    Database& db_;
    Prompter& prompter_;
    DocumentPdf& pdf_;
    ReceiptPrinter receipts_;
};

}  // namespace quorint
