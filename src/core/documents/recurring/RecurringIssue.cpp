/*
 * Issues one occurrence of a recurring template by driving the invoice editor the way a user
 * would, all inside one immediate transaction. issue() reads the template and its issued-up-to
 * mark under the lock, opens the editor on the invoice entry point, and selects the template's
 * series and currency. It then names the client through nameClient, types each line through the
 * entry row, registers the invoice, marks the occurrence issued and commits. Every refusal returns
 * before commit(), which the header describes as nothing written.
 */
#include "core/documents/recurring/RecurringIssue.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "core/documents/currency/Currencies.h"
#include "core/documents/editor/DocumentEditor.h"
#include "core/documents/recurring/ConfirmedPrompter.h"
#include "core/documents/recurring/RecurringStore.h"
#include "core/foundation/storage/Transaction.h"
#include "core/nomenclators/ClientStore.h"
#include "core/platform/LocalDate.h"
#include "core/platform/Prompter.h"
#include "core/text/StoredDate.h"

namespace quorint {

namespace {

constexpr const char* kTitle = "Facturi recurente";

using std::chrono::days;
using std::chrono::sys_days;
using std::chrono::year_month_day;

// The template's client: matched in the nomenclator when it names a row there still, so the
// address and codes the nomenclator holds today go on the invoice; otherwise the client as
// the source invoice held it.
void nameClient(Database& db, const RecurringInvoiceRow& row, ClientSection& client) {
    std::optional<ClientRow> kept;
    if (row.ClientID != 0) {
        // A lookup that throws is treated like a client gone from the nomenclator, so the invoice
        // falls back to the copy the template holds.
        try {
            kept = ClientStore(db).byId(row.ClientID);
        } catch (const std::runtime_error&) {
            kept.reset();
        }
    }
    client.setName(kept ? kept->ClientNume : row.client.ClientNume);
    // When setting the name matched the very nomenclator row the template names, the section
    // already holds that row's current details; otherwise the template's stored client is copied
    // in.
    if (kept && client.id() == row.ClientID) return;
    ClientRow& details = client.details();
    // The name is saved and put back because copying the template's client would otherwise
    // overwrite the name just set.
    const std::string name = details.ClientNume;
    details = row.client;
    details.ClientNume = name;
}

}  // namespace

RecurringIssue::RecurringIssue(Database& db, const Clock& clock, Prompter& prompter,
                               CurrencyModel& currency)
    : db_(db), clock_(clock), prompter_(prompter), currency_(currency) {}

RecurringIssue::Outcome RecurringIssue::issue(std::int64_t id, year_month_day date,
                                              const std::string& rate) {
    const auto refuse = [this](const std::string& text) {
        prompter_.showMessage(MessageIcon::Warning, text, kTitle);
        return Outcome{};
    };
    // Taken before the mark is read: another installation issuing the same occurrence waits
    // here and then finds it issued.
    Transaction transaction(db_, Transaction::Mode::Immediate);
    RecurringStore store(db_);
    const std::optional<RecurringInvoiceRow> row = store.byId(id);
    if (!row) return refuse("Factura recurenta nu mai exista.");
    // An occurrence on or before the last issued date counts as issued: with a mark on the 5th of
    // a month, an occurrence on that 5th returns AlreadyIssued and writes nothing. An empty or
    // unparsable mark never matches.
    if (const auto upTo = StoredDate::parse(row->EmisPanaLa);
        upTo && sys_days{date} <= sys_days{*upTo}) {
        return {Result::AlreadyIssued, {}};
    }
    const std::string what =
        "Factura recurenta pentru " + row->client.ClientNume + " din " + LocalDate::text(date);

    // The editor is given the wrapped prompter so that the registration's confirmation is answered
    // here and the user is not asked again.
    ConfirmedPrompter confirmed(prompter_);
    DocumentEditor editor(db_, clock_, confirmed);
    editor.Populeaza_Furnizor();
    // A closed editor here is reported as a company without invoice series.
    if (!editor.open(DocumentEditor::EntryPoint::Mnu_factura).showEditor) {
        return refuse(what + " nu a fost emisa: nu exista nicio serie de facturi.");
    }
    SeriesModel& series = editor.series();
    const auto& items = series.seriesItems();
    const auto found = std::find(items.begin(), items.end(), row->SerieDocument);
    if (found == items.end()) {
        return refuse(what + " nu a fost emisa: seria de facturi \"" + row->SerieDocument +
                      "\" nu mai exista.");
    }
    // Choosing the found index is the same as picking the template's series in the combo box.
    series.cboSerieDocument_Click(static_cast<int>(found - items.begin()));
    // For EUR or USD, the rate passed in was fetched before the transaction, so no request waits
    // under the write lock.
    if (row->Moneda != "RON") {
        editor.setCurrency(currency_);
        editor.takeStoredCurrency(Currencies::caption(row->Moneda), rate);
    }

    PartiesModel& parties = editor.parties();
    nameClient(db_, *row, parties.client());
    parties.observations().setText(row->Observatii);
    const year_month_day today = parties.dates().documentDate();
    // The due date is the document date plus the template's days. For example, 20 days after the
    // 15th falls on the 5th of the next month, because the sum is made in sys_days.
    parties.dates().setDueDate(year_month_day{sys_days{today} + days{row->NrZileScadenta}});

    // The lines are the template's, neither matched against the product nomenclator nor
    // written to it, as the lines of a document made from another are.
    parties.product().setKept(false);
    LinesModel& lines = editor.lines();
    for (const RecurringLineRow& line : row->lines) {
        editor.setProdus(line.ProdusDenumire);
        lines.setUM(line.ProdusUM);
        lines.setCantitate(line.ProdusCantitate);
        lines.setPretIncTVA(line.ProdusPretUnitarIncExcTVA);
        // A VAT rate is chosen only for a VAT payer. A rate item no longer offered refuses the
        // whole occurrence instead of issuing the line at another rate.
        if (lines.platitorTVA() && !lines.selectCotaTVA(line.ProdusCotaTVA)) {
            return refuse(what + " nu a fost emisa: cota TVA \"" + line.ProdusCotaTVA +
                          "\" a liniei \"" + line.ProdusDenumire + "\" nu mai exista.");
        }
        lines.setPretUM(line.ProdusPretUnitar);
        if (!lines.Adauga(LinesModel::Source::Made).done) {
            return refuse(what + " nu a fost emisa: linia \"" + line.ProdusDenumire +
                          "\" a fost refuzata.");
        }
    }

    const RegistrationModel::Outcome registered = editor.cmdInregistrare_Click();
    if (!registered.done) return refuse(what + " nu a fost emisa.");
    // The mark is written after registration and before commit, so the document and its mark are
    // kept together or not at all.
    store.markIssued(id, LocalDate::iso(date), registered.id);
    transaction.commit();
    return {Result::Issued, registered.stored};
}

}  // namespace quorint
