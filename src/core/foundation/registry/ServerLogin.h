#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include "core/foundation/registry/ServerAddress.h"
#include "core/foundation/storage/Database.h"

namespace quorint {

class Prompter;

// Logs in to a company's server: first without a password, so libpq takes one from its own
// password file (~/.pgpass or PGPASSFILE, read only when mode 0600); when the server wants one
// it has not got, the user is asked for it until the server takes it or the user gives up. The
// password typed goes to libpq only, never into a file.
class ServerLogin {
  public:
    static constexpr const char* kTitle = "Parola serverului";
    // A refused password costs this wait before it is told.
    static constexpr std::chrono::milliseconds kRefusedDelay{1000};

    using Pause = std::function<void(std::chrono::milliseconds)>;

    ServerLogin(Prompter& prompter, Pause pause);

    // The connection; nullopt when the user gave up asking. Throws DatabaseError (never
    // SQLITE_AUTH) when the server cannot be reached or refuses for another reason than the
    // password.
    std::optional<Database> connect(const ServerAddress& address);

  private:
    Prompter& prompter_;
    Pause pause_;
};

}  // namespace quorint
