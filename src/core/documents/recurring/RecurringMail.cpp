/*
 * Sends a just-issued recurring invoice by e-mail without a dialog. send() reads the stored
 * document and has the reports window's e-mail action write the PDF and work out the subject and
 * recipient. It then loads the supplier and the mail account and sends through SendMailModel.
 * Every failure before the send is reported as a warning that names the document, and it returns
 * false.
 */
#include "core/documents/recurring/RecurringMail.h"

#include <stdexcept>
#include <string>

#include "core/configuration/SupplierStore.h"
#include "core/foundation/settings/ProgramSettings.h"
#include "core/mail/MailAccountModel.h"
#include "core/mail/PublicAddress.h"
#include "core/mail/SendMailModel.h"
#include "core/platform/HttpClient.h"
#include "core/platform/Prompter.h"
#include "core/reports/window/ReportRowActions.h"

namespace quorint {

RecurringMail::RecurringMail(Database& db, MailAccountModel& account, DocumentPdf& pdf,
                             const ProgramSettings& settings, Prompter& prompter,
                             std::filesystem::path home)
    : db_(db),
      account_(account),
      pdf_(pdf),
      settings_(settings),
      prompter_(prompter),
      home_(std::move(home)) {}

bool RecurringMail::send(const DocumentStore::Key& key) {
    // The document's name in messages, such as type, a space, then series and number joined.
    const std::string name = key.TipDocument + " " + key.SerieDocument + key.NumarDocument;
    const auto refuse = [this, &name](const std::string& why) {
        prompter_.showMessage(MessageIcon::Warning,
                              name + " a fost emisa, dar nu a fost trimisa pe e-mail: " + why,
                              "Facturi recurente");
        return false;
    };
    std::optional<ReportRowActions::Mail> prepared;
    SupplierRow supplier;
    // A runtime_error from any of the three reads is reported the same way, as a document that
    // could not be read.
    try {
        const auto stored = DocumentStore(db_).document(key);
        if (!stored) return refuse("nu mai exista.");
        prepared =
            ReportRowActions(db_, prompter_, pdf_)
                .cmdEmail_Click(stored->ID, key.TipDocument, key.SerieDocument + key.NumarDocument);
        supplier = SupplierStore(db_).load();
    } catch (const std::runtime_error&) {
        return refuse("nu a putut fi citita.");
    }
    if (!prepared) return refuse("PDF-ul nu a putut fi scris.");
    if (prepared->recipient.empty()) return refuse("clientul nu are adresa de e-mail.");
    // The account is loaded again before each send, so the send uses its current settings.
    account_.Incarca();
    SendMailModel mail(account_, prompter_,
                       PublicAddress(settings_.publicAddressUrl(), HttpClient()), home_,
                       supplier.FurnizorNume, supplier.FurnizorCodFiscal, settings_.makerWebSite());
    mail.Deschide(prepared->subject, prepared->recipient, prepared->pdf);
    // The mail account has told the user why a send failed.
    return mail.cmdSend_Click();
}

}  // namespace quorint
