/*
 * Sends payment reminders from the command line, either to one client found by name or fiscal code
 * or to every client with overdue invoices. Both paths may read a message file, then go through
 * withReminders. That loads the company's active mail account and the supplier, builds the PDF
 * report writer and a PaymentReminders that makes a SendMailModel on demand, and hands these to a
 * lambda holding the command's own steps. Nothing is sent unless --yes was given. Refusals are
 * written to err with the quorint-cli prefix and return CliApplication::kRefused.
 */
#include "cli/ReminderCommand.h"

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "cli/CliApplication.h"
#include "core/configuration/SupplierStore.h"
#include "core/foundation/settings/ProgramSettings.h"
#include "core/mail/MailAccountModel.h"
#include "core/mail/SendMailModel.h"
#include "core/output/files/ReportPdf.h"
#include "core/platform/HttpClient.h"
#include "core/platform/LocalDate.h"
#include "core/platform/SmtpClient.h"
#include "core/reports/ageing/AgeingList.h"
#include "core/reports/ageing/ClientDirectory.h"
#include "core/reports/ageing/PaymentReminders.h"

namespace quorint {

ReminderCommand::ReminderCommand(Database& db, const ProgramSettings& settings, Prompter& prompter,
                                 const Clock& clock, DocumentPdf::Place place, std::ostream& out,
                                 std::ostream& err)
    : db_(db),
      settings_(settings),
      prompter_(prompter),
      clock_(clock),
      place_(std::move(place)),
      out_(out),
      err_(err) {}

// Every refusal goes through here so each message carries the same prefix and the exit code is
// kRefused; callers return its result directly.
int ReminderCommand::refused(const std::string& reason) {
    err_ << "quorint-cli: " << reason << '\n';
    return CliApplication::kRefused;
}

// Precondition: options.messageFile is set, since it is dereferenced here. The file is copied in
// binary mode so its line endings reach the mail as written. The stream is checked after the copy:
// a file that cannot be opened leaves `in` failed, and the refusal is printed here, so callers
// only return kRefused on nullopt without printing again.
std::optional<std::string> ReminderCommand::message(const Options& options) {
    std::ifstream in(*options.messageFile, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) {
        refused("fisierul \"" + *options.messageFile + "\" nu poate fi citit");
        return std::nullopt;
    }
    return text.str();
}

int ReminderCommand::withReminders(
    const std::function<int(PaymentReminders&, const MailAccountModel&)>& work) {
    // The account is loaded with Incarca before the work runs, and the supplier row is read once
    // for every mail made below.
    MailAccountModel account(db_, settings_, prompter_,
                             SmtpClient(SmtpClient::Limits{}, settings_.mailTrustedCertificates()),
                             PublicAddress(settings_.publicAddressUrl(), HttpClient()));
    account.Incarca();
    const SupplierRow supplier = SupplierStore(db_).load();
    ReportPdf pdf(prompter_, clock_, place_);
    // The factory captures the local account and supplier by reference, so PaymentReminders and
    // any SendMailModel it makes must not outlive this call. Each mail gets its own PublicAddress
    // over a fresh HttpClient.
    PaymentReminders reminders(db_, prompter_, clock_, pdf, [&] {
        return std::make_unique<SendMailModel>(
            account, prompter_, PublicAddress(settings_.publicAddressUrl(), HttpClient()),
            place_.home, supplier.FurnizorNume, supplier.FurnizorCodFiscal,
            settings_.makerWebSite());
    });
    return work(reminders, account);
}

int ReminderCommand::client(const std::string& client, const Options& options) {
    // The client is resolved before the mail account is touched, so an unknown name refuses
    // without loading anything.
    const auto name = ClientDirectory(db_).find(client);
    if (!name) {
        return refused("nu exista clientul \"" + client +
                       "\" (nici in nomenclator, nici pe documente)");
    }
    std::optional<std::string> text;
    // The assignment sits inside the condition: the file is read only when --message was given,
    // before withReminders, and an unreadable one has already been reported by message().
    if (options.messageFile && !(text = message(options))) return CliApplication::kRefused;
    return withReminders([&](PaymentReminders& reminders, const MailAccountModel& account) {
        const auto prepared = reminders.prepare(*name);
        // An empty result refuses without printing a reason of its own here.
        if (!prepared) return CliApplication::kRefused;
        const std::unique_ptr<SendMailModel> mail = reminders.open(*prepared);
        // --to and --message are applied after open, so they replace what PaymentReminders filled
        // into the mail.
        if (options.to) mail->recipient = *options.to;
        if (text) mail->message = *text;
        // Subject, recipient and attachment are printed before the --yes check, so a run without
        // --yes works as a preview of the mail.
        out_ << "Subiect:\t" << mail->subject << "\nCatre:\t" << mail->recipient << '\n'
             << mail->attachmentLine() << '\n';
        if (!options.yes) return refused("nimic nu a fost trimis: dati --yes pentru a-l trimite");
        if (mail->cmdSend_Click()) return CliApplication::kDone;
        // A failed send prefers the account's last error and falls back to a generic line when
        // that is empty.
        return refused(account.lastError().empty() ? "mementoul nu a fost trimis"
                                                   : account.lastError());
    });
}

int ReminderCommand::allOverdue(const Options& options) {
    return withReminders([&](PaymentReminders& reminders, const MailAccountModel&) {
        // Unlike client, the file is read inside withReminders because setDefaultText needs the
        // reminders; a false result from setDefaultText refuses without printing here.
        if (options.messageFile) {
            const auto text = message(options);
            if (!text || !reminders.setDefaultText(*text)) return CliApplication::kRefused;
        }
        AgeingList list(db_);
        // The ageing list is loaded as of the day given by clock_, not the system date.
        list.load(LocalDate::today(clock_));
        const PaymentReminders::Outcome outcome = reminders.sendAll(list);
        // When sendAll asked nothing, there was no one to remind and the run succeeds even without
        // --yes. Otherwise, a run without --yes refuses, and a set stoppedAt means sending stopped
        // part way, which also refuses.
        if (!outcome.asked) return CliApplication::kDone;
        if (!options.yes) return refused("nimic nu a fost trimis: dati --yes pentru a le trimite");
        return outcome.stoppedAt ? CliApplication::kRefused : CliApplication::kDone;
    });
}

std::vector<CommandDeclaration> ReminderCommand::declarations() {
    std::vector<CommandDeclaration> commands;
    commands.emplace_back(std::vector<std::string>{"reminder", "send"},
                          "trimite clientului prin e-mail fisa lui ca PDF cu textul notificarilor "
                          "si pastreaza ziua; afiseaza subiectul, destinatarul si atasamentul");
    commands.back()
        .onCompany()
        .required("--client", "NUME|CUI", "clientul, dupa codul fiscal sau dupa nume")
        .optional("--to", "ADRESA", "alt destinatar decat adresa clientului")
        .optional("--message", "FISIER", "alt text, pastrat ca textul urmator")
        .yes("trimite mesajul; fara ea doar se afiseaza ce s-ar trimite");
    // Both declarations use the words reminder send: this one is picked by --all-overdue through
    // chosenBy, while the first requires --client.
    commands.emplace_back(std::vector<std::string>{"reminder", "send"},
                          "la fel fiecarui client cu facturi trecute de scadenta; cei fara adresa "
                          "sunt numiti si sariti");
    commands.back()
        .onCompany()
        .option({.name = "--all-overdue",
                 .help = "toti clientii cu facturi trecute de scadenta",
                 .required = true})
        .optional("--message", "FISIER", "alt text, pastrat ca textul urmator")
        .yes("raspunde la intrebarea care ii enumera si trimite")
        .chosenBy("--all-overdue");
    return commands;
}

}  // namespace quorint
