#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/documents/DocumentLineRow.h"
#include "core/documents/DocumentRow.h"
#include "core/documents/StoredDocument.h"
#include "core/foundation/storage/Statement.h"
#include "core/text/Amount.h"

namespace quorint {

class Database;

// The SQL of issued documents, tblDocumente, and their lines, tblProduse. Statements are
// prepared once per store, so adding many rows inside one transaction stays fast.
class DocumentStore {
  public:
    // The observations of the issued documents, offered for the next document.
    struct OfferedObservations {
        // Every observation that is not empty, each exact text once (letter case counts), in
        // the order of its first document.
        std::vector<std::string> texts{};
        // The observation of the newest document that has one; empty when none has.
        std::string newest{};
    };

    explicit DocumentStore(Database& db);

    // Appends the document and returns its generated ID.
    std::int64_t addDocument(const DocumentRow& row);
    // Writes every column of a stored document again except Anulat, which belongs to the
    // cancellation.
    void rewriteDocument(std::int64_t id, const DocumentRow& row);

    // What ties lines to their document: a document's lines carry its type, series and number
    // exactly as the document row holds them.
    struct Key {
        std::string TipDocument;
        std::string SerieDocument;
        std::string NumarDocument;
    };
    // Empty when no document has that ID.
    std::optional<Key> keyOf(std::int64_t id);
    void deleteLines(const Key& key);
    // Appends one line; the caller writes a document and its lines in one transaction.
    void addLine(const DocumentLineRow& row);

    // The document stored under exactly that key (the first, should the file hold two) and its
    // lines in the order they were added; empty when none is stored under it.
    std::optional<StoredDocument> document(const Key& key);
    // The document with that ID and the lines stored under its own key; empty when no document
    // has that ID.
    std::optional<StoredDocument> document(std::int64_t id);

    // The IDs of the documents of that type (every document when `type` is empty), in table
    // order.
    std::vector<std::int64_t> documentIds(std::string_view type = {});

    // The IDs of the documents of exactly `type` written for `client` (ASCII letter case
    // ignored, served by the client index) in `currency`, with an ID below `beforeId`, newest
    // first.
    std::vector<std::int64_t> documentsBefore(std::string_view type, std::string_view client,
                                              std::string_view currency, std::int64_t beforeId);

    // The client columns (ClientNume to ClientEmail) of a document.
    struct ClientCopy {
        std::string ClientNume;
        std::string ClientSediu;
        std::string ClientJudet;
        std::string ClientCodFiscal;
        std::string ClientNrRegCom;
        std::string ClientIban;
        std::string ClientBanca;
        std::string ClientTelefon;
        std::string ClientEmail;
    };
    // The client columns of every document whose ClientNume is `name` without regard to ASCII
    // letter case, oldest first. Served by the client index (SchemaUpgrade version 4), so the
    // documents of other clients are not read.
    std::vector<ClientCopy> clientColumnsOf(std::string_view name);

    // The document numbers of a series are read by their numeric value: the value of the
    // leading digits, 0 for a number that does not begin with a digit (SchemaUpgrade::
    // kNumarDocumentValue). A series holds the documents whose type begins with the series
    // type; type and series compare without regard to case, so "Factura storno" and "Factura
    // avans" count in the sequence of "Factura", and series "a" is series "A".
    struct HighestNumber {
        std::string NumarDocument;
        std::int64_t value = 0;
    };
    // The document holding the greatest number; empty while the series has no document.
    std::optional<HighestNumber> highestNumber(std::string_view seriesType,
                                               std::string_view series);
    // Whether a document of the series, other than the one with ID `exceptId`, holds a number
    // of that value.
    bool holdsNumber(std::string_view seriesType, std::string_view series, std::int64_t value,
                     std::int64_t exceptId = 0);

    // One pass over the documents.
    OfferedObservations offeredObservations();

    // What the rest-to-pay recomputation reads of an invoice of type exactly "Factura".
    struct InvoiceRest {
        std::int64_t ID = 0;
        std::string SerieDocument;
        std::string NumarDocument;
        ColumnAmount TotalValoareValuta_Ron;
        ColumnAmount RestDePlata;
    };
    // Calls `visit` for every such invoice, cancelled ones included, in table order.
    void forEachInvoiceRest(const std::function<void(const InvoiceRest&)>& visit);
    void setRestDePlata(std::int64_t id, const std::string& rest);
    // The invoice of type exactly "Factura" with that ID; empty for another type or ID.
    std::optional<InvoiceRest> invoiceRest(std::int64_t id);
    // RestDePlata of the document with that ID, whatever its type; empty when none has it.
    std::optional<Amount> restDePlataOf(std::int64_t id);
    // Every ClientNume that is not empty, each exact text once.
    std::vector<std::string> clientNames();
    // Whether a document names the client, letter case ignored (the client index answers).
    bool hasClient(const std::string& name);
    // Every pair of ClientNume and ClientCodFiscal the documents hold with a name that is not
    // empty, each exact pair once.
    struct ClientCode {
        std::string ClientNume;
        std::string ClientCodFiscal;
    };
    std::vector<ClientCode> clientCodes();
    // The client's country (ISO 3166-1) and whether the client is a person, as the document
    // was written for it; kept beside the document, in qxDocumentClient. A document without
    // a row was written for a business in Romania.
    struct ClientOrigin {
        std::string Tara{"RO"};
        bool PersoanaFizica = false;
    };
    ClientOrigin clientOrigin(std::int64_t id);
    void setClientOrigin(std::int64_t id, const ClientOrigin& origin);

    // Sets (true) or clears the cancellation flag, Anulat.
    void setCancelled(std::int64_t id, bool cancelled);

    // The grand totals in the documents' own currency (TotalValoareValuta_Ron) of the
    // documents in `currency` that are not cancelled, summed exactly per stored issue date, in
    // the order of the date texts. Summed here rather than by an SQL aggregate, which groups
    // by sorting every row and measured three times slower. A document that never set its
    // cancelled flag counts as not cancelled, as every list shows it.
    struct DayTotal {
        std::string DataDocument;
        Amount total;
    };
    std::vector<DayTotal> totalsPerDay(std::string_view currency);

  private:
    // The document of the first row of `query` (ID and the mapped columns) and its lines.
    std::optional<StoredDocument> storedOf(Statement& query);
    // `days` in the order of their texts, each text once.
    static std::vector<DayTotal> mergedDays(std::vector<DayTotal> days);
    // The stored types beginning with the series type, one of each spelling that differs
    // other than by case. There are few, so the numbering queries run once per type, each on
    // an index descent.
    std::vector<std::string> typesOfSeriesType(std::string_view seriesType);

    Database& db_;
    std::optional<Statement> insertDocument_;
    std::optional<Statement> insertLine_;
    std::optional<Statement> deleteLines_;
    std::optional<Statement> updateRest_;
};

}  // namespace quorint
