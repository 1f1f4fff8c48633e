/*
 * Backs the recurring invoices window: a list of stored recurring invoices and a form that
 * creates, edits or deletes them through RecurringStore. Deschide loads the list, the invoice
 * series that checkedSeries accepts and the default form fields, so it must come before any save.
 * Adauga copies an issued invoice's client, currency, notes, due days and lines into a recurring
 * row. alege loads a listed row into the form. Modifica saves the row back, either by rerunning
 * Adauga with replacing_ set or by changing only the schedule. Each refusal shows a message and
 * returns false.
 */
#include "core/documents/recurring/FacturiRecurenteModel.h"

#include <algorithm>
#include <stdexcept>

#include "core/configuration/DocumentSeriesStore.h"
#include "core/documents/recurring/RecurringSchedule.h"
#include "core/documents/recurring/RecurringStore.h"
#include "core/documents/series/DocumentTypes.h"
#include "core/foundation/storage/Transaction.h"
#include "core/nomenclators/ClientStore.h"
#include "core/platform/LocalDate.h"
#include "core/platform/Prompter.h"
#include "core/text/AmountText.h"
#include "core/text/StoredDate.h"

namespace quorint {

namespace {

using std::chrono::sys_days;
using std::chrono::year_month_day;

// A whole number from `minimum` to `maximum` typed as plain digits.
std::optional<int> wholeNumber(const std::string& text, int minimum, int maximum) {
    // At most two digits are taken, so std::stoi cannot fail or overflow. "07" reads as 7, while
    // an empty text, a sign or a blank is refused.
    if (text.empty() || text.size() > 2 ||
        text.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    const int value = std::stoi(text);
    if (value < minimum || value > maximum) return std::nullopt;
    return value;
}

// A stored line as the entry row takes it again: a line priced without VAT is typed with the
// unit price its value implies, unrounded, so the copy's value is the source's to the ban.
RecurringLineRow lineOf(const DocumentLineRow& line) {
    // A missing include-VAT flag counts as excluding VAT.
    const bool includesVat = line.ProdusPretUnitarIncExcTVA.value_or(false);
    const Amount& quantity = line.ProdusCantitate.amount();
    // Example: a line valued 100 without VAT at quantity 3 is typed at 33.33… unrounded, so 3
    // times that price gives back 100. With a zero quantity or VAT included, the stored unit price
    // is kept.
    const Amount price = !includesVat && quantity != Amount()
                             ? line.ProdusValoareFaraTVA.amount() / quantity
                             : line.ProdusPretUnitar.amount();
    return {.ProdusDenumire = line.ProdusDenumire,
            .ProdusUM = line.ProdusUM,
            .ProdusCantitate = AmountText::plain(quantity),
            .ProdusPretUnitar = AmountText::plain(price),
            .ProdusPretUnitarIncExcTVA = includesVat,
            .ProdusCotaTVA = line.ProdusCotaTVA.text()};
}

std::string shown(const std::string& stored) {
    // A stored date that does not parse shows as an empty cell.
    const auto date = StoredDate::parse(stored);
    return date ? LocalDate::text(*date) : std::string();
}

}  // namespace

FacturiRecurenteModel::FacturiRecurenteModel(Database& db, Prompter& prompter, const Clock& clock)
    : db_(db), prompter_(prompter), clock_(clock) {}

const std::vector<std::string>& FacturiRecurenteModel::columns() {
    // Eleven captions, one for each cell that Populeaza_Lista builds per row, in the same order.
    static const std::vector<std::string> captions{
        "Nr.",   "Client",  "Serie",         "Moneda",     "Ziua lunii", "La (luni)",
        "De la", "Pana la", "Emisa pana la", "Urmatoarea", "E-mail"};
    return captions;
}

void FacturiRecurenteModel::Deschide() {
    Populeaza_Lista();
    // The choice is cleared, so Modifica refuses until alege runs again.
    chosen_.reset();
    invoiceSeries_.clear();
    try {
        for (const DocumentSeriesRow& series : DocumentSeriesStore(db_).all()) {
            if (series.FurnizorTipDocument == DocumentTypes::kFactura) {
                invoiceSeries_.push_back(series.FurnizorSerieDocument);
            }
        }
    } catch (const std::runtime_error&) {
        // A failure leaves no invoice series, so checkedSeries then refuses every series.
        invoiceSeries_.clear();
    }
    const year_month_day today = LocalDate::today(clock_);
    // The rest of the form returns to its defaults; the day of the month and the start date follow
    // today.
    fields_ = Fields{.ZiuaLunii = std::to_string(static_cast<unsigned>(today.day())),
                     .DataInceput = today};
}

void FacturiRecurenteModel::Populeaza_Lista() {
    lines_.clear();
    std::vector<RecurringInvoiceRow> rows;
    try {
        rows = RecurringStore(db_).all();
    } catch (const std::runtime_error&) {
        // A read failure leaves the list empty without a message.
        return;
    }
    for (const RecurringInvoiceRow& row : rows) {
        // A schedule with no next issue shows an empty Urmatoarea cell.
        const auto next = RecurringSchedule::nextOf(row);
        // The first cell is the position counting from 1. The row ID is kept beside the cells so
        // that alege and Sterge can map a list position back to the stored row.
        lines_.push_back(
            {row.ID,
             {std::to_string(lines_.size() + 1), row.client.ClientNume, row.SerieDocument,
              row.Moneda, std::to_string(row.ZiuaLunii), std::to_string(row.IntervalLuni),
              shown(row.DataInceput), shown(row.DataSfarsit), shown(row.EmisPanaLa),
              next ? LocalDate::text(*next) : std::string(), row.TrimiteEmail ? "da" : "nu"}});
    }
}

// Fills the source series and number from a stored document. A failure or an unknown ID returns
// false and leaves the form as it was.
bool FacturiRecurenteModel::preset(std::int64_t documentId) {
    std::optional<DocumentStore::Key> key;
    try {
        key = DocumentStore(db_).keyOf(documentId);
    } catch (const std::runtime_error&) {
        return false;
    }
    if (!key) return false;
    fields_.SerieFactura = key->SerieDocument;
    fields_.NumarFactura = key->NumarDocument;
    return true;
}

// Always returns false, so callers can return its result as their own.
bool FacturiRecurenteModel::refuse(const std::string& text) {
    prompter_.showMessage(MessageIcon::Information, text, kCaption);
    return false;
}

bool FacturiRecurenteModel::Adauga() {
    // The form names only the series and number; the type is always Factura.
    return Adauga({DocumentTypes::kFactura, fields_.SerieFactura, fields_.NumarFactura});
}

bool FacturiRecurenteModel::Adauga(const DocumentStore::Key& source) {
    // Checks run in order: the source is named, the schedule is valid, then the document exists,
    // is a Factura, is not cancelled, has lines and has an accepted series. The first failure
    // shows its message and stops.
    if (source.SerieDocument.empty() || source.NumarDocument.empty()) {
        return refuse(
            "Scrieti seria si numarul facturii emise dupa care se face factura "
            "recurenta !");
    }
    const std::string named =
        source.TipDocument + " " + source.SerieDocument + " " + source.NumarDocument;
    const auto schedule = checkedSchedule();
    if (!schedule) return false;
    const auto [day, interval] = *schedule;
    try {
        DocumentStore documents(db_);
        const auto stored = documents.document(source);
        if (!stored) return refuse("Nu exista documentul " + named + " !");
        const DocumentRow& document = stored->row;
        if (document.TipDocument != DocumentTypes::kFactura) {
            return refuse("Doar o factura fiscala (\"Factura\") poate fi emisa recurent; " + named +
                          " nu este una !");
        }
        if (document.Anulat.value_or(false)) return refuse(named + " este anulata !");
        if (stored->lines.empty()) return refuse(named + " nu are linii !");
        const auto series = checkedSeries(source.SerieDocument);
        if (!series) return false;

        const std::int64_t id = stored->ID;
        RecurringInvoiceRow row;
        row.SerieDocument = *series;
        std::optional<ClientRow> kept;
        // The client ID is kept only while that client is still in the nomenclator; the client
        // data is always copied from the invoice as issued.
        if (document.ClientID > 0) {
            kept = ClientStore(db_).byId(document.ClientID);
            if (kept) row.ClientID = document.ClientID;
        }
        row.client = ClientRow{.ClientNume = document.ClientNume,
                               .ClientSediu = document.ClientSediu,
                               .ClientJudet = document.ClientJudet,
                               .ClientCodFiscal = document.ClientCodFiscal,
                               .ClientNrRegCom = document.ClientNrRegCom,
                               .ClientIban = document.ClientIban,
                               .ClientBanca = document.ClientBanca,
                               .ClientTelefon = document.ClientTelefon,
                               .ClientEmail = document.ClientEmail};
        const DocumentStore::ClientOrigin origin = documents.clientOrigin(id);
        row.client.Tara = origin.Tara;
        row.client.PersoanaFizica = origin.PersoanaFizica;
        // When the client is still listed, the nomenclator's current e-mail wins over the one on
        // the invoice.
        const std::string email = kept ? kept->ClientEmail : row.client.ClientEmail;
        if (fields_.TrimiteEmail && email.empty()) {
            return refuse("Clientul " + row.client.ClientNume +
                          " nu are adresa de e-mail: factura nu poate fi trimisa la emitere !");
        }
        // An invoice with no currency is taken as RON.
        row.Moneda = document.Moneda.empty() ? "RON" : document.Moneda;
        row.Observatii = document.Observatii;
        const auto& issued = document.DataDocument.date();
        const auto& dueDate = document.ScadentaDocument.date();
        // Example: issued on the 1st and due on the 31st of the same month gives 30. A due date
        // before the issue date gives 0, and without both dates NrZileScadenta keeps its default.
        if (issued && dueDate) {
            row.NrZileScadenta = std::clamp(
                static_cast<int>((sys_days{*dueDate} - sys_days{*issued}).count()), 0, 999);
        }
        row.ZiuaLunii = day;
        row.IntervalLuni = interval;
        row.DataInceput = LocalDate::iso(fields_.DataInceput);
        row.DataSfarsit = fields_.DataSfarsit ? LocalDate::iso(*fields_.DataSfarsit) : "";
        row.TrimiteEmail = fields_.TrimiteEmail;
        row.SursaDocumentID = id;
        for (const DocumentLineRow& line : stored->lines) row.lines.push_back(lineOf(line));
        if (!save(std::move(row))) return false;
    } catch (const std::runtime_error&) {
        // Any runtime_error from the reads or the save ends in this one generic error message.
        prompter_.showMessage(MessageIcon::Error, "Factura recurenta nu a putut fi salvata !",
                              kCaption);
        return false;
    }
    // The list is reloaded only after a successful save.
    Populeaza_Lista();
    return true;
}

std::optional<std::pair<int, int>> FacturiRecurenteModel::checkedSchedule() {
    // Checks day 1 to 31, interval 1 to 12 months, and an end on or after the start; only the
    // first failing check is reported.
    const std::optional<int> day = wholeNumber(fields_.ZiuaLunii, 1, 31);
    if (!day) {
        refuse("Ziua lunii este un numar de la 1 la 31 !");
        return std::nullopt;
    }
    const std::optional<int> interval = wholeNumber(fields_.IntervalLuni, 1, 12);
    if (!interval) {
        refuse("Intervalul este un numar de luni, de la 1 la 12 !");
        return std::nullopt;
    }
    if (fields_.DataSfarsit && sys_days{*fields_.DataSfarsit} < sys_days{fields_.DataInceput}) {
        refuse("Data de sfarsit este inaintea datei de inceput !");
        return std::nullopt;
    }
    return std::pair{*day, *interval};
}

std::optional<std::string> FacturiRecurenteModel::checkedSeries(const std::string& sourceSeries) {
    // An empty issuing series means the source invoice's own series, which must still be among the
    // series Deschide loaded.
    const std::string series = fields_.SerieEmitere.empty() ? sourceSeries : fields_.SerieEmitere;
    if (std::find(invoiceSeries_.begin(), invoiceSeries_.end(), series) == invoiceSeries_.end()) {
        refuse("Seria de facturi \"" + series + "\" nu exista !");
        return std::nullopt;
    }
    return series;
}

bool FacturiRecurenteModel::save(RecurringInvoiceRow row) {
    RecurringStore store(db_);
    // Without replacing_, a new row is added as it is.
    if (!replacing_) {
        store.add(row);
        return true;
    }
    // Read again under the write lock: a run elsewhere may have issued since the list was read.
    Transaction transaction(db_, Transaction::Mode::Immediate);
    const auto current = store.byId(*replacing_);
    if (!current) return refuse("Factura recurenta aleasa nu mai exista !");
    // The row's ID and issued-until date come from the stored row, not from the form.
    row.ID = current->ID;
    row.EmisPanaLa = current->EmisPanaLa;
    const auto issued = StoredDate::parse(current->EmisPanaLa);
    const auto schedule = RecurringSchedule::of(row);
    // If the edited schedule's date covering the month of EmisPanaLa falls after it, EmisPanaLa
    // becomes that date. Otherwise, or when either date does not parse, it stays.
    if (issued && schedule) {
        if (const auto covered = schedule->coveringMonthOf(*issued);
            covered && sys_days{*covered} > sys_days{*issued}) {
            row.EmisPanaLa = LocalDate::iso(*covered);
        }
    }
    store.update(row);
    // The commit is reached only after the update; a refusal above returns before it.
    transaction.commit();
    return true;
}

bool FacturiRecurenteModel::alege(std::size_t row) {
    if (row >= lines_.size()) return false;
    std::optional<RecurringInvoiceRow> stored;
    std::optional<DocumentStore::Key> source;
    try {
        stored = RecurringStore(db_).byId(lines_[row].ID);
        if (stored) source = DocumentStore(db_).keyOf(stored->SursaDocumentID);
    } catch (const std::runtime_error&) {
        return false;
    }
    if (!stored) return false;
    const auto start = StoredDate::parse(stored->DataInceput);
    // SerieEmitere stays empty when the row issues in its source's series, and an unparsable start
    // falls back to today. A missing source document leaves the series and number empty.
    fields_ = Fields{.SerieFactura = source ? source->SerieDocument : std::string(),
                     .NumarFactura = source ? source->NumarDocument : std::string(),
                     .SerieEmitere = source && source->SerieDocument == stored->SerieDocument
                                         ? std::string()
                                         : stored->SerieDocument,
                     .ZiuaLunii = std::to_string(stored->ZiuaLunii),
                     .IntervalLuni = std::to_string(stored->IntervalLuni),
                     .DataInceput = start.value_or(LocalDate::today(clock_)),
                     .DataSfarsit = StoredDate::parse(stored->DataSfarsit),
                     .TrimiteEmail = stored->TrimiteEmail};
    // Modifica works on this ID, not on the list position.
    chosen_ = stored->ID;
    return true;
}

bool FacturiRecurenteModel::Modifica() {
    if (!chosen_) {
        return refuse("Alegeti din lista factura recurenta de modificat (Enter pe rand) !");
    }
    const auto schedule = checkedSchedule();
    if (!schedule) return false;
    try {
        const auto current = RecurringStore(db_).byId(*chosen_);
        // A row deleted meanwhile clears the choice and reloads the list before refusing.
        if (!current) {
            chosen_.reset();
            Populeaza_Lista();
            return refuse("Factura recurenta aleasa nu mai exista !");
        }
        const auto source = DocumentStore(db_).keyOf(current->SursaDocumentID);
        // Set before either path, so save updates the chosen row in place; each exit below resets
        // it.
        replacing_ = chosen_;
        // A different or vanished source invoice is copied afresh through Adauga, which reloads
        // the list itself on success.
        if (!source || source->SerieDocument != fields_.SerieFactura ||
            source->NumarDocument != fields_.NumarFactura) {
            const bool done = Adauga();
            replacing_.reset();
            return done;
        }
        // The same invoice: its copy stays as it was made, the schedule and series change.
        const auto series = checkedSeries(source->SerieDocument);
        RecurringInvoiceRow row = *current;
        bool saved = false;
        if (series) {
            std::optional<ClientRow> kept;
            // As in Adauga, the listed client's e-mail wins over the copied one.
            if (row.ClientID != 0) kept = ClientStore(db_).byId(row.ClientID);
            const std::string email = kept ? kept->ClientEmail : row.client.ClientEmail;
            if (fields_.TrimiteEmail && email.empty()) {
                refuse("Clientul " + row.client.ClientNume +
                       " nu are adresa de e-mail: factura nu poate fi trimisa la emitere !");
            } else {
                row.SerieDocument = *series;
                row.ZiuaLunii = schedule->first;
                row.IntervalLuni = schedule->second;
                row.DataInceput = LocalDate::iso(fields_.DataInceput);
                row.DataSfarsit =
                    fields_.DataSfarsit ? LocalDate::iso(*fields_.DataSfarsit) : std::string();
                row.TrimiteEmail = fields_.TrimiteEmail;
                saved = save(std::move(row));
            }
        }
        replacing_.reset();
        // A refused series or e-mail leaves saved false, with the refusal already shown.
        if (!saved) return false;
    } catch (const std::runtime_error&) {
        replacing_.reset();
        prompter_.showMessage(MessageIcon::Error, "Factura recurenta nu a putut fi salvata !",
                              kCaption);
        return false;
    }
    Populeaza_Lista();
    return true;
}

bool FacturiRecurenteModel::Sterge(std::size_t row) {
    if (row >= lines_.size()) return false;
    // Nothing is removed unless the user answers Yes.
    if (!prompter_.askYesNo(MessageIcon::Question,
                            "Stergeti factura recurenta pentru " + lines_[row].cells[1] +
                                " ?\n\nFacturile emise deja raman.",
                            "Stergere factura recurenta")) {
        return false;
    }
    try {
        RecurringStore(db_).remove(lines_[row].ID);
    } catch (const std::runtime_error&) {
        prompter_.showMessage(MessageIcon::Error, "Factura recurenta nu a putut fi stearsa !",
                              kCaption);
        return false;
    }
    Populeaza_Lista();
    return true;
}

}  // namespace quorint
