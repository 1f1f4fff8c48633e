/*
 * Finds and issues every recurring occurrence that is due. due() builds the list from all
 * templates and their schedules. Emite() asks once, fetches each foreign currency's rate before
 * any issue, issues the occurrences in list order through one RecurringIssue, mails those that
 * ask, and reports what was issued. issued_ is cleared at the start of each Emite and holds only
 * what that call issued.
 */
#include "core/documents/recurring/RecurringRun.h"

#include <map>
#include <optional>
#include <set>
#include <stdexcept>

#include "core/documents/currency/Currencies.h"
#include "core/documents/currency/CurrencyModel.h"
#include "core/documents/recurring/RecurringIssue.h"
#include "core/documents/recurring/RecurringSchedule.h"
#include "core/documents/recurring/RecurringStore.h"
#include "core/platform/LocalDate.h"
#include "core/platform/Prompter.h"
#include "core/text/StoredDate.h"

namespace quorint {

RecurringRun::RecurringRun(Database& db, const Clock& clock, Prompter& prompter,
                           CurrencyModel& currency, Mailer mailer)
    : db_(db),
      clock_(clock),
      prompter_(prompter),
      currency_(currency),
      mailer_(std::move(mailer)) {}

std::vector<RecurringRun::Due> RecurringRun::due() {
    std::vector<RecurringInvoiceRow> templates;
    try {
        templates = RecurringStore(db_).all();
    } catch (const std::runtime_error&) {
        // A store that cannot be read yields an empty list, which Emite treats as nothing due.
        return {};
    }
    const auto today = LocalDate::today(clock_);
    std::vector<Due> result;
    for (const RecurringInvoiceRow& row : templates) {
        const auto schedule = RecurringSchedule::of(row);
        // A template whose schedule cannot be built from its row is skipped.
        if (!schedule) continue;
        // An empty or unparsable EmisPanaLa is passed as no mark.
        for (const auto date : schedule->due(StoredDate::parse(row.EmisPanaLa), today)) {
            result.push_back({row.ID, row.client.ClientNume, row.SerieDocument, row.Moneda, date,
                              row.TrimiteEmail});
        }
    }
    return result;
}

std::string RecurringRun::question(const std::vector<Due>& due) {
    std::string text = due.size() == 1
                           ? std::string("Este de emis o factura recurenta:\n")
                           : "Sunt de emis " + std::to_string(due.size()) + " facturi recurente:\n";
    for (const Due& one : due) {
        text += "\n " + one.client + " - seria " + one.series + ", " + one.currency + ", pentru " +
                LocalDate::text(one.date) + (one.mail ? ", trimisa pe e-mail" : "");
    }
    return text + "\n\nLe emiteti acum ?";
}

bool RecurringRun::Emite() {
    issued_.clear();
    const std::vector<Due> due = this->due();
    // Nothing due counts as complete, with no question asked.
    if (due.empty()) return true;
    if (!prompter_.askYesNo(MessageIcon::Question, question(due), kTitle)) return false;

    // Today's rates, fetched before any invoice takes the write lock; a currency without one
    // leaves its invoices for the next run.
    std::map<std::string, std::string> rates;
    for (const Due& one : due) {
        // Each foreign currency is fetched once. Its entry is stored even when empty, so a missing
        // rate is warned about only once per currency.
        if (one.currency == "RON" || rates.contains(one.currency)) continue;
        currency_.cboSelectieValuta_Click(Currencies::caption(one.currency));
        rates[one.currency] = currency_.txtCursValutar();
        if (rates[one.currency].empty()) {
            prompter_.showMessage(MessageIcon::Warning,
                                  "Facturile recurente in " + one.currency +
                                      " nu au fost emise: cursul valutar nu a putut fi preluat. "
                                      "Vor fi emise la urmatoarea rulare.",
                                  kTitle);
        }
    }

    bool complete = true;
    std::set<std::int64_t> stopped;
    RecurringIssue issue(db_, clock_, prompter_, currency_);
    for (const Due& one : due) {
        // Once one occurrence of a template is refused or lacks a rate, its later ones are
        // skipped. Issuing a later one would move the mark past the missed one, and issue() would
        // then count the missed one as already issued.
        if (stopped.contains(one.id)) continue;
        const std::string rate = one.currency == "RON" ? std::string() : rates[one.currency];
        if (one.currency != "RON" && rate.empty()) {
            stopped.insert(one.id);
            complete = false;
            continue;
        }
        RecurringIssue::Outcome outcome;
        // A runtime_error leaves outcome at its default Refused, so the template is stopped like a
        // refusal after the error is shown.
        try {
            outcome = issue.issue(one.id, one.date, rate);
        } catch (const std::runtime_error& error) {
            prompter_.showMessage(MessageIcon::Error,
                                  "Factura recurenta pentru " + one.client + " din " +
                                      LocalDate::text(one.date) +
                                      " nu a fost emisa; nu s-a salvat nimic.\n\n" + error.what(),
                                  kTitle);
        }
        // An occurrence another installation issued is neither a failure nor listed as issued
        // here.
        if (outcome.result == RecurringIssue::Result::AlreadyIssued) continue;
        if (outcome.result == RecurringIssue::Result::Refused) {
            stopped.insert(one.id);
            complete = false;
            continue;
        }
        Issued issued{one.id, one.date, outcome.stored, false};
        // A failed mail leaves mailed false, but the invoice is still listed, since it was issued.
        if (one.mail) issued.mailed = mailer_(outcome.stored);
        issued_.push_back(std::move(issued));
    }
    // The summary is shown only when something was issued in this call.
    if (!issued_.empty()) {
        std::string text = issued_.size() == 1 ? std::string("A fost emisa o factura recurenta:\n")
                                               : "Au fost emise " + std::to_string(issued_.size()) +
                                                     " facturi recurente:\n";
        for (const Issued& one : issued_) {
            text += "\n " + one.stored.TipDocument + " " + one.stored.SerieDocument + " " +
                    one.stored.NumarDocument + " pentru " + LocalDate::text(one.date) +
                    (one.mailed ? ", trimisa pe e-mail" : "");
        }
        prompter_.showMessage(MessageIcon::Information, text, kTitle);
    }
    // False when any template was stopped for a refusal, an error or a missing rate.
    return complete;
}

}  // namespace quorint
