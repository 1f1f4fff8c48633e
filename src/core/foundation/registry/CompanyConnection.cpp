/*
 * Opens the company database that the DbConnect settings select (a PostgreSQL server, a shared
 * network file or the local file) and keeps the open connection together with the key that opened
 * it. Conecteaza_BazaDate first clears all state, then either goes to connectToServer or opens a
 * file. A file is tried with the program's key first; if that key does not decrypt it, the
 * company's own password is asked through openWithOwnPassword. Files that hold no company, or are
 * damaged, go through refuse. After opening, the schema upgrade and RestWatch run, and a failure
 * of either still leaves the connection open. changePassword needs an open file connection and
 * marks it replaced.
 */
#include "core/foundation/registry/CompanyConnection.h"

#include <sqlite3.h>

#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>

#include "core/foundation/registry/ServerAddress.h"
#include "core/foundation/registry/ServerLogin.h"
#include "core/foundation/settings/IniFile.h"
#include "core/foundation/settings/Setting.h"
#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/RestWatch.h"
#include "core/foundation/storage/SchemaUpgrade.h"
#include "core/foundation/storage/engines/DatabaseError.h"
#include "core/platform/Prompter.h"

namespace quorint {

namespace {

constexpr const char* kSection = "DbConnect";
constexpr const char* kPutBackABackup =
    "Puneti in locul lui o copie de siguranta (backup) a bazei de date si reporniti Quorint !";

// What the settings say about the network file: networkSelected needs both Avansat "1" and Mod
// "Retea", and networkFileExists is checked only when NetworkPath is set.
struct Choice {
    bool networkSelected = false;
    bool networkFileExists = false;
    std::filesystem::path networkFile;
};

Choice choose(const CurrentCompany& company) {
    Choice choice;
    const std::string networkPath = Setting::read(company.settingsFile, kSection, "NetworkPath");
    // An empty folder would name a file relative to wherever the program was started.
    if (!networkPath.empty()) {
        choice.networkFile = std::filesystem::path(networkPath) / company.databaseFileName;
        // An unreachable share or a bad path sets the error code instead of throwing, so it simply
        // counts as a missing file.
        std::error_code ignored;
        choice.networkFileExists = std::filesystem::is_regular_file(choice.networkFile, ignored);
    }
    choice.networkSelected = Setting::read(company.settingsFile, kSection, "Avansat") == "1" &&
                             Setting::read(company.settingsFile, kSection, "Mod") == "Retea";
    return choice;
}

}  // namespace

CompanyConnection::CompanyConnection(CurrentCompany company, std::string builtInKey,
                                     Prompter& prompter)
    : company_(std::move(company)),
      builtInKey_(std::move(builtInKey)),
      key_(builtInKey_),
      prompter_(prompter),
      pause_([](std::chrono::milliseconds wait) { std::this_thread::sleep_for(wait); }) {}

CompanyConnection::Result CompanyConnection::Conecteaza_BazaDate() {
    // Reset first, so a failed reconnect leaves nothing open, key_ back at the program's key and
    // replaced_ cleared.
    db_.reset();
    key_ = builtInKey_;
    replaced_ = false;
    // Server mode wins over the file settings; file_ is emptied so file() reports a server and
    // changePassword refuses.
    if (const std::optional<std::string> uri = serverUri(company_)) {
        file_.clear();
        return connectToServer(*uri);
    }
    const Choice choice = choose(company_);
    if (choice.networkSelected && !choice.networkFileExists) {
        // The next start must be local even if this write fails; the message still tells the
        // user what happened.
        try {
            IniFile::INIwrite(company_.settingsFile, kSection, "Mod", "");
            IniFile::INIwrite(company_.settingsFile, kSection, "NetworkPath", "");
        } catch (const std::runtime_error&) {
        }
        prompter_.showMessage(MessageIcon::Error,
                              "Ati setat conexiunea la baza de date din retea, dar aceasta "
                              "(reteaua) nu functioneaza !\r\n"
                              "Se va stabili conexiunea la baza de date locala !\r\n"
                              "\r\n"
                              "Reporniti Quorint !",
                              "Retea intrerupta");
        return Result::NetworkMissing;
    }
    // file_ is set before the open, so that the messages and a later changePassword name the same
    // path.
    file_ = choice.networkSelected ? choice.networkFile : company_.localDatabasePath;
    const std::filesystem::path& file = file_;
    try {
        try {
            db_.emplace(Database::open(file, builtInKey_));
        } catch (const DatabaseError& error) {
            // The low byte of the extended code is the primary SQLite code. Only SQLITE_NOTADB,
            // the key not decrypting the file, leads to the password prompt. Any other error is
            // rethrown to the outer catch.
            if ((error.code() & 0xff) != SQLITE_NOTADB) throw;
            std::optional<Database> own = openWithOwnPassword(file);
            // openWithOwnPassword has already told the user whatever was needed.
            if (!own) return Result::Refused;
            db_.emplace(std::move(*own));
        }
        // A file that opens but holds no company must never be taken for an empty company; it is
        // closed and refused.
        if (!CompanySchema::holdsCompany(*db_)) {
            db_.reset();
            return refuse(file,
                          "Fisierul bazei de date a firmei este gol sau nu contine datele unei "
                          "firme:",
                          kPutBackABackup);
        }
    } catch (const DatabaseError& error) {
        db_.reset();
        // Only corruption is explained to the user; any other error, such as a locked or missing
        // file, returns Failed with nothing shown, as Result::Failed promises.
        switch (error.code() & 0xff) {
            case SQLITE_CORRUPT:
                return refuse(file,
                              "Fisierul bazei de date a firmei este deteriorat:", kPutBackABackup);
            default:
                return Result::Failed;
        }
    }
    // key_ may be the company's own password here, so repaging keeps the file under the same key.
    if (db_->pageSize() != Database::kPageSize && file == company_.localDatabasePath) {
        // Once, for a file made before: pages of the size every list reads fastest. A shared
        // file stays as it is, since installations of older builds may still open it.
        bool repaged = false;
        try {
            CompanyRekey::repage(*db_, file, key_);
            repaged = true;
        } catch (const std::runtime_error&) {
            // The file is as it was and stays open; the next connect tries again.
        }
        if (repaged) {
            try {
                // The connection is replaced by a fresh one on the rewritten file; if that open
                // fails, nothing is left open.
                db_.emplace(Database::open(file, key_));
            } catch (const DatabaseError&) {
                db_.reset();
                return Result::Failed;
            }
        }
    }
    try {
        SchemaUpgrade::bringUpToDate(*db_);
    } catch (const DatabaseError&) {
        // The upgrade left the file as it was, and the seventeen tables work without what it
        // adds; the next connect tries again.
    }
    try {
        RestWatch::trustOwnWrites(*db_);
    } catch (const DatabaseError&) {
        // Every write of this connection then counts as another program's: the next opening
        // recomputes the rests, as it would after one.
    }
    return Result::Opened;
}

// A malformed URI is reported together with the settings key that holds it. The unreachable helper
// gives the same message for a failed login and for a failure of the first query.
CompanyConnection::Result CompanyConnection::connectToServer(const std::string& uri) {
    std::optional<ServerAddress> address;
    try {
        address = ServerAddress::read(uri);
    } catch (const std::invalid_argument& error) {
        prompter_.showMessage(MessageIcon::Error,
                              std::string("Adresa serverului firmei (Server in sectiunea "
                                          "DbConnect a setarilor firmei) nu este buna:\r\n") +
                                  error.what(),
                              "Quorint");
        return Result::Failed;
    }
    const std::string server = address->shown();
    const auto unreachable = [&](const DatabaseError& error) {
        prompter_.showMessage(MessageIcon::Error,
                              "Serverul bazei de date a firmei, " + server +
                                  ", nu poate fi contactat:\r\n" + error.what(),
                              "Quorint");
        return Result::Failed;
    };
    try {
        std::optional<Database> connected = ServerLogin(prompter_, pause_).connect(*address);
        // nullopt from the login returns Failed without any further message here.
        if (!connected) return Result::Failed;
        db_.emplace(std::move(*connected));
    } catch (const DatabaseError& error) {
        return unreachable(error);
    }
    try {
        if (!CompanySchema::holdsCompany(*db_)) {
            db_.reset();
            prompter_.showMessage(MessageIcon::Error,
                                  "Baza de date de pe serverul " + server +
                                      " nu contine datele unei firme.\r\nFirma nu a fost "
                                      "deschisa; verificati adresa serverului in setarile firmei.",
                                  "Quorint");
            return Result::Refused;
        }
    } catch (const DatabaseError& error) {
        db_.reset();
        return unreachable(error);
    }
    try {
        SchemaUpgrade::bringUpToDate(*db_);
    } catch (const DatabaseError&) {
        // As on a file: the upgrade left the database as it was, and the next connect tries
        // again.
    }
    return Result::Opened;
}

// tried records whether any password was entered. A cancel before the first attempt shows the
// refusal message, while a cancel after attempts returns quietly, because each wrong password was
// already told. An empty entry counts as an attempt and gets the same delay and message as a wrong
// one. Errors other than NOTADB propagate to the caller's outer catch.
std::optional<Database> CompanyConnection::openWithOwnPassword(const std::filesystem::path& file) {
    const std::string question = "Baza de date a firmei " + company_.cui +
                                 " nu se deschide cu parola programului: firma are o parola "
                                 "proprie.\r\nIntroduceti parola firmei:";
    bool tried = false;
    while (true) {
        const std::optional<std::string> typed = prompter_.askPassword(question, kPasswordTitle);
        if (!typed) {
            if (!tried) {
                refuse(file,
                       "Fisierul bazei de date a firmei nu este o baza de date Quorint sau "
                       "parola bazei de date nu se potriveste:",
                       "Daca firma are o parola proprie, introduceti-o. Altfel verificati parola "
                       "bazei de date (DatabasePassword in config.ini); daca fisierul a fost "
                       "stricat, puneti in locul lui o copie de siguranta (backup) a bazei de "
                       "date si reporniti Quorint !");
            }
            return std::nullopt;
        }
        tried = true;
        if (!typed->empty()) {
            try {
                Database db = Database::open(file, *typed);
                // key_ changes only on success, so ownPassword() becomes true only for a password
                // that really opened the file.
                key_ = *typed;
                return db;
            } catch (const DatabaseError& error) {
                if ((error.code() & 0xff) != SQLITE_NOTADB) throw;
            }
        }
        // The wait comes before the message, so every wrong guess costs kWrongPasswordDelay.
        pause_(kWrongPasswordDelay);
        prompter_.showMessage(MessageIcon::Error, kWrongPassword, kPasswordTitle);
    }
}

void CompanyConnection::changePassword(const std::string& password,
                                       const CompanyRekey::Observer& observer) {
    if (!db_) throw std::logic_error("The company database is not open");
    if (file_.empty()) throw std::logic_error("A company on a server has no file to re-key");
    // An empty password returns the file to the program's key, after which ownPassword() is false
    // again.
    const std::string newKey = password.empty() ? builtInKey_ : password;
    CompanyRekey::rekey(*db_, file_, key_, newKey, observer);
    // key_ and replaced_ change only once rekey has returned; a throw leaves both as they were.
    key_ = newKey;
    replaced_ = true;
}

CompanyConnection::Result CompanyConnection::refuse(const std::filesystem::path& file,
                                                    const std::string& what,
                                                    const std::string& advice) {
    prompter_.showMessage(
        MessageIcon::Error,
        what + "\r\n" + file.string() +
            "\r\n\r\nFirma nu a fost deschisa, iar fisierul a ramas neatins.\r\n" + advice,
        "Quorint");
    return Result::Refused;
}

Database& CompanyConnection::db() {
    if (!db_) throw std::logic_error("The company database is not open");
    return *db_;
}

std::optional<std::string> CompanyConnection::serverUri(const CurrentCompany& company) {
    // Mod alone decides, whatever Avansat says; the value under kServerKey is returned exactly as
    // read.
    if (Setting::read(company.settingsFile, kSection, "Mod") != kServerMode) return std::nullopt;
    return Setting::read(company.settingsFile, kSection, kServerKey);
}

std::filesystem::path CompanyConnection::databasePath(const CurrentCompany& company) {
    const Choice choice = choose(company);
    // A selected but missing network file falls back to the local path, without the settings reset
    // that Conecteaza_BazaDate performs.
    if (choice.networkSelected && choice.networkFileExists) return choice.networkFile;
    return company.localDatabasePath;
}

}  // namespace quorint
