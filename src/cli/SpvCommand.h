#pragma once

#include <filesystem>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/CommandDeclaration.h"
#include "core/documents/DocumentStore.h"

namespace quorint {

class SpvService;

// The commands "efactura …" of quorint-cli: the application and its authorisation, sending
// invoices to the e-Factura online system, following them, and the invoices received.
// Secrets are read from standard input, never from the command line.
class SpvCommand {
  public:
    // efactura app, auth, token set, send, status and inbox.
    static std::vector<CommandDeclaration> declarations();

    SpvCommand(SpvService& service, std::istream& in, std::ostream& out, std::ostream& err);

    // Three lines: client ID, client secret, redirect address.
    int app();
    // Prints the authorisation address, then reads the address the browser ended on (or the
    // code) as one line.
    int auth();
    // An access token and, on a second line, a refresh token.
    int tokenSet();
    // Prints "<type>\t<series>\t<number>\t<index state>" of the sent invoice.
    int send(const DocumentStore::Key& key);
    int sendAllUnsent();
    // One line per invoice asked about: type, series, number, state, the authority's messages.
    int status(const std::optional<DocumentStore::Key>& key);
    int inbox(int days, bool json, const std::optional<std::filesystem::path>& download);

  private:
    // One line of the standard input without its line end; empty at the end of the input.
    std::optional<std::string> line();

    SpvService& service_;
    std::istream& in_;
    std::ostream& out_;
    std::ostream& err_;
};

}  // namespace quorint
