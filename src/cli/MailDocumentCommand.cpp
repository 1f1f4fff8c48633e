/*
 * Sends a document's or a receipt's PDF by e-mail from the command line, following the reports
 * window's path. Each public command first looks up its row, then lets ReportRowActions write the
 * PDF and pick the subject and recipient, and hands that result to send. send loads the active
 * mail account, opens the send dialog's model on the prepared mail, applies the --to and --message
 * overrides and prints what would go. Only with --yes does it send. Every refusal goes to the
 * error stream with the same prefix and CliApplication's refused code.
 */
#include "cli/MailDocumentCommand.h"

#include <fstream>
#include <sstream>
#include <utility>

#include "cli/CliApplication.h"
#include "core/collections/CollectionStore.h"
#include "core/configuration/SupplierStore.h"
#include "core/foundation/settings/ProgramSettings.h"
#include "core/mail/MailAccountModel.h"
#include "core/mail/SendMailModel.h"
#include "core/output/files/ReceiptPdf.h"
#include "core/platform/HttpClient.h"
#include "core/platform/SmtpClient.h"

namespace quorint {

MailDocumentCommand::MailDocumentCommand(Database& db, const ProgramSettings& settings,
                                         Prompter& prompter, const Clock& clock,
                                         DocumentPdf::Place place, std::ostream& out,
                                         std::ostream& err)
    : db_(db),
      settings_(settings),
      prompter_(prompter),
      clock_(clock),
      place_(std::move(place)),
      out_(out),
      err_(err) {}

// One exit path for every refusal: the reason on the error stream, then kRefused.
int MailDocumentCommand::refused(const std::string& reason) {
    err_ << "quorint-cli: " << reason << '\n';
    return CliApplication::kRefused;
}

// The key's type, series and number must name a stored document; otherwise nothing is prepared and
// the message echoes all three parts.
int MailDocumentCommand::document(const DocumentStore::Key& key, const Options& options) {
    const auto stored = DocumentStore(db_).document(key);
    if (!stored) {
        return refused("no document \"" + key.TipDocument + "\" of series \"" + key.SerieDocument +
                       "\" numbered \"" + key.NumarDocument + "\"");
    }
    // The PDF writer and the row actions live only for this call; the mail ReportRowActions
    // returns carries the written PDF to send.
    DocumentPdf pdf(db_, prompter_, clock_, place_);
    ReportRowActions actions(db_, prompter_, pdf);
    // The series and number are joined with nothing between them, so series "A" and number "12"
    // give "A12".
    return send(
        actions.cmdEmail_Click(stored->ID, key.TipDocument, key.SerieDocument + key.NumarDocument),
        options);
}

// A receipt is found in two steps: findId by series and number, then its header. A missing id or a
// missing header gives the same refusal.
int MailDocumentCommand::collection(const std::string& series, const std::string& number,
                                    const Options& options) {
    CollectionStore collections(db_);
    const auto id = collections.findId(series, number);
    // The header is read only when findId returned an id, so one optional stands for both
    // failures.
    const auto header = id ? collections.header(*id) : std::nullopt;
    if (!header) return refused("nu exista incasarea " + series + number);
    DocumentPdf pdf(db_, prompter_, clock_, place_);
    ReceiptPdf receipts(db_, prompter_, clock_, place_);
    // ReportRowActions gets its receipt PDF through this callback. The callback ignores the flag
    // and always asks for the mail flow; it captures `receipts` by reference, which is safe here
    // because `actions` is used only inside this call.
    ReportRowActions actions(db_, prompter_, pdf, [&receipts](std::int64_t collection, bool) {
        return receipts.show(collection, DocumentPdf::Flow::Mail);
    });
    // The receipt's kind, series joined to number, and client name go to the e-mail action; the
    // declaration's help says the recipient comes from the newest client with that name.
    return send(
        actions.cmdEmail_2_Click(header->ID, header->TipIncasare,
                                 header->SerieChitanta + header->NumarDocument, header->ClientNume),
        options);
}

// An empty `prepared` means the row action could not write the PDF, so nothing is opened.
int MailDocumentCommand::send(const std::optional<ReportRowActions::Mail>& prepared,
                              const Options& options) {
    if (!prepared) return refused("PDF-ul nu a putut fi scris");
    MailAccountModel account(db_, settings_, prompter_,
                             SmtpClient(SmtpClient::Limits{}, settings_.mailTrustedCertificates()),
                             PublicAddress(settings_.publicAddressUrl(), HttpClient()));
    // Incarca loads the company's active account before SendMailModel uses it; the send goes
    // through this account.
    account.Incarca();
    const SupplierRow supplier = SupplierStore(db_).load();
    SendMailModel mail(account, prompter_,
                       PublicAddress(settings_.publicAddressUrl(), HttpClient()), place_.home,
                       supplier.FurnizorNume, supplier.FurnizorCodFiscal, settings_.makerWebSite());
    // The dialog is opened first on the prepared subject, recipient and PDF, so that the --to and
    // --message overrides below replace what Deschide set.
    mail.Deschide(prepared->subject, prepared->recipient, prepared->pdf);
    if (options.to) mail.recipient = *options.to;
    if (options.messageFile) {
        // The file is read in binary so its bytes reach the message unchanged. A file that cannot
        // be opened leaves `in` failed, and the command is refused before the message is touched.
        std::ifstream in(*options.messageFile, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        if (!in) return refused("fisierul \"" + *options.messageFile + "\" nu poate fi citit");
        mail.message = text.str();
    }
    // The summary is printed before the --yes check, so a run without --yes still shows the
    // subject, recipient and attachment.
    out_ << "Subiect:\t" << mail.subject << "\nCatre:\t" << mail.recipient << '\n'
         << mail.attachmentLine() << '\n';
    // A recipient that does not look like an address only draws a warning; an empty recipient
    // draws none here.
    if (!mail.recipient.empty() && !mail.recipientValid()) {
        err_ << "quorint-cli: \"" << mail.recipient << "\" nu pare o adresa de e-mail\n";
    }
    // Without --yes this is the dry run's exit, with the refused code, so scripts can tell that
    // nothing left.
    if (!options.yes) return refused("nimic nu a fost trimis: dati --yes pentru a-l trimite");
    if (mail.cmdSend_Click()) return CliApplication::kDone;
    // A failed send reports the account's last error when it has one, otherwise a generic
    // sentence.
    return refused(account.lastError().empty() ? "mesajul nu a fost trimis" : account.lastError());
}

std::vector<CommandDeclaration> MailDocumentCommand::declarations() {
    // Both commands share --to, --message and --yes, declared once here.
    const auto mailOptions = [](CommandDeclaration& command) {
        command.optional("--to", "ADRESA", "alt destinatar decat adresa clientului")
            .optional("--message", "FISIER",
                      "alt mesaj decat cel implicit, pastrat ca mesaj implicit")
            .yes("trimite mesajul; fara ea doar se afiseaza ce s-ar trimite");
    };
    std::vector<CommandDeclaration> commands;
    commands.emplace_back(std::vector<std::string>{"document", "mail"},
                          "trimite PDF-ul documentului prin e-mail ca fereastra de rapoarte, cu "
                          "contul activ; afiseaza subiectul, destinatarul si atasamentul");
    // "document mail" takes its document through the shared document-key options.
    mailOptions(commands.back().onCompany().documentKey());
    commands.emplace_back(std::vector<std::string>{"collection", "mail"},
                          "la fel pentru o chitanta, la adresa celui mai nou client cu numele "
                          "din chitanta");
    // "collection mail" names the receipt by --series and --number instead of a document key.
    mailOptions(commands.back()
                    .onCompany()
                    .required("--series", "SERIE", "seria chitantei")
                    .required("--number", "NR", "numarul chitantei"));
    return commands;
}

}  // namespace quorint
