/*
 * Creates a company's database: every table in kTables, the first rows a new company starts with,
 * then SchemaUpgrade's steps and the RestWatch mark, all inside one immediate transaction in
 * layOut. Creaza_Baza_Date_Firma makes a new file for this and, when the layout throws, closes the
 * file and deletes it before passing the exception on. layOutOnServer does the same in an existing
 * database but first refuses one that already has the supplier table. Because both go through
 * layOut, a file company and a server company start with the same tables, rows and version.
 */
#include "core/foundation/storage/CompanySchema.h"

#include <sqlite3.h>

#include <array>
#include <exception>
#include <string_view>
#include <vector>

#include "core/foundation/storage/BuiltInVatRates.h"
#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/RestWatch.h"
#include "core/foundation/storage/SchemaUpgrade.h"
#include "core/foundation/storage/Transaction.h"
#include "core/foundation/storage/engines/DatabaseError.h"

namespace quorint {

namespace {

// Engine types of the column kinds: lengths are not enforced by the engine, yes/no holds -1, 0
// or NULL, dates are text "YYYY-MM-DD HH:MM:SS".
constexpr std::string_view kText = "TEXT";
// Memo, long, yes/no and date map to the same two engine types as text and integer. The kinds
// differ only in name here, so no column gets a different type from them.
constexpr std::string_view kMemo = "TEXT";
constexpr std::string_view kLong = "INTEGER";
constexpr std::string_view kInteger = "INTEGER";
constexpr std::string_view kYesNo = "INTEGER";
constexpr std::string_view kDate = "TEXT";

// The name and type are pasted into the CREATE TABLE text without quoting, so each name must be a
// plain SQL identifier.
struct Column {
    std::string_view name;
    std::string_view type;
};

// Only the columns after ID; createStatement adds the ID column itself.
struct Table {
    std::string_view name;
    std::vector<Column> columns;
};

// In creation order; every table also begins with ID.
const std::array<Table, 17> kTables{{
    {"tblMailAcount",
     {{"TipServer", kText},
      {"ServerSMTP", kText},
      {"Port", kText},
      {"NumeUtilizator", kText},
      {"Email", kText},
      {"Parola", kText},
      {"CheckAutentificare", kYesNo},
      {"NumeCont", kText},
      {"ParolaCont", kText},
      {"Activ", kYesNo}}},
    {"tblDateFurnizor",
     {{"FurnizorID", kLong},
      {"FurnizorNume", kText},
      {"FurnizorSediu", kText},
      {"FurnizorJudet", kText},
      {"FurnizorCodFiscal", kText},
      {"FurnizorNrRegCom", kText},
      {"FurnizorCapitalSoc", kText},
      {"FurnizorPlatitorTVA", kYesNo},
      {"FurnizorTelefon", kText},
      {"FurnizorEmail", kText},
      {"FurnizorWeb", kText},
      {"FurnizorPunctLucru", kText},
      {"FurnizorWatermark", kText},
      {"FurnizorTvaLaIncasare", kYesNo}}},
    {"tblConturiFurnizor",
     {{"FurnizorID", kLong},
      {"FurnizorContIbanActiv", kText},
      {"FurnizorIban", kText},
      {"FurnizorBanca", kText}}},
    {"tblSeriiDocumenteFurnizor",
     {{"FurnizorID", kLong},
      {"FurnizorTipDocument", kText},
      {"FurnizorSerieDocument", kText},
      {"FurnizorPrimulNrDocument", kLong},
      {"FurnizorNrCurentDocument", kLong},
      {"FurnizorSerieActiva", kText}}},
    {"tblDateClienti",
     {{"ClientID", kLong},
      {"ClientNume", kText},
      {"ClientSediu", kText},
      {"ClientJudet", kText},
      {"ClientCodFiscal", kText},
      {"ClientNrRegCom", kText},
      {"ClientIban", kText},
      {"ClientBanca", kText},
      {"ClientTelefon", kText},
      {"ClientEmail", kText},
      {"ClientObservatii", kText},
      {"ClientAfisazaObservatii", kYesNo}}},
    {"tblDateEmitenti",
     {{"EmitentID", kLong},
      {"EmitentNume", kText},
      {"EmitentCNP", kText},
      {"EmitentActiv", kText}}},
    {"tblDateDelegati",
     {{"ClientID", kLong},
      {"DelegatNume", kText},
      {"DelegatCI", kText},
      {"DelegatAuto", kText},
      {"DelegatActiv", kText}}},
    {"tblSetari",
     {{"PretUnitarIncExcTVA", kYesNo},
      {"AutoActualizareProduse", kYesNo},
      {"AutoActualizareClienti", kYesNo},
      {"AutoActualizareObservatii", kYesNo},
      {"DenumireSelectieTVA", kText},
      {"NrZileScadenta", kInteger},
      {"FormatareZecimale_Valori", kText},
      {"FormatareZecimale_Cantitate", kText},
      {"CheckLocalBackup", kYesNo},
      {"CheckEmailBackup", kYesNo},
      {"OptionCursValutarIeriAzi", kYesNo},
      {"ProcentAdaugatLaCurs", kText},
      {"chkFacturaCuTvaLaIncasare", kYesNo},
      {"OptionDoc2Color", kYesNo},
      {"OptionChit3Color", kYesNo}}},
    {"tblStringNumeFisier",
     {{"CheckStringCombo1", kText}, {"CheckStringCombo2", kText}, {"CheckStringCombo3", kText}}},
    {"tblEmailBackup", {{"SendToEmailBackup", kText}, {"MesajEmail", kMemo}}},
    {"tblCoteTVA",
     {{"DenumireCotaTVA", kText}, {"ValoareCotaTVA", kLong}, {"CotaTVADefault", kText}}},
    {"tblDocumente",
     {{"TipDocument", kText},
      {"DataDocument", kDate},
      {"SerieDocument", kText},
      {"NumarDocument", kText},
      {"ScadentaDocument", kDate},
      {"CotaTVA", kText},
      {"AvizNr", kText},
      {"FurnizorID", kLong},
      {"FurnizorNume", kText},
      {"FurnizorSediu", kText},
      {"FurnizorJudet", kText},
      {"FurnizorCodFiscal", kText},
      {"FurnizorNrRegCom", kText},
      {"FurnizorIban", kText},
      {"FurnizorBanca", kText},
      {"FurnizorCapitalSoc", kText},
      {"FurnizorPlatitorTVA", kYesNo},
      {"FurnizorTelefon", kText},
      {"FurnizorEmail", kText},
      {"FurnizorWeb", kText},
      {"FurnizorPunctLucru", kText},
      {"ClientID", kLong},
      {"ClientNume", kText},
      {"ClientSediu", kText},
      {"ClientJudet", kText},
      {"ClientCodFiscal", kText},
      {"ClientNrRegCom", kText},
      {"ClientIban", kText},
      {"ClientBanca", kText},
      {"ClientTelefon", kText},
      {"ClientEmail", kText},
      {"EmitentNume", kText},
      {"EmitentCNP", kText},
      {"DelegatNume", kText},
      {"DelegatCI", kText},
      {"DelegatAuto", kText},
      {"Moneda", kText},
      {"TotalValoareValuta_Ron", kText},
      {"CursValutar", kText},
      {"ProdusTotalValoare", kText},
      {"ProdusTotalTVA", kText},
      {"ProdusTotalGENERAL", kText},
      {"RestDePlata", kText},
      {"Anulat", kYesNo},
      {"Observatii", kText},
      {"ClientObservatii", kText},
      {"ClientAfisazaObservatii", kYesNo},
      {"FacturaCuTvaLaIncasare", kYesNo},
      {"FTLIcheckDataAvans", kYesNo},
      {"FTLIcheckDataLivrare", kYesNo},
      {"FTLIDataAvans", kDate},
      {"FTLIDataLivrare", kDate},
      {"FTLICotaTVA", kText},
      {"FTLIAvansBazaIncasat", kText},
      {"FTLIAvansTvaIncasat", kText}}},
    {"tblProduse",
     {{"TipDocument", kText},
      {"SerieDocument", kText},
      {"NumarDocument", kText},
      {"FurnizorID", kLong},
      {"ProdusDenumire", kText},
      {"ProdusUM", kText},
      {"ProdusCantitate", kText},
      {"ProdusPretUnitar", kText},
      {"ProdusPretUnitarIncExcTVA", kYesNo},
      {"ProdusValoareFaraTVA", kText},
      {"ProdusValoareTVA", kText},
      {"ProdusCotaTVA", kText}}},
    {"tblNomenclator",
     {{"DenumireProdus", kText},
      {"UM", kText},
      {"PretUnitar", kText},
      {"PretUnitarIncExcTVA", kYesNo},
      {"CotaTVA", kText},
      {"Moneda", kText}}},
    {"tblIncasari",
     {{"IDIncasare", kText},
      {"TipIncasare", kText},
      {"DataIncasare", kDate},
      {"SerieChitanta", kText},
      {"NumarDocument", kText},
      {"Date_Factura", kMemo},
      {"RestDePlata", kText},
      {"FurnizorID", kLong},
      {"FurnizorNume", kText},
      {"FurnizorSediu", kText},
      {"FurnizorJudet", kText},
      {"FurnizorCodFiscal", kText},
      {"FurnizorNrRegCom", kText},
      {"FurnizorTelefon", kText},
      {"FurnizorEmail", kText},
      {"FurnizorWeb", kText},
      {"FurnizorPunctLucru", kText},
      {"ClientID", kLong},
      {"ClientNume", kText},
      {"ClientSediu", kText},
      {"ClientJudet", kText},
      {"ClientCodFiscal", kText},
      {"ClientNrRegCom", kText},
      {"ValoareIncasare", kText},
      {"Anulat", kYesNo},
      {"Moneda", kText},
      {"CursValutar", kText},
      {"TotalValoare_Ron", kText}}},
    {"tblIncasaridefalcate",
     {{"IDFactura", kText}, {"IDIncasare", kText}, {"ValoareIncasare", kText}, {"Anulat", kYesNo}}},
    {"tblConturiFurnizorExtra",
     {{"ContFurnizorExtra1", kMemo},
      {"ContFurnizorExtra2", kMemo},
      {"ContFurnizorExtra3", kMemo},
      {"ContFurnizorExtra4", kMemo},
      {"ContFurnizorExtra5", kMemo}}},
}};

// Yes/no columns take -1 for true and 0 for false, as the column rule above states.
constexpr int kTrue = -1;
constexpr int kFalse = 0;

// For example, tblEmailBackup yields "CREATE TABLE tblEmailBackup (ID INTEGER PRIMARY KEY
// AUTOINCREMENT, SendToEmailBackup TEXT, MesajEmail TEXT)". Columns appear in list order, each
// preceded by ", ".
std::string createStatement(const Table& table) {
    std::string sql = "CREATE TABLE ";
    sql += table.name;
    sql += " (ID INTEGER PRIMARY KEY AUTOINCREMENT";
    for (const Column& column : table.columns) {
        sql += ", ";
        sql += column.name;
        sql += ' ';
        sql += column.type;
    }
    sql += ')';
    return sql;
}

// Rows that the settings windows read by a fixed ID get ID 1; the mail accounts get explicit IDs 1
// to 3.
void writeFirstRows(Database& db, const std::string& companyName, const std::string& cui,
                    const RelayAccount& relay) {
    // One prepared statement is bound and run three times; each bindAll call supplies all eleven
    // values, so no value carries over from the row before.
    auto mail = db.prepare(
        "INSERT INTO tblMailAcount (ID, TipServer, ServerSMTP, Port, NumeUtilizator, Email, "
        "Parola, CheckAutentificare, NumeCont, ParolaCont, Activ) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Row 1 is the relay account, active and with authentication on, and the port is given as text
    // because Port is a TEXT column. The scrambled password goes into both password columns
    // exactly as RelayAccount holds it.
    mail.bindAll(1, "Quorint", relay.host, "25", "Quorint - PROGRAM DE FACTURARE", relay.sender,
                 relay.passwordScrambled, kTrue, relay.sender, relay.passwordScrambled, kTrue)
        .run();
    // Row 2 is a blank SMTP entry and row 3 a Gmail preset on port 465. Both start inactive, so
    // only the relay row is active on a new company.
    mail.bindAll(2, "SMTP", "", "", "", "", "", kFalse, "", "", kFalse).run();
    mail.bindAll(3, "Gmail", "smtp.gmail.com", "465", "", "", "", kFalse, "", "", kFalse).run();

    auto supplier = db.prepare(
        "INSERT INTO tblDateFurnizor (ID, FurnizorNume, FurnizorCodFiscal, FurnizorPlatitorTVA) "
        "VALUES (1, ?, ?, ?)");
    // An empty name or CUI is stored as NULL rather than empty text. The supplier starts as not
    // paying VAT (kFalse).
    if (companyName.empty()) {
        supplier.bindNull(1);
    } else {
        supplier.bind(1, companyName);
    }
    if (cui.empty()) {
        supplier.bindNull(2);
    } else {
        supplier.bind(2, cui);
    }
    supplier.bind(3, kFalse).run();

    // Automatic updating of products and clients starts on and e-mail backup off. The rate item is
    // kNewCompanyVatRateItem, and the settings columns not named here stay NULL.
    db.execute(
        "INSERT INTO tblSetari (ID, AutoActualizareProduse, AutoActualizareClienti, "
        "CheckEmailBackup, DenumireSelectieTVA) VALUES (1, ?, ?, ?, ?)",
        kTrue, kTrue, kFalse, kNewCompanyVatRateItem);
    // The editor offers the rates of tblCoteTVA; a new company starts with the built-in ones
    // so that its first invoice can be written before the configuration window is ever closed.
    auto rate = db.prepare(
        "INSERT INTO tblCoteTVA (DenumireCotaTVA, ValoareCotaTVA, CotaTVADefault) "
        "VALUES (?, ?, ?)");
    // Inserted in array order, so the current 21 % and 11 % rates go in before the older rates of
    // the same name. Every row carries kBuiltInVatRateMark in CotaTVADefault.
    for (const BuiltInVatRate& builtIn : kBuiltInVatRates) {
        rate.bindAll(builtIn.DenumireCotaTVA, builtIn.ValoareCotaTVA, kBuiltInVatRateMark).run();
    }
    db.execute(
        "INSERT INTO tblStringNumeFisier (ID, CheckStringCombo1, CheckStringCombo2, "
        "CheckStringCombo3) VALUES (1, ?, ?, ?)",
        "Nume firma", "Tip document", "Serie / nr. document");
    // The backup address starts as empty text, not NULL; MesajEmail is not named and stays NULL.
    db.execute("INSERT INTO tblEmailBackup (ID, SendToEmailBackup) VALUES (1, ?)", "");
    db.execute(
        "INSERT INTO tblConturiFurnizorExtra (ID, ContFurnizorExtra1, ContFurnizorExtra2, "
        "ContFurnizorExtra3, ContFurnizorExtra4, ContFurnizorExtra5) VALUES (1, ?, ?, ?, ?, ?)",
        "", "", "", "", "");
}

void layOut(Database& db, const std::string& companyName, const std::string& cui,
            const RelayAccount& relay) {
    // Immediate mode asks for the write lock at the start, not at the first write. Nothing is
    // committed unless every step, from the first CREATE TABLE to markRecomputed, succeeds.
    Transaction transaction(db, Transaction::Mode::Immediate);
    // Tables are created in kTables order, before any row is written into them.
    for (const Table& table : kTables) db.prepare(createStatement(table)).run();
    writeFirstRows(db, companyName, cui, relay);
    // A new company is an empty old one brought up to date: one path to every index and later
    // addition, and the version stamped with them.
    SchemaUpgrade::bringUpToDate(db);
    // No invoice yet, so no rest that could be wrong: the first opening has nothing to
    // recompute.
    RestWatch::markRecomputed(db);
    // Reached only when every step above has run without throwing.
    transaction.commit();
}

}  // namespace

void CompanySchema::Creaza_Baza_Date_Firma(const std::filesystem::path& dbFile,
                                           const std::string& password,
                                           const std::string& companyName, const std::string& cui,
                                           const RelayAccount& relay) {
    // The exception is held while the inner scope closes db, so the file is no longer open when it
    // is removed below.
    std::exception_ptr failure;
    {
        // If the file already exists, create throws here, outside the try. That exception skips
        // the removal below, so an existing file is never deleted.
        Database db = Database::create(dbFile, password);
        try {
            layOut(db, companyName, cui, relay);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (failure) {
        // A failed removal is ignored, so the caller always receives the layout's own exception,
        // not a filesystem error.
        std::error_code ignored;
        std::filesystem::remove(dbFile, ignored);
        std::rethrow_exception(failure);
    }
}

void CompanySchema::layOutOnServer(Database& db, const std::string& companyName,
                                   const std::string& cui, const RelayAccount& relay) {
    // Checked before anything is written; a database that already holds a company gets a
    // DatabaseError with SQLITE_CONSTRAINT and is left untouched.
    if (holdsCompany(db)) {
        throw DatabaseError(SQLITE_CONSTRAINT, "The server's database holds a company already");
    }
    layOut(db, companyName, cui, relay);
}

// Only the presence of tblDateFurnizor decides; its rows are not read, so a supplier table with no
// rows still counts as a company.
bool CompanySchema::holdsCompany(Database& db) { return db.hasTable("tblDateFurnizor"); }

}  // namespace quorint
