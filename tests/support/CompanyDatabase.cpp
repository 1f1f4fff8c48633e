#include "CompanyDatabase.h"

#include <unistd.h>

#include <cstdlib>
#include <exception>

#include "core/foundation/storage/CompanySchema.h"

namespace quorint::test {

namespace {

const char* serverUri() { return std::getenv("QUORINT_TEST_POSTGRES"); }

// The test server's URI with another database's name in place of its own.
std::string uriOf(const std::string& database) {
    std::string uri = serverUri();
    return uri.substr(0, uri.rfind('/') + 1) + database;
}

}  // namespace

std::string engineName(const ::testing::TestParamInfo<Database::Engine>& info) {
    return info.param == Database::Engine::File ? "File" : "Server";
}

CompanyDatabase::CompanyDatabase() {
    if (GetParam() == Database::Engine::File || serverUri() == nullptr) {
        CompanySchema::Creaza_Baza_Date_Firma(dir_.path() / "RO1.db", "pw", "Firma SRL", "RO1", {});
        db_.emplace(Database::open(dir_.path() / "RO1.db", "pw"));
        return;
    }
    static int made = 0;
    serverDatabase_ = "qxtest_" + std::to_string(::getpid()) + "_" + std::to_string(++made);
    Database::connect(serverUri(), "")
        .executeScript(
            "CREATE DATABASE " + serverDatabase_ +
            " ENCODING 'UTF8' LC_COLLATE 'C.UTF-8' LC_CTYPE 'C.UTF-8' TEMPLATE template0");
    db_.emplace(Database::connect(uriOf(serverDatabase_), ""));
    CompanySchema::layOutOnServer(*db_, "Firma SRL", "RO1", {});
}

CompanyDatabase::~CompanyDatabase() {
    db_.reset();
    if (serverDatabase_.empty()) return;
    try {
        Database::connect(serverUri(), "")
            .executeScript("DROP DATABASE IF EXISTS " + serverDatabase_ + " WITH (FORCE)");
    } catch (const std::exception& e) {
        ADD_FAILURE() << "the test database " << serverDatabase_ << " stays: " << e.what();
    }
}

void CompanyDatabase::SetUp() {
    if (GetParam() == Database::Engine::Server && serverUri() == nullptr) {
        GTEST_SKIP() << "no test server: QUORINT_TEST_POSTGRES is unset (make test starts one)";
    }
}

Database CompanyDatabase::connectAgain(std::chrono::milliseconds busyTimeout) {
    if (serverDatabase_.empty()) return Database::open(dir_.path() / "RO1.db", "pw", busyTimeout);
    return Database::connect(uriOf(serverDatabase_), "", busyTimeout);
}

}  // namespace quorint::test
