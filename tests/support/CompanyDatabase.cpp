/*
 * Gives each test a freshly created company on the engine named by the test parameter. With no
 * server URI, the server runs still build over a company file so the fixture constructs, and SetUp
 * then skips them.
 */
#include "CompanyDatabase.h"

#include "core/foundation/storage/CompanySchema.h"

namespace quorint::test {

std::string engineName(const ::testing::TestParamInfo<Database::Engine>& info) {
    // Used as the parameter-name generator, so test names end in "File" or "Server".
    return info.param == Database::Engine::File ? "File" : "Server";
}

CompanyDatabase::CompanyDatabase(const std::string& icuLocale) {
    const std::optional<std::string> serverUri = PostgresServer::uri();
    // The file path is taken both for the File engine and when no server is configured.
    if (GetParam() == Database::Engine::File || !serverUri) {
        CompanySchema::Creaza_Baza_Date_Firma(dir_.path() / "RO1.db", "pw", "Firma SRL", "RO1", {});
        db_.emplace(Database::open(dir_.path() / "RO1.db", "pw"));
        return;
    }
    server_.emplace(*serverUri, icuLocale);
    db_.emplace(Database::connect(server_->connection(), ""));
    // The schema is laid out only after the connection exists, since it is built through that
    // connection.
    CompanySchema::layOutOnServer(*db_, "Firma SRL", "RO1", {});
}

CompanyDatabase::~CompanyDatabase() {
    // The connection goes before its database is dropped.
    db_.reset();
}

void CompanyDatabase::SetUp() {
    if (GetParam() == Database::Engine::Server && !server_)
        GTEST_SKIP() << PostgresServer::missing();
}

Database CompanyDatabase::connectAgain(std::chrono::milliseconds busyTimeout) {
    // Chooses the engine by whether a server was started, not by the parameter.
    if (!server_) return Database::open(dir_.path() / "RO1.db", "pw", busyTimeout);
    return Database::connect(server_->connection(), "", busyTimeout);
}

}  // namespace quorint::test
