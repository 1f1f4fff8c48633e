#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "PostgresServer.h"
#include "Rows.h"
#include "TempDir.h"
#include "core/foundation/storage/Database.h"

namespace quorint::test {

// A new company per test, as company creation leaves it, on the engine the test is run for:
// a company file, or a database of its own on the test server (QUORINT_TEST_POSTGRES, the
// libpq URI of a user who may create databases; make test starts such a server). Without a
// server the server's runs are skipped (over a company file, so the fixture still builds). Suites
// run on both engines through QUORINT_ON_BOTH_ENGINES.
class CompanyDatabase : public ::testing::TestWithParam<Database::Engine> {
  protected:
    // The company is there from the construction on, so a fixture's members may hold it. On a
    // server, `icuLocale` makes its database sort texts as that language does (PostgresServer).
    explicit CompanyDatabase(const std::string& icuLocale = "");
    ~CompanyDatabase() override;
    void SetUp() override;

    std::vector<Rows::Row> rows(const std::string& sql) { return Rows::select(*db_, sql); }
    // Another connection to the same company, as a second user or installation has.
    Database connectAgain(std::chrono::milliseconds busyTimeout = Database::kDefaultBusyTimeout);

    TempDir dir_;
    std::optional<Database> db_;

  private:
    std::optional<PostgresServer> server_;
};

std::string engineName(const ::testing::TestParamInfo<Database::Engine>& info);

}  // namespace quorint::test

#define QUORINT_ON_BOTH_ENGINES(Suite)                                                             \
    INSTANTIATE_TEST_SUITE_P(                                                                      \
        Engines, Suite,                                                                            \
        ::testing::Values(::quorint::Database::Engine::File, ::quorint::Database::Engine::Server), \
        ::quorint::test::engineName)
