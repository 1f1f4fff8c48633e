#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/foundation/registry/CurrentCompany.h"
#include "core/foundation/registry/ServerAddress.h"
#include "core/foundation/registry/ServerLogin.h"

namespace quorint {

class Prompter;

// Where a company kept on a PostgreSQL server is, as the backup tab shows it: the Server URI of
// section DbConnect taken apart by ServerAddress into the boxes the user edits, checked by
// connecting as the opening does (libpq's password file, else the password asked and kept
// nowhere), and written back only once the server at the new address answers with a company,
// so that an address typed wrong never keeps the company from opening. Moving a company between
// its file and a server is not done here (docs/decisions/0122).
class ServerSettingsModel {
  public:
    static constexpr const char* kCheckTitle = "Verifica legatura";
    static constexpr const char* kAddressTitle = "Adresa serverului";
    // A check waits this long for a server that does not answer, unless the address says.
    static constexpr int kCheckTimeoutSeconds = 10;

    // The boxes as typed.
    struct Fields {
        std::string host{};
        std::string port{};
        std::string database{};
        std::string user{};
        std::string sslMode{};
        std::string sslRootCert{};

        bool operator==(const Fields&) const = default;
    };

    ServerSettingsModel(Prompter& prompter, CurrentCompany company);

    // The wait after a refused password (a test counts it instead of waiting).
    void setPause(ServerLogin::Pause pause) { pause_ = std::move(pause); }

    // Reads Mod and Server of section DbConnect.
    void load();
    // Mod is "Server".
    bool onServer() const { return onServer_; }
    // The boxes as the settings hold them; empty when the stored URI is refused (told by the
    // opening already), with libpq's default port.
    const Fields& fields() const { return fields_; }
    // The root certificate box is asked for with the modes that check the server's certificate.
    static bool certificateAsked(std::string_view sslMode);
    // The TLS mode the address asks for; libpq's own choice, "prefer", when it names none.
    static std::string_view shownSslMode(const Fields& fields);

    // "Verifica legatura": connects to the server the boxes name and tells the user what came
    // of it. True when the server answered with a company's database.
    bool check(const Fields& typed);
    // Writes the boxes as the company's server address once the server there answers with a
    // company. True when written: the user was told to restart, and the program must end.
    bool save(const Fields& typed);

    // "...": a root certificate file chosen by the user; nothing when the dialog was cancelled.
    std::optional<std::string> chooseRootCertificate();

    // The moves the window leaves to the command line, told with the command to type.
    void explainMoveToServer();
    void explainMoveToFile();

  private:
    enum class Reached { Company, Refused, GaveUp };

    // The boxes as an address; a box refused is told, naming it, and nothing is returned.
    std::optional<ServerAddress> compose(const Fields& typed, const char* title);
    // Connects to `address` and tells what went wrong (not a success).
    Reached reach(const ServerAddress& address, const char* title);

    Prompter& prompter_;
    CurrentCompany company_;
    ServerLogin::Pause pause_;
    bool onServer_ = false;
    std::string uri_;
    // The stored address's parameters that have no box, kept by a save.
    ServerAddress::Parts stored_;
    Fields fields_;
};

}  // namespace quorint
