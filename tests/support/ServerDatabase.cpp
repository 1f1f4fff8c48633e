#include "ServerDatabase.h"

namespace quorint::test {

bool ServerDatabase::available() { return PostgresServer::uri().has_value(); }

ServerDatabase::ServerDatabase() : server_(*PostgresServer::uri()) {
    // The settings file takes a URI, where PostgresServer hands a connection string.
    const std::string server = *PostgresServer::uri();
    uri_ = server.substr(0, server.rfind('/') + 1) + server_.name();
}

}  // namespace quorint::test
