/*
 * Reads and writes recurring invoice templates through the `Database` wrapper. A template row
 * lives in `qxFacturaRecurenta`, its product lines in `qxFacturaRecurentaLinie`, and one row per
 * issued occurrence in `qxFacturaRecurentaEmisa`; the latter two are keyed by
 * `FacturaRecurentaID`. `add`, `update` and `remove` do their several statements under one
 * `Transaction` committed at the end. Reads select the shared `kColumns` list, map each row
 * through `rowOf`, then load the lines of each template. `markIssued` records an issued occurrence
 * and moves the template's `EmisPanaLa` forward, which `RecurringSchedule::nextOf` reads to find
 * the next date.
 */
#include "core/documents/recurring/RecurringStore.h"

#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/Transaction.h"

namespace quorint {

namespace {

// The position of each name here is the index `rowOf` reads it from, so adding or reordering a
// column means changing both.
constexpr const char* kColumns =
    "ID, SerieDocument, ClientID, ClientNume, ClientSediu, ClientJudet, ClientCodFiscal, "
    "ClientNrRegCom, ClientIban, ClientBanca, ClientTelefon, ClientEmail, Tara, PersoanaFizica, "
    "Moneda, Observatii, NrZileScadenta, ZiuaLunii, IntervalLuni, DataInceput, DataSfarsit, "
    "TrimiteEmail, EmisPanaLa, SursaDocumentID";

// Expects a statement already stepped onto a row selected with `kColumns`. The client fields go
// into the nested `ClientRow`, and integer flags become `bool` by comparing with 0.
RecurringInvoiceRow rowOf(const Statement& query) {
    RecurringInvoiceRow row;
    row.ID = query.integer(0);
    row.SerieDocument = query.text(1);
    row.ClientID = query.integer(2);
    row.client = ClientRow{.ClientNume = query.text(3),
                           .ClientSediu = query.text(4),
                           .ClientJudet = query.text(5),
                           .ClientCodFiscal = query.text(6),
                           .ClientNrRegCom = query.text(7),
                           .ClientIban = query.text(8),
                           .ClientBanca = query.text(9),
                           .ClientTelefon = query.text(10),
                           .ClientEmail = query.text(11),
                           .Tara = query.text(12),
                           .PersoanaFizica = query.integer(13) != 0};
    row.Moneda = query.text(14);
    row.Observatii = query.text(15);
    row.NrZileScadenta = static_cast<int>(query.integer(16));
    row.ZiuaLunii = static_cast<int>(query.integer(17));
    row.IntervalLuni = static_cast<int>(query.integer(18));
    row.DataInceput = query.text(19);
    row.DataSfarsit = query.text(20);
    row.TrimiteEmail = query.integer(21) != 0;
    row.EmisPanaLa = query.text(22);
    row.SursaDocumentID = query.integer(23);
    return row;
}

}  // namespace

RecurringStore::RecurringStore(Database& db) : db_(db) {}

std::int64_t RecurringStore::add(const RecurringInvoiceRow& row) {
    // The template and its lines are written under one `Transaction`, which is committed only
    // after both writes have run.
    Transaction transaction(db_);
    const ClientRow& c = row.client;
    // `ID` is not bound, so the database assigns it. Booleans and ints are widened to `int64` for
    // binding, as in `update`.
    db_.execute(
        "INSERT INTO qxFacturaRecurenta (SerieDocument, ClientID, ClientNume, ClientSediu, "
        "ClientJudet, ClientCodFiscal, ClientNrRegCom, ClientIban, ClientBanca, ClientTelefon, "
        "ClientEmail, Tara, PersoanaFizica, Moneda, Observatii, NrZileScadenta, ZiuaLunii, "
        "IntervalLuni, DataInceput, DataSfarsit, TrimiteEmail, EmisPanaLa, SursaDocumentID) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        row.SerieDocument, row.ClientID, c.ClientNume, c.ClientSediu, c.ClientJudet,
        c.ClientCodFiscal, c.ClientNrRegCom, c.ClientIban, c.ClientBanca, c.ClientTelefon,
        c.ClientEmail, c.Tara, static_cast<std::int64_t>(c.PersoanaFizica), row.Moneda,
        row.Observatii, static_cast<std::int64_t>(row.NrZileScadenta),
        static_cast<std::int64_t>(row.ZiuaLunii), static_cast<std::int64_t>(row.IntervalLuni),
        row.DataInceput, row.DataSfarsit, static_cast<std::int64_t>(row.TrimiteEmail),
        row.EmisPanaLa, row.SursaDocumentID);
    // Read right after the template insert, before `addLines` runs inserts of its own.
    const std::int64_t id = db_.lastInsertRowId();
    addLines(id, row.lines);
    transaction.commit();
    return id;
}

bool RecurringStore::update(const RecurringInvoiceRow& row) {
    Transaction transaction(db_);
    const ClientRow& c = row.client;
    db_.execute(
        "UPDATE qxFacturaRecurenta SET SerieDocument = ?, ClientID = ?, ClientNume = ?, "
        "ClientSediu = ?, ClientJudet = ?, ClientCodFiscal = ?, ClientNrRegCom = ?, "
        "ClientIban = ?, ClientBanca = ?, ClientTelefon = ?, ClientEmail = ?, Tara = ?, "
        "PersoanaFizica = ?, Moneda = ?, Observatii = ?, NrZileScadenta = ?, ZiuaLunii = ?, "
        "IntervalLuni = ?, DataInceput = ?, DataSfarsit = ?, TrimiteEmail = ?, EmisPanaLa = ?, "
        "SursaDocumentID = ? WHERE ID = ?",
        row.SerieDocument, row.ClientID, c.ClientNume, c.ClientSediu, c.ClientJudet,
        c.ClientCodFiscal, c.ClientNrRegCom, c.ClientIban, c.ClientBanca, c.ClientTelefon,
        c.ClientEmail, c.Tara, static_cast<std::int64_t>(c.PersoanaFizica), row.Moneda,
        row.Observatii, static_cast<std::int64_t>(row.NrZileScadenta),
        static_cast<std::int64_t>(row.ZiuaLunii), static_cast<std::int64_t>(row.IntervalLuni),
        row.DataInceput, row.DataSfarsit, static_cast<std::int64_t>(row.TrimiteEmail),
        row.EmisPanaLa, row.SursaDocumentID, row.ID);
    // When no template has `row.ID`, the method returns before touching any lines and without
    // committing.
    if (db_.changes() == 0) return false;
    // Lines are replaced wholesale: the old ones are deleted, then the row's current lines are
    // inserted in their order. Rows of issued occurrences are not touched.
    db_.execute("DELETE FROM qxFacturaRecurentaLinie WHERE FacturaRecurentaID = ?", row.ID);
    addLines(row.ID, row.lines);
    transaction.commit();
    return true;
}

void RecurringStore::addLines(std::int64_t id, const std::vector<RecurringLineRow>& lines) {
    // One prepared statement serves every line; `bindAll` binds each line's values before `run`.
    auto insert = db_.prepare(
        "INSERT INTO qxFacturaRecurentaLinie (FacturaRecurentaID, ProdusDenumire, ProdusUM, "
        "ProdusCantitate, ProdusPretUnitar, ProdusPretUnitarIncExcTVA, ProdusCotaTVA) "
        "VALUES (?, ?, ?, ?, ?, ?, ?)");
    for (const RecurringLineRow& line : lines) {
        insert
            .bindAll(id, line.ProdusDenumire, line.ProdusUM, line.ProdusCantitate,
                     line.ProdusPretUnitar,
                     static_cast<std::int64_t>(line.ProdusPretUnitarIncExcTVA), line.ProdusCotaTVA)
            .run();
    }
}

std::vector<RecurringLineRow> RecurringStore::linesOf(std::int64_t id) {
    auto query = db_.prepare(
        "SELECT ProdusDenumire, ProdusUM, ProdusCantitate, ProdusPretUnitar, "
        "ProdusPretUnitarIncExcTVA, ProdusCotaTVA FROM qxFacturaRecurentaLinie "
        "WHERE FacturaRecurentaID = ? ORDER BY ID");
    query.bindAll(id);
    std::vector<RecurringLineRow> lines;
    while (query.step()) {
        lines.push_back({.ProdusDenumire = query.text(0),
                         .ProdusUM = query.text(1),
                         .ProdusCantitate = query.text(2),
                         .ProdusPretUnitar = query.text(3),
                         .ProdusPretUnitarIncExcTVA = query.integer(4) != 0,
                         .ProdusCotaTVA = query.text(5)});
    }
    return lines;
}

std::vector<RecurringInvoiceRow> RecurringStore::all() {
    auto query =
        db_.prepare(std::string("SELECT ") + kColumns + " FROM qxFacturaRecurenta ORDER BY ID");
    std::vector<RecurringInvoiceRow> rows;
    while (query.step()) rows.push_back(rowOf(query));
    for (RecurringInvoiceRow& row : rows) row.lines = linesOf(row.ID);
    return rows;
}

std::optional<RecurringInvoiceRow> RecurringStore::byId(std::int64_t id) {
    auto query =
        db_.prepare(std::string("SELECT ") + kColumns + " FROM qxFacturaRecurenta WHERE ID = ?");
    query.bindAll(id);
    if (!query.step()) return std::nullopt;
    RecurringInvoiceRow row = rowOf(query);
    // Lines are loaded only once a template with this ID was found.
    row.lines = linesOf(id);
    return row;
}

bool RecurringStore::remove(std::int64_t id) {
    Transaction transaction(db_);
    db_.execute("DELETE FROM qxFacturaRecurenta WHERE ID = ?", id);
    // The count is captured before the next deletes, which would replace it. Lines and issued rows
    // are deleted even when no template matched.
    const bool removed = db_.changes() > 0;
    db_.execute("DELETE FROM qxFacturaRecurentaLinie WHERE FacturaRecurentaID = ?", id);
    db_.execute("DELETE FROM qxFacturaRecurentaEmisa WHERE FacturaRecurentaID = ?", id);
    transaction.commit();
    return removed;
}

void RecurringStore::markIssued(std::int64_t id, const std::string& date, std::int64_t documentId) {
    // Per the header, this insert throws when the occurrence is already recorded, so the
    // `EmisPanaLa` update below does not run.
    db_.execute(
        "INSERT INTO qxFacturaRecurentaEmisa (FacturaRecurentaID, DataScadenta, DocumentID) "
        "VALUES (?, ?, ?)",
        id, date, documentId);
    // `EmisPanaLa` only moves forward. Dates are `YYYY-MM-DD` text, so text comparison orders them
    // by date; for example, a stored 2024-05-01 and a `date` of 2024-03-01 leave it unchanged.
    db_.execute("UPDATE qxFacturaRecurenta SET EmisPanaLa = ? WHERE ID = ? AND EmisPanaLa < ?",
                date, id, date);
}

std::vector<RecurringStore::Issued> RecurringStore::issued(std::int64_t id) {
    auto query = db_.prepare(
        "SELECT DataScadenta, DocumentID FROM qxFacturaRecurentaEmisa "
        "WHERE FacturaRecurentaID = ? ORDER BY DataScadenta");
    query.bindAll(id);
    std::vector<Issued> result;
    while (query.step()) result.push_back({query.text(0), query.integer(1)});
    return result;
}

}  // namespace quorint
