/*
 * Stores clients in tblDateClienti and keeps each client's country and person flag in
 * qxClientTara. A qxClientTara row exists only when the client is not a Romanian business. Reads
 * pick up both through the subselects of kColumns, which default a missing qxClientTara row to
 * 'RO' and 0, and rowOf maps the result into a ClientRow. add, update, byId and search prepare
 * their statements on first use and keep them in members. add and update follow their write with
 * writeOrigin.
 */
#include "core/nomenclators/ClientStore.h"

#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/LikePattern.h"
#include "core/reports/SearchText.h"
#include "core/text/CountryCodes.h"
#include "core/text/SearchFold.h"

namespace quorint {

ClientStore::ClientStore(Database& db) : db_(db) {}

std::int64_t ClientStore::add(const ClientRow& row) {
    // The statement is prepared once, on the first add, and reused for every later add.
    if (!insert_) {
        insert_.emplace(db_.prepare(
            "INSERT INTO tblDateClienti (ClientNume, ClientSediu, ClientJudet, ClientCodFiscal, "
            "ClientNrRegCom, ClientIban, ClientBanca, ClientTelefon, ClientEmail, "
            "ClientObservatii, ClientAfisazaObservatii) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    }
    insert_
        ->bindAll(row.ClientNume, row.ClientSediu, row.ClientJudet, row.ClientCodFiscal,
                  row.ClientNrRegCom, row.ClientIban, row.ClientBanca, row.ClientTelefon,
                  row.ClientEmail, row.ClientObservatii, row.ClientAfisazaObservatii)
        .run();
    // The new ID is read right after the insert, before writeOrigin runs its own statements.
    const std::int64_t id = db_.lastInsertRowId();
    writeOrigin(id, row);
    return id;
}

void ClientStore::writeOrigin(std::int64_t id, const ClientRow& row) {
    const std::string read = CountryCodes::read(row.Tara);
    // A code that CountryCodes::read turns into empty text is stored as Romania.
    const std::string country = read.empty() ? std::string(CountryCodes::kRomania) : read;
    // A Romanian business needs no row, because kColumns reads a missing row back as 'RO' and 0;
    // any earlier row is deleted.
    if (country == CountryCodes::kRomania && !row.PersoanaFizica) {
        db_.execute("DELETE FROM qxClientTara WHERE ClientID = ?", id);
    } else {
        // INSERT OR REPLACE lets the same call serve a new client and a changed one.
        // PersoanaFizica is stored as 0 or 1.
        db_.execute(
            "INSERT OR REPLACE INTO qxClientTara (ClientID, Tara, PersoanaFizica) VALUES (?, ?, ?)",
            id, country, static_cast<std::int64_t>(row.PersoanaFizica));
    }
}

bool ClientStore::update(std::int64_t id, const ClientRow& row) {
    if (!update_) {
        update_.emplace(db_.prepare(
            "UPDATE tblDateClienti SET ClientNume = ?, ClientSediu = ?, ClientJudet = ?, "
            "ClientCodFiscal = ?, ClientNrRegCom = ?, ClientIban = ?, ClientBanca = ?, "
            "ClientTelefon = ?, ClientEmail = ?, ClientObservatii = ?, "
            "ClientAfisazaObservatii = ? WHERE ID = ?"));
    }
    update_
        ->bindAll(row.ClientNume, row.ClientSediu, row.ClientJudet, row.ClientCodFiscal,
                  row.ClientNrRegCom, row.ClientIban, row.ClientBanca, row.ClientTelefon,
                  row.ClientEmail, row.ClientObservatii, row.ClientAfisazaObservatii, id)
        .run();
    // When no row has that ID the result is false, and qxClientTara is left untouched.
    if (db_.changes() == 0) return false;
    writeOrigin(id, row);
    return true;
}

namespace {

// Thirteen result columns in the order rowOf reads them. The two subselects stand in for a join,
// so a client without a qxClientTara row still appears.
constexpr const char* kColumns =
    "ClientNume, ClientSediu, ClientJudet, ClientCodFiscal, ClientNrRegCom, ClientIban, "
    "ClientBanca, ClientTelefon, ClientEmail, ClientObservatii, ClientAfisazaObservatii, "
    "IFNULL((SELECT Tara FROM qxClientTara WHERE ClientID = tblDateClienti.ID), 'RO'), "
    "IFNULL((SELECT PersoanaFizica FROM qxClientTara WHERE ClientID = tblDateClienti.ID), 0)";

// The columns of kColumns, starting at result column `first`.
ClientRow rowOf(const Statement& query, int first) {
    // first is 0 for byId and 1 for search, whose column 0 is the ID.
    return ClientRow{.ClientNume = query.text(first),
                     .ClientSediu = query.text(first + 1),
                     .ClientJudet = query.text(first + 2),
                     .ClientCodFiscal = query.text(first + 3),
                     .ClientNrRegCom = query.text(first + 4),
                     .ClientIban = query.text(first + 5),
                     .ClientBanca = query.text(first + 6),
                     .ClientTelefon = query.text(first + 7),
                     .ClientEmail = query.text(first + 8),
                     .ClientObservatii = query.text(first + 9),
                     .ClientAfisazaObservatii = query.yesNo(first + 10),
                     .Tara = query.text(first + 11),
                     .PersoanaFizica = query.integer(first + 12) != 0};
}

}  // namespace

std::optional<ClientRow> ClientStore::byId(std::int64_t id) {
    if (!byId_) {
        byId_.emplace(
            db_.prepare(std::string("SELECT ") + kColumns + " FROM tblDateClienti WHERE ID = ?"));
    }
    // The reset before binding clears any earlier step of the cached statement, and the reset
    // after reading leaves it idle between calls.
    byId_->reset();
    byId_->bind(1, id);
    if (!byId_->step()) return std::nullopt;
    ClientRow row = rowOf(*byId_, 0);
    byId_->reset();
    return row;
}

std::vector<ClientStore::Name> ClientStore::names() {
    // NULL names and empty names are both left out, because NULL <> '' is not true.
    auto query =
        db_.prepare("SELECT ID, ClientNume FROM tblDateClienti WHERE ClientNume <> '' ORDER BY ID");
    std::vector<Name> result;
    while (query.step()) result.push_back({query.integer(0), query.text(1)});
    return result;
}

std::vector<ClientStore::Listed> ClientStore::search(std::string_view text,
                                                     const std::string& orderBy) {
    // The orderBy text is part of the SQL, so a different orderBy prepares the statement again.
    // The fold function is installed before prepare because the query calls it by name.
    if (!search_ || searchOrder_ != orderBy) {
        search_.reset();
        SearchText::install(db_);
        const std::string fold = SearchText::kFold;
        search_.emplace(db_.prepare(std::string("SELECT ID, ") + kColumns +
                                    " FROM tblDateClienti WHERE (IFNULL(ClientNume, '') <> '' OR "
                                    "IFNULL(ClientCodFiscal, '') <> '') AND (instr(" +
                                    fold + "(ClientNume), ?1) > 0 OR instr(" + fold +
                                    "(ClientCodFiscal), ?1) > 0) " + orderBy));
        searchOrder_ = orderBy;
    }
    search_->reset();
    // The search text is folded the same way, and the single ?1 binding serves both instr tests. A
    // client matches when the folded text appears anywhere in its folded name or fiscal code.
    search_->bind(1, SearchFold::fold(text));
    std::vector<Listed> result;
    while (search_->step()) result.push_back({search_->integer(0), rowOf(*search_, 1)});
    search_->reset();
    return result;
}

std::string ClientStore::emailOfNewestNamedLike(std::string_view namePrefix) {
    auto query = db_.prepare(std::string("SELECT ClientEmail FROM tblDateClienti WHERE ClientNume "
                                         "LIKE ? ") +
                             LikePattern::kEscape + " ORDER BY ID DESC LIMIT 1");
    // startsWith builds a prefix pattern for LIKE. Of several matches the highest ID wins, and no
    // match gives empty text.
    query.bindAll(LikePattern::startsWith(namePrefix));
    return query.step() ? query.text(0) : std::string();
}

bool ClientStore::remove(std::int64_t id) {
    db_.execute("DELETE FROM tblDateClienti WHERE ID = ?", id);
    // changes() is read before the second DELETE, which would replace the count; the qxClientTara
    // row is deleted either way.
    const bool removed = db_.changes() > 0;
    db_.execute("DELETE FROM qxClientTara WHERE ClientID = ?", id);
    return removed;
}

}  // namespace quorint
