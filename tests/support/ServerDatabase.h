#pragma once

#include <string>

#include "PostgresServer.h"
#include "core/foundation/storage/Database.h"

namespace quorint::test {

// An empty database of its own on the test server (a PostgresServer), named by a URI, dropped
// with the object. Check available() first: without a server a test skips.
class ServerDatabase {
  public:
    static bool available();

    ServerDatabase();
    ServerDatabase(const ServerDatabase&) = delete;
    ServerDatabase& operator=(const ServerDatabase&) = delete;

    // Its libpq URI.
    const std::string& uri() const { return uri_; }
    Database connect() const { return Database::connect(uri_, ""); }

  private:
    PostgresServer server_;
    std::string uri_;
};

}  // namespace quorint::test
