#include "ServerDatabase.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <exception>

namespace quorint::test {

namespace {

const char* serverUri() { return std::getenv("QUORINT_TEST_POSTGRES"); }

}  // namespace

bool ServerDatabase::available() { return serverUri() != nullptr; }

ServerDatabase::ServerDatabase() {
    static int made = 0;
    name_ = "qxempty_" + std::to_string(::getpid()) + "_" + std::to_string(++made);
    const std::string server = serverUri();
    uri_ = server.substr(0, server.rfind('/') + 1) + name_;
    Database::connect(server, "")
        .executeScript(
            "CREATE DATABASE " + name_ +
            " ENCODING 'UTF8' LC_COLLATE 'C.UTF-8' LC_CTYPE 'C.UTF-8' TEMPLATE template0");
}

ServerDatabase::~ServerDatabase() {
    try {
        Database::connect(serverUri(), "")
            .executeScript("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
    } catch (const std::exception& e) {
        ADD_FAILURE() << "the test database " << name_ << " stays: " << e.what();
    }
}

}  // namespace quorint::test
