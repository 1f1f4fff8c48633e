/*
 * Moves a company's data between its local file and a PostgreSQL database, with CompanyMove doing
 * the copy and the checks. toServer connects to the server first; the login may ask for a password
 * and wait between attempts. It then moves the rows. toFile moves them back into a new file
 * protected by the given key and reports the earlier file it set aside. Each step's failure
 * becomes a message on the error stream and the refused exit code. The printed success text states
 * which copy stays on disk untouched.
 */
#include "cli/MoveCommand.h"

#include <chrono>
#include <optional>
#include <stdexcept>
#include <thread>

#include "cli/CliApplication.h"
#include "core/collections/AmountColumns.h"
#include "core/foundation/registry/CompanyMove.h"
#include "core/foundation/registry/ServerAddress.h"
#include "core/foundation/registry/ServerLogin.h"
#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/engines/DatabaseError.h"

namespace quorint {

std::vector<CommandDeclaration> MoveCommand::declarations() {
    std::vector<CommandDeclaration> commands;
    commands.emplace_back(
        std::vector<std::string>{"company", "move-to-server"},
        "muta firma din fisierul ei intr-o baza de date goala de pe un server PostgreSQL, "
        "verifica randurile si sumele, apoi trece setarile firmei pe server; parola serverului "
        "vine din ~/.pgpass sau de pe intrarea standard, cu --password-stdin");
    commands.back()
        .asksPassword()
        .required("--cui", "CUI", "codul fiscal al firmei")
        .required("--server", "URI",
                  "adresa bazei de date, postgresql://utilizator@server:port/baza[?sslmode=...], "
                  "fara parola",
                  [](const std::string& option, const std::string& value) -> std::string {
                      // The URI is checked at parse time by reading it: an empty string accepts
                      // it, and ServerAddress's invalid_argument message, prefixed with the option
                      // name, rejects it.
                      try {
                          ServerAddress::read(value);
                          return "";
                      } catch (const std::invalid_argument& error) {
                          return option + ": " + error.what();
                      }
                  });
    commands.emplace_back(
        std::vector<std::string>{"company", "move-to-file"},
        "aduce firma de pe server intr-un fisier nou, protejat cu cheia programului, verifica "
        "randurile si sumele, pune deoparte fisierul vechi si trece setarile firmei pe fisier");
    commands.back().asksPassword().required("--cui", "CUI", "codul fiscal al firmei");
    return commands;
}

MoveCommand::MoveCommand(CurrentCompany company, Prompter& prompter, std::ostream& out,
                         std::ostream& err)
    : company_(std::move(company)), prompter_(prompter), out_(out), err_(err) {}

int MoveCommand::toServer(Database& file, const std::string& uri) {
    // Read again to get the parsed address; the declaration's check has already accepted this
    // text.
    const ServerAddress address = ServerAddress::read(uri);
    std::optional<Database> server;
    try {
        // ServerLogin gets a wait callback that blocks this thread for the time it asks.
        server = ServerLogin(prompter_, [](std::chrono::milliseconds wait) {
                     std::this_thread::sleep_for(wait);
                 }).connect(address);
    } catch (const DatabaseError& error) {
        // Only DatabaseError from connecting is caught here, reported as an unreachable server.
        err_ << "quorint-cli: serverul " << address.shown()
             << " nu poate fi contactat: " << error.what() << '\n';
        return CliApplication::kRefused;
    }
    // An empty result with no exception means no password was available, so the company is not
    // moved.
    if (!server) {
        err_ << "quorint-cli: fara parola serverului " << address.shown()
             << " firma nu a fost mutata\n";
        return CliApplication::kRefused;
    }
    try {
        // The full set of amount columns is passed so the move can compare sums as well as row
        // counts. Any runtime_error from the copy or the checks refuses the command.
        CompanyMove(AmountColumns::all()).toServer(company_, file, *server, uri);
    } catch (const std::runtime_error& error) {
        err_ << "quorint-cli: " << error.what() << '\n';
        return CliApplication::kRefused;
    }
    // The text tells the user the old file is left on disk as it was but is no longer used.
    out_ << "Firma " << company_.cui << " este acum pe serverul " << address.shown()
         << ".\nFisierul ei " << file.path().string()
         << " ramane pe disc asa cum era, dar nu mai este folosit.\n";
    return CliApplication::kDone;
}

int MoveCommand::toFile(Database& server, const std::string& key) {
    std::filesystem::path aside;
    try {
        // toFile returns the path where the previous file was set aside; an empty path means there
        // was none.
        aside = CompanyMove(AmountColumns::all()).toFile(company_, server, key);
    } catch (const std::runtime_error& error) {
        err_ << "quorint-cli: " << error.what() << '\n';
        return CliApplication::kRefused;
    }
    out_ << "Firma " << company_.cui << " este acum in fisierul "
         << company_.localDatabasePath.string() << ".\n";
    if (!aside.empty()) {
        out_ << "Fisierul de dinainte al firmei a fost pastrat ca " << aside.string() << ".\n";
    }
    // The server database is never changed by this direction, and the text says so.
    out_ << "Baza de date de pe server a ramas neatinsa.\n";
    return CliApplication::kDone;
}

}  // namespace quorint
