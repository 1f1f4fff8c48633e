/*
 * Connects to a company's server, first with an empty password and then, only while the server's
 * refusal is SQLITE_AUTH, with passwords the user types, pausing before each refusal is shown.
 */
#include "core/foundation/registry/ServerLogin.h"

#include <sqlite3.h>

#include <string>
#include <utility>

#include "core/foundation/storage/engines/DatabaseError.h"
#include "core/platform/Prompter.h"

namespace quorint {

namespace {

// The low byte of the error code is SQLite's primary result code, so extended codes built on
// SQLITE_AUTH also count as a refused login.
bool refusedLogin(const DatabaseError& error) { return (error.code() & 0xff) == SQLITE_AUTH; }

}  // namespace

ServerLogin::ServerLogin(Prompter& prompter, Pause pause)
    : prompter_(prompter), pause_(std::move(pause)) {}

std::optional<Database> ServerLogin::connect(const ServerAddress& address) {
    try {
        return Database::connect(address.uri(), "");
    } catch (const DatabaseError& error) {
        if (!refusedLogin(error)) throw;
    }
    const std::string server = address.shown();
    const std::string question =
        "Serverul " + server + " cere parola utilizatorului " +
        (address.user().empty() ? std::string("contului curent") : address.user()) +
        ".\r\nIntroduceti parola serverului:";
    while (true) {
        const std::optional<std::string> typed = prompter_.askPassword(question, kTitle);
        if (!typed) return std::nullopt;
        // An empty answer is not sent to the server; it gets the same pause and refusal message as
        // a wrong password.
        if (!typed->empty()) {
            try {
                return Database::connect(address.uri(), *typed);
            } catch (const DatabaseError& error) {
                if (!refusedLogin(error)) throw;
            }
        }
        pause_(kRefusedDelay);
        prompter_.showMessage(MessageIcon::Error,
                              "Serverul " + server + " nu primeste parola introdusa.", kTitle);
    }
}

}  // namespace quorint
