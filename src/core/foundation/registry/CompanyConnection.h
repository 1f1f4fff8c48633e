#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "core/foundation/registry/CompanyRekey.h"
#include "core/foundation/registry/CurrentCompany.h"
#include "core/foundation/storage/Database.h"

namespace quorint {

class Prompter;

// The connection to the open company's database, local, in the shared network folder or on a
// PostgreSQL server, as section DbConnect of the company settings file chooses. Opened once and
// kept, so every operation sees what the previous ones wrote.
//
// A server is reached first without a password, so libpq takes it from its own password file
// (~/.pgpass or PGPASSFILE, read only when mode 0600); when the server wants one, it is asked
// through the Prompter at each opening and kept nowhere (docs/decisions/0118).
//
// Every company file is encrypted. A company without a password of its own opens with the
// program's key (DatabasePassword of config.ini); one whose user set a password opens only with
// it, asked through the Prompter when the program's key does not open the file. Nothing marks
// which is which: the program's key is simply tried first, so a copy of the file opens the same
// wherever it goes, and no marker can disagree with the file after a kill.
class CompanyConnection {
  public:
    static constexpr const char* kPasswordTitle = "Parola firmei";
    // Section DbConnect's mode for a company kept on a PostgreSQL server, and the key holding
    // its libpq URI (ServerAddress).
    static constexpr const char* kServerMode = "Server";
    static constexpr const char* kServerKey = "Server";
    static constexpr const char* kWrongPassword =
        "Parola introdusa nu deschide baza de date a firmei !\r\n"
        "Firma nu a fost deschisa, iar fisierul a ramas neatins.";
    // A wrong password costs this wait before it is told: enough to make guessing slow, never
    // a lock-out.
    static constexpr std::chrono::milliseconds kWrongPasswordDelay{1000};

    enum class Result {
        Opened,
        // The network database is selected but missing; the settings are back to local and the
        // user was told to restart. The caller ends the program.
        NetworkMissing,
        // The file could not be opened (missing, locked by another program); nothing is kept
        // and nothing was shown.
        Failed,
        // The file is there but holds no company: empty, cut before its first table, damaged,
        // not a database, or a password that does not open it (the user gave none, or a wrong
        // one). The user was told which file and what to do; nothing was opened and nothing
        // written to the file, so the caller goes no further with the company (no window over
        // it, no backup of it).
        Refused
    };

    using Pause = std::function<void(std::chrono::milliseconds)>;

    // `builtInKey` is the program's key, DatabasePassword of config.ini.
    CompanyConnection(CurrentCompany company, std::string builtInKey, Prompter& prompter);

    // The wait after a wrong password (a test counts it instead of waiting).
    void setPause(Pause pause) { pause_ = std::move(pause); }

    // Drops the current connection, opens the database that the settings select and brings
    // it up to this build's schema version (SchemaUpgrade); a file of a newer build is opened
    // as it is. A failed upgrade still opens the file; a file that holds no company is never
    // opened as an empty one. When the program's key does not open the file, the company's
    // password is asked until it opens the file or the user gives up; each wrong one is told
    // after kWrongPasswordDelay.
    Result Conecteaza_BazaDate();

    bool isOpen() const { return db_.has_value(); }
    // The open connection; throws std::logic_error when none is open.
    Database& db();
    // The key the database opens with: copies of it (backups) are encrypted with the same.
    const std::string& key() const { return key_; }
    // The company has a password of its own: the program's key does not open its file.
    bool ownPassword() const { return key_ != builtInKey_; }
    // The file opened (local or network); empty for a server.
    const std::filesystem::path& file() const { return file_; }

    // Encrypts the company's file again with `password`, or with the program's key when it is
    // empty (CompanyRekey). Throws std::runtime_error when not done; the file is then as it
    // was. Done, key() is the new key, and this connection, which still holds the file as it
    // was, writes nothing more: the program ends and opens the company again.
    void changePassword(const std::string& password, const CompanyRekey::Observer& observer = {});
    // True after changePassword: the program must end before anything else is written.
    bool replaced() const { return replaced_; }

    // The file the settings select: the network file when DbConnect has Avansat "1", Mod
    // "Retea" and NetworkPath / databaseFileName exists, else the local database. Settings that
    // cannot be read count as absent.
    static std::filesystem::path databasePath(const CurrentCompany& company);
    // The libpq URI of the server holding the company when DbConnect has Mod "Server" (whatever
    // Avansat says: the local file left behind by a move must never be opened in its place);
    // nullopt otherwise.
    static std::optional<std::string> serverUri(const CurrentCompany& company);

  private:
    // Tells the user that `file` holds no company (`what`) and what to do (`advice`).
    Result refuse(const std::filesystem::path& file, const std::string& what,
                  const std::string& advice);

    // Connects to the server at `uri`, asking its password when libpq has none it takes.
    Result connectToServer(const std::string& uri);

    // Opens `file` with the company's own password, asked; nullopt when the user gave up
    // (told, when no password was tried, that the file does not open).
    std::optional<Database> openWithOwnPassword(const std::filesystem::path& file);

    CurrentCompany company_;
    std::string builtInKey_;
    std::string key_;
    Prompter& prompter_;
    Pause pause_;
    std::optional<Database> db_;
    std::filesystem::path file_;
    bool replaced_ = false;
};

}  // namespace quorint
