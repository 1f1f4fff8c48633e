#include "core/foundation/storage/SchemaUpgrade.h"

#include <array>
#include <string>
#include <string_view>

#include "core/foundation/storage/BuiltInUnitCodes.h"
#include "core/foundation/storage/BuiltInVatRates.h"
#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/RestWatch.h"
#include "core/foundation/storage/ServerSchema.h"
#include "core/foundation/storage/Transaction.h"

namespace quorint {

namespace {

// Documents and their lines are found by type and series (numbering, lists) and by the full
// document key; allocation rows by their invoice and their collection. The documents' index
// also carries the amounts, so the recomputation of the rests reads it instead of the wide
// document rows. IF NOT EXISTS: files of the first builds have them without a version.
constexpr std::array<std::string_view, 4> kSpeedIndexes{
    "CREATE INDEX IF NOT EXISTS "
    "idx_tblDocumente_TipDocument_SerieDocument_NumarDocument_TotalValoareValuta_Ron_RestDePlata "
    "ON tblDocumente (TipDocument, SerieDocument, NumarDocument, TotalValoareValuta_Ron, "
    "RestDePlata)",
    "CREATE INDEX IF NOT EXISTS idx_tblProduse_TipDocument_SerieDocument_NumarDocument "
    "ON tblProduse (TipDocument, SerieDocument, NumarDocument)",
    "CREATE INDEX IF NOT EXISTS idx_tblIncasaridefalcate_IDFactura "
    "ON tblIncasaridefalcate (IDFactura)",
    "CREATE INDEX IF NOT EXISTS idx_tblIncasaridefalcate_IDIncasare "
    "ON tblIncasaridefalcate (IDIncasare)",
};

void createSpeedIndexes(Database& db) {
    for (const std::string_view index : kSpeedIndexes) db.prepare(index).run();
}

// The next number of a series is the greatest number among the documents whose type begins
// with the series type, series compared without regard to case: one descent of this index per
// stored type instead of a scan of the series.
void createNumberingIndex(Database& db) {
    db.executeScript(
        std::string("CREATE INDEX IF NOT EXISTS "
                    "idx_tblDocumente_TipDocument_SerieDocument_NumarDocument_value "
                    "ON tblDocumente (TipDocument COLLATE NOCASE, SerieDocument COLLATE NOCASE, ") +
        SchemaUpgrade::kNumarDocumentValue + ")");
}

// The standard and reduced rates of 1 August 2025 join a company's built-in rates. A rate the
// file holds already under the same name and value, built in or the user's own, is left as
// it is; nothing else of the table is touched.
void addCurrentVatRates(Database& db) {
    constexpr std::array<BuiltInVatRate, 2> kSinceAugust2025{{{"Normala", 21}, {"Redusa", 11}}};
    for (const BuiltInVatRate& builtIn : kSinceAugust2025) {
        auto held = db.prepare(
            "SELECT 1 FROM tblCoteTVA WHERE ValoareCotaTVA = ? AND DenumireCotaTVA = ? "
            "COLLATE NOCASE LIMIT 1");
        held.bindAll(builtIn.ValoareCotaTVA, builtIn.DenumireCotaTVA);
        if (held.step()) continue;
        db.execute(
            "INSERT INTO tblCoteTVA (DenumireCotaTVA, ValoareCotaTVA, CotaTVADefault) "
            "VALUES (?, ?, ?)",
            builtIn.DenumireCotaTVA, builtIn.ValoareCotaTVA, kBuiltInVatRateMark);
    }
}

// The snapshot of a client copied into a collection takes the client columns of that client's
// documents, the name compared without regard to case.
void createClientIndex(Database& db) {
    db.executeScript(
        "CREATE INDEX IF NOT EXISTS idx_tblDocumente_ClientNume "
        "ON tblDocumente (ClientNume COLLATE NOCASE)");
}

// Electronic invoices state units as UN/ECE codes, kept per company so that the user can add
// the units of the trade (qxCoduriUM, seeded with the common ones), and each document's last
// export (qxExportEfactura), found by the document's key.
void createElectronicInvoiceTables(Database& db) {
    // Unique indexes of their own rather than UNIQUE constraints, so that these, like every
    // index of the file, can be dropped and made again.
    db.executeScript(
        "CREATE TABLE IF NOT EXISTS qxCoduriUM (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
        "UM TEXT NOT NULL, CodUNECE TEXT NOT NULL);"
        "CREATE UNIQUE INDEX IF NOT EXISTS idx_qxCoduriUM_UM ON qxCoduriUM (UM);"
        "CREATE TABLE IF NOT EXISTS qxExportEfactura (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
        "TipDocument TEXT NOT NULL, SerieDocument TEXT NOT NULL, NumarDocument TEXT NOT NULL, "
        "DataExport TEXT NOT NULL, Fisier TEXT NOT NULL);"
        "CREATE UNIQUE INDEX IF NOT EXISTS "
        "idx_qxExportEfactura_TipDocument_SerieDocument_NumarDocument "
        "ON qxExportEfactura (TipDocument, SerieDocument, NumarDocument)");
    for (const BuiltInUnitCode& unit : kBuiltInUnitCodes) {
        db.execute("INSERT OR IGNORE INTO qxCoduriUM (UM, CodUNECE) VALUES (?, ?)", unit.UM,
                   unit.CodUNECE);
    }
}

// The lists filter documents by type, currency, cancellation, dates, rest to pay and a search
// of client names and series, and sum their amounts: an index that leads with the type and
// carries every column a list shows lets a list count, filter and sum its rows without reading
// the wide document rows. Collections likewise, by kind.
void createListIndexes(Database& db) {
    db.executeScript(
        "CREATE INDEX IF NOT EXISTS idx_tblDocumente_lists ON tblDocumente ("
        "TipDocument COLLATE NOCASE, Moneda, Anulat, RestDePlata, DataDocument, "
        "ScadentaDocument, ClientNume, SerieDocument, NumarDocument, ClientID, "
        "ProdusTotalValoare, TotalValoareValuta_Ron, ProdusTotalGENERAL, CursValutar);"
        "CREATE INDEX IF NOT EXISTS idx_tblIncasari_lists ON tblIncasari ("
        "TipIncasare, Moneda, Anulat, DataIncasare, ClientNume, SerieChitanta, NumarDocument, "
        "ValoareIncasare, TotalValoare_Ron, Date_Factura)");
}

// A receipt number is looked up by series and number when it is taken, so a number already
// stored is never handed out again.
void createReceiptNumberIndex(Database& db) {
    db.executeScript(
        "CREATE INDEX IF NOT EXISTS idx_tblIncasari_SerieChitanta_NumarDocument "
        "ON tblIncasari (SerieChitanta, NumarDocument)");
}

// The dashboard's chart sums the documents of one currency that are not cancelled per issue
// day: an index in that order, carrying the amount, gives them already grouped by day without
// reading the wide document rows.
void createChartIndex(Database& db) {
    db.executeScript(
        "CREATE INDEX IF NOT EXISTS idx_tblDocumente_Moneda_DataDocument_Anulat_Total "
        "ON tblDocumente (Moneda, DataDocument, Anulat, TotalValoareValuta_Ron)");
}

// Amounts and quantities are written with the company's value and quantity patterns; a company
// made before this version never had them set unless the user chose them, and wrote its
// amounts without a pattern. An empty pattern becomes "0.00", the pattern a new company starts
// with; one the user chose stays.
void fillEmptyNumberPatterns(Database& db) {
    constexpr const char* kTwoDecimals = "0.00";
    db.execute(
        "UPDATE tblSetari SET FormatareZecimale_Valori = ? "
        "WHERE FormatareZecimale_Valori IS NULL OR trim(FormatareZecimale_Valori) = ''",
        kTwoDecimals);
    db.execute(
        "UPDATE tblSetari SET FormatareZecimale_Cantitate = ? "
        "WHERE FormatareZecimale_Cantitate IS NULL OR trim(FormatareZecimale_Cantitate) = ''",
        kTwoDecimals);
}

// What an electronic invoice needs beyond the document's columns, each row keyed by the ID of
// its document or client: the invoice a reversal undoes, recorded when the reversal is made
// (qxStornoFactura), and the client's country and whether the client is a person, kept with the
// client (qxClientTara) and copied onto each document written for it (qxDocumentClient). A
// client or document without a row is a company in Romania.
void createPartyTables(Database& db) {
    db.executeScript(
        "CREATE TABLE IF NOT EXISTS qxStornoFactura (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
        "DocumentID INTEGER NOT NULL, FacturaID INTEGER NOT NULL);"
        "CREATE UNIQUE INDEX IF NOT EXISTS idx_qxStornoFactura_DocumentID "
        "ON qxStornoFactura (DocumentID);"
        "CREATE TABLE IF NOT EXISTS qxClientTara (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
        "ClientID INTEGER NOT NULL, Tara TEXT NOT NULL, PersoanaFizica INTEGER NOT NULL);"
        "CREATE UNIQUE INDEX IF NOT EXISTS idx_qxClientTara_ClientID ON qxClientTara (ClientID);"
        "CREATE TABLE IF NOT EXISTS qxDocumentClient (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
        "DocumentID INTEGER NOT NULL, Tara TEXT NOT NULL, PersoanaFizica INTEGER NOT NULL);"
        "CREATE UNIQUE INDEX IF NOT EXISTS idx_qxDocumentClient_DocumentID "
        "ON qxDocumentClient (DocumentID)");
}

// The e-Factura online system (SPV): the application the user registered with the authority and
// its tokens (qxSpvCont, one row), each invoice's upload, state and the kept answer
// (qxSpvFactura, by the document's ID), and the invoices suppliers sent (qxSpvPrimite, by the
// message's ID). The archives are the legal originals and stay in the file.
void createSpvTables(Database& db) {
    db.executeScript(
        "CREATE TABLE IF NOT EXISTS qxSpvCont (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
        "ClientId TEXT NOT NULL DEFAULT '', ClientSecret TEXT NOT NULL DEFAULT '', "
        "RedirectUri TEXT NOT NULL DEFAULT '', AccessToken TEXT NOT NULL DEFAULT '', "
        "RefreshToken TEXT NOT NULL DEFAULT '', ExpiraLa INTEGER NOT NULL DEFAULT 0);"
        "CREATE TABLE IF NOT EXISTS qxSpvFactura (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
        "DocumentID INTEGER NOT NULL, Stare TEXT NOT NULL, IndexIncarcare TEXT NOT NULL "
        "DEFAULT '', DataIncarcare TEXT NOT NULL DEFAULT '', DataStare TEXT NOT NULL DEFAULT '', "
        "IdDescarcare TEXT NOT NULL DEFAULT '', Mesaje TEXT NOT NULL DEFAULT '', Arhiva BLOB);"
        "CREATE UNIQUE INDEX IF NOT EXISTS idx_qxSpvFactura_DocumentID "
        "ON qxSpvFactura (DocumentID);"
        "CREATE TABLE IF NOT EXISTS qxSpvPrimite (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
        "IdMesaj TEXT NOT NULL, DataCreare TEXT NOT NULL, CifEmitent TEXT NOT NULL, "
        "Detalii TEXT NOT NULL, Arhiva BLOB);"
        "CREATE UNIQUE INDEX IF NOT EXISTS idx_qxSpvPrimite_IdMesaj ON qxSpvPrimite (IdMesaj)");
}

// The password the e-mailed backup archive is locked with, scrambled as the mail passwords are
// (qxBackupArhiva, at most one row); the copy that leaves the machine is emptied of it.
void createBackupArchiveTable(Database& db) {
    db.executeScript(
        "CREATE TABLE IF NOT EXISTS qxBackupArhiva (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
        "ParolaArhiva TEXT NOT NULL)");
}

// Invoices issued again and again from a template (qxFacturaRecurenta): the series, the client
// as the source invoice named it, the currency, observations and due days, the day of the month
// and the interval in months, the first and last day, whether each invoice is mailed, and the
// date of the last occurrence issued ("issued up to"), advanced in the transaction that
// registers its invoice. The template's lines (qxFacturaRecurentaLinie) and each occurrence
// issued with its document (qxFacturaRecurentaEmisa, one row per template and date: an
// occurrence is never issued twice).
void createRecurringInvoiceTables(Database& db) {
    db.executeScript(
        "CREATE TABLE IF NOT EXISTS qxFacturaRecurenta (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
        "SerieDocument TEXT NOT NULL, ClientID INTEGER NOT NULL DEFAULT 0, "
        "ClientNume TEXT NOT NULL, ClientSediu TEXT NOT NULL DEFAULT '', "
        "ClientJudet TEXT NOT NULL DEFAULT '', ClientCodFiscal TEXT NOT NULL DEFAULT '', "
        "ClientNrRegCom TEXT NOT NULL DEFAULT '', ClientIban TEXT NOT NULL DEFAULT '', "
        "ClientBanca TEXT NOT NULL DEFAULT '', ClientTelefon TEXT NOT NULL DEFAULT '', "
        "ClientEmail TEXT NOT NULL DEFAULT '', Tara TEXT NOT NULL DEFAULT 'RO', "
        "PersoanaFizica INTEGER NOT NULL DEFAULT 0, Moneda TEXT NOT NULL DEFAULT 'RON', "
        "Observatii TEXT NOT NULL DEFAULT '', NrZileScadenta INTEGER NOT NULL DEFAULT 0, "
        "ZiuaLunii INTEGER NOT NULL, IntervalLuni INTEGER NOT NULL DEFAULT 1, "
        "DataInceput TEXT NOT NULL, DataSfarsit TEXT NOT NULL DEFAULT '', "
        "TrimiteEmail INTEGER NOT NULL DEFAULT 0, EmisPanaLa TEXT NOT NULL DEFAULT '', "
        "SursaDocumentID INTEGER NOT NULL DEFAULT 0);"
        "CREATE TABLE IF NOT EXISTS qxFacturaRecurentaLinie (ID INTEGER PRIMARY KEY "
        "AUTOINCREMENT, FacturaRecurentaID INTEGER NOT NULL, ProdusDenumire TEXT NOT NULL, "
        "ProdusUM TEXT NOT NULL DEFAULT '', ProdusCantitate TEXT NOT NULL, "
        "ProdusPretUnitar TEXT NOT NULL, ProdusPretUnitarIncExcTVA INTEGER NOT NULL DEFAULT 0, "
        "ProdusCotaTVA TEXT NOT NULL DEFAULT '');"
        "CREATE INDEX IF NOT EXISTS idx_qxFacturaRecurentaLinie_FacturaRecurentaID "
        "ON qxFacturaRecurentaLinie (FacturaRecurentaID);"
        "CREATE TABLE IF NOT EXISTS qxFacturaRecurentaEmisa (ID INTEGER PRIMARY KEY "
        "AUTOINCREMENT, FacturaRecurentaID INTEGER NOT NULL, DataScadenta TEXT NOT NULL, "
        "DocumentID INTEGER NOT NULL);"
        "CREATE UNIQUE INDEX IF NOT EXISTS idx_qxFacturaRecurentaEmisa_FacturaRecurentaID_"
        "DataScadenta ON qxFacturaRecurentaEmisa (FacturaRecurentaID, DataScadenta)");
}

// The day each client was last sent a payment reminder (qxMementoPlata), one row per client,
// found by the client's name as the lists compare names (SearchFold): the ageing list shows it
// beside what the client owes.
void createReminderTable(Database& db) {
    db.executeScript(
        "CREATE TABLE IF NOT EXISTS qxMementoPlata (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
        "CheieClient TEXT NOT NULL, ClientNume TEXT NOT NULL, DataMemento TEXT NOT NULL, "
        "Email TEXT NOT NULL DEFAULT '');"
        "CREATE UNIQUE INDEX IF NOT EXISTS idx_qxMementoPlata_CheieClient "
        "ON qxMementoPlata (CheieClient)");
}

// How many times this program wrote each document, who last wrote it and when
// (qxVersiuneDocument, one row per document ID): a modification is saved only over the version
// its editor loaded. A document without a row is at version 0.
void createDocumentVersionTable(Database& db) {
    db.executeScript(
        "CREATE TABLE IF NOT EXISTS qxVersiuneDocument (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
        "DocumentID INTEGER NOT NULL, Versiune INTEGER NOT NULL, ModificatDe TEXT NOT NULL, "
        "ModificatLa TEXT NOT NULL);"
        "CREATE UNIQUE INDEX IF NOT EXISTS idx_qxVersiuneDocument_DocumentID "
        "ON qxVersiuneDocument (DocumentID)");
}

// A server's database laid out before the server read a document's number as the file does
// (qxInteger): its numbering index stands on the server's own cast, which the numbering no
// longer names and which refuses a number such as "12/A". And the lists' search gains its
// indexes. Nothing on a file.
void indexServerAgain(Database& db) {
    if (db.engine() != Database::Engine::Server) return;
    db.executeScript(
        "DROP INDEX IF EXISTS idx_tblDocumente_TipDocument_SerieDocument_NumarDocument_value");
    createNumberingIndex(db);
    ServerSchema::indexSearches(db);
}

// What each version adds, in order; a file at version v gets every step above v. Steps run
// on files whose tables were made elsewhere, so they create what may already exist with IF
// NOT EXISTS and check before adding a column. The engine may be SQLite 3.15: no UPSERT, no
// RENAME COLUMN, no window functions.
struct Step {
    int version;
    void (*apply)(Database&);
};

constexpr std::array<Step, 17> kSteps{{
    {1, createSpeedIndexes},
    {2, createNumberingIndex},
    {3, addCurrentVatRates},
    {4, createClientIndex},
    {5, createListIndexes},
    {6, createReceiptNumberIndex},
    {7, createElectronicInvoiceTables},
    {8, createChartIndex},
    {9, fillEmptyNumberPatterns},
    {10, createPartyTables},
    {11, createSpvTables},
    {12, createBackupArchiveTable},
    {13, createRecurringInvoiceTables},
    {14, RestWatch::install},
    {15, createReminderTable},
    {16, createDocumentVersionTable},
    {17, indexServerAgain},
}};

constexpr bool stepsAscendToCurrent() {
    int previous = 0;
    for (const Step& step : kSteps) {
        if (step.version <= previous) return false;
        previous = step.version;
    }
    return previous == SchemaUpgrade::kCurrentVersion;
}
static_assert(stepsAscendToCurrent(), "one step per version, the last one current");

SchemaUpgrade::Outcome outcomeOf(int version) {
    return version == SchemaUpgrade::kCurrentVersion ? SchemaUpgrade::Outcome::Current
                                                     : SchemaUpgrade::Outcome::Newer;
}

}  // namespace

SchemaUpgrade::Outcome SchemaUpgrade::bringUpToDate(Database& db) {
    if (const int stamped = version(db); stamped >= kCurrentVersion) return outcomeOf(stamped);
    // Immediate, and the version read again under the lock: two installations starting on
    // one shared file must not both run the steps.
    Transaction transaction(db, Transaction::Mode::Immediate);
    const int found = version(db);
    if (found >= kCurrentVersion) return outcomeOf(found);
    if (db.engine() == Database::Engine::Server) ServerSchema::install(db);
    for (const Step& step : kSteps) {
        if (step.version > found) step.apply(db);
    }
    if (db.engine() == Database::Engine::Server) {
        ServerSchema::sendWriteNotices(db);
        ServerSchema::alignIdentities(db);
    }
    db.setSchemaVersion(kCurrentVersion);
    transaction.commit();
    return Outcome::Upgraded;
}

int SchemaUpgrade::version(Database& db) { return db.schemaVersion(); }

}  // namespace quorint
