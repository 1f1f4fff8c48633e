/*
 * Builds and sends payment reminders. For one client, prepare() writes the client's statement as a
 * PDF meant for mailing, and open() opens a send-dialog mail on it that records the reminder day
 * once sent. sendAll() walks an ageing list, asks once, and runs prepare() and open() for each
 * overdue client with an address, sending without a dialog and stopping at the first failure.
 * Every mail comes from the injected MailOf factory and is first switched to the reminders' own
 * default text, which defaultText() and setDefaultText() read and keep.
 */
#include "core/reports/ageing/PaymentReminders.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_set>

#include "core/configuration/SupplierStore.h"
#include "core/mail/SendMailModel.h"
#include "core/output/files/ReportPdf.h"
#include "core/platform/LocalDate.h"
#include "core/platform/Prompter.h"
#include "core/reports/SortKey.h"
#include "core/reports/ageing/AgeingList.h"
#include "core/reports/ageing/ClientDirectory.h"
#include "core/reports/ageing/ClientStatement.h"
#include "core/reports/ageing/ClientStatementModel.h"
#include "core/reports/ageing/ReminderStore.h"
#include "core/text/SearchFold.h"
#include "core/text/StoredDate.h"

namespace quorint {

namespace {

// The clients a question names before it says how many more there are.
constexpr std::size_t kNamedInQuestion = 10;

}  // namespace

PaymentReminders::PaymentReminders(Database& db, Prompter& prompter, const Clock& clock,
                                   ReportPdf& pdf, MailOf mailOf)
    : db_(db), prompter_(prompter), clock_(clock), pdf_(pdf), mailOf_(std::move(mailOf)) {}

std::unique_ptr<SendMailModel> PaymentReminders::mail() {
    std::unique_ptr<SendMailModel> mail = mailOf_();
    // Switching to the reminder prefix before any other use keeps the reminder text apart from the
    // documents' default text.
    mail->useDefaultMessage(kMessageFilePrefix, kDefaultText);
    return mail;
}

std::optional<PaymentReminders::Prepared> PaymentReminders::prepare(const std::string& client) {
    try {
        const std::chrono::year_month_day today = LocalDate::today(clock_);
        ClientStatement statement(db_);
        // The whole history is loaded first, only to learn whether anything is past due and which
        // invoices remain open.
        statement.load(client, "", "", today);
        if (statement.overdueCount() == 0) {
            prompter_.showMessage(MessageIcon::Information, kNothingOverdue, kTitle);
            return std::nullopt;
        }
        // From the first day of the year of the oldest unpaid invoice.
        std::string oldest;
        for (const ClientStatement::OpenInvoice& open : statement.openInvoices()) {
            const std::string key = SortKey::date(open.date);
            if (!key.empty() && (oldest.empty() || key < oldest)) oldest = key;
        }
        // An oldest open invoice of 2022-11-30 gives the key "20221130..." and from "2022-01-01".
        // With no dated open invoice, from stays empty and the statement covers all of the
        // history.
        const std::string from = oldest.empty() ? std::string() : oldest.substr(0, 4) + "-01-01";
        const std::string to = LocalDate::iso(today);
        // The statement is loaded again for the narrower period, ending today.
        statement.load(client, from, to, today);
        const SupplierRow supplier = SupplierStore(db_).load();
        const auto pdf =
            pdf_.show(ClientStatementModel::tableOf(db_, statement, from, to),
                      ClientStatementModel::stemOf(client, from, to), supplier.FurnizorNume,
                      statement.valuePattern(), DocumentPdf::Flow::Mail);
        if (!pdf) {
            prompter_.showMessage(MessageIcon::Error, kNoPdf, kTitle);
            return std::nullopt;
        }
        // The recipient may be empty. A contact that cannot be read throws here and ends in the
        // same kNoPdf message as a failed PDF.
        return Prepared{client, kSubject + supplier.FurnizorNume,
                        ClientDirectory(db_).contactOf(client).ClientEmail, *pdf};
    } catch (const std::runtime_error&) {
        prompter_.showMessage(MessageIcon::Error, kNoPdf, kTitle);
        return std::nullopt;
    }
}

std::unique_ptr<SendMailModel> PaymentReminders::open(const Prepared& prepared) {
    std::unique_ptr<SendMailModel> opened = mail();
    opened->Deschide(prepared.subject, prepared.recipient, prepared.pdf);
    // The callback captures this, so this object must outlive the mail for the record to be kept.
    // It stores the address the callback receives, under the prepared client's name.
    opened->onSent([this, client = prepared.client](const std::string& recipient) {
        try {
            ReminderStore(db_).record(client, StoredDate::text(LocalDate::today(clock_)),
                                      recipient);
        } catch (const std::runtime_error&) {
            // The mail has gone regardless; only its record is lost, and the user is told so.
            prompter_.showMessage(MessageIcon::Error,
                                  "Mementoul a fost trimis, dar data lui nu a putut fi "
                                  "pastrata in baza de date !",
                                  kTitle);
        }
    });
    return opened;
}

PaymentReminders::Outcome PaymentReminders::sendAll(const AgeingList& list) {
    Outcome outcome;
    std::vector<std::string> clients;
    std::unordered_set<std::string> seen;
    for (const AgeingList::Row& row : list.rows()) {
        // Clients are deduplicated by folded name, the same key ReminderStore uses, keeping the
        // first spelling met and the list's order.
        if (row.overdue() && seen.insert(SearchFold::fold(row.ClientNume)).second) {
            clients.push_back(row.ClientNume);
        }
    }
    if (clients.empty()) {
        prompter_.showMessage(MessageIcon::Information, kNoOverdueClients, kTitle);
        return outcome;
    }
    std::string question =
        "Se trimite cate un memento de plata, cu fisa clientului atasata, " +
        std::string(clients.size() == 1 ? "clientului" : "celor") + " " +
        (clients.size() == 1 ? std::string() : std::to_string(clients.size()) + " clienti ") +
        "cu facturi scadente:\r\n";
    // At most kNamedInQuestion names are listed, so 13 clients show ten names and then "si inca
    // 3".
    for (std::size_t i = 0; i < clients.size() && i < kNamedInQuestion; ++i) {
        question += clients[i] + "\r\n";
    }
    if (clients.size() > kNamedInQuestion) {
        question += "si inca " + std::to_string(clients.size() - kNamedInQuestion) + "\r\n";
    }
    question += "\r\nContinuati ?";
    // This is set before asking, so a declined question returns asked true and sent 0, with no
    // closing message.
    outcome.asked = true;
    if (!prompter_.askYesNo(MessageIcon::Question, question, kTitle)) return outcome;

    for (const std::string& client : clients) {
        std::string address;
        try {
            address = ClientDirectory(db_).contactOf(client).ClientEmail;
        } catch (const std::runtime_error&) {
            address.clear();
        }
        // The address is checked before prepare(), so a client without one is passed over rather
        // than ending the run.
        if (address.empty()) {
            outcome.withoutAddress.push_back(client);
            continue;
        }
        const auto prepared = prepare(client);
        // prepare() has already told why, for example nothing past due or no PDF; the remaining
        // clients are not tried.
        if (!prepared) {
            outcome.stoppedAt = client;
            break;
        }
        const std::unique_ptr<SendMailModel> sending = open(*prepared);
        // A mail that does not go ends the run at this client.
        if (!sending->sendQuietly()) {
            outcome.stoppedAt = client;
            break;
        }
        ++outcome.sent;
    }
    std::string told = "Memento de plata trimis la " + std::to_string(outcome.sent) +
                       (outcome.sent == 1 ? " client." : " clienti.");
    if (!outcome.withoutAddress.empty()) {
        told += "\r\nFara adresa de email (netrimis): ";
        for (std::size_t i = 0; i < outcome.withoutAddress.size(); ++i) {
            told += (i == 0 ? "" : ", ") + outcome.withoutAddress[i];
        }
        told += ".";
    }
    if (outcome.stoppedAt) {
        told += "\r\nTrimiterea s-a oprit la clientul " + *outcome.stoppedAt + ".";
    }
    // The summary is a warning when the run stopped early, and information otherwise.
    prompter_.showMessage(outcome.stoppedAt ? MessageIcon::Warning : MessageIcon::Information, told,
                          kTitle);
    return outcome;
}

// Each call builds a fresh mail from the factory, only to reach the stored text under the reminder
// prefix.
std::string PaymentReminders::defaultText() { return mail()->defaultMessage(); }

bool PaymentReminders::setDefaultText(const std::string& text) {
    if (mail()->keepDefaultMessage(text)) return true;
    prompter_.showMessage(MessageIcon::Error, "Textul mementoului nu a putut fi pastrat !", kTitle);
    return false;
}

}  // namespace quorint
