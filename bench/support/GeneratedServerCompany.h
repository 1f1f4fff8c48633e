#pragma once

#include <memory>
#include <string>

#include "core/foundation/storage/Database.h"
#include "support/CompanyGenerator.h"

namespace quorint::bench {

// A company generated into a database of its own on a PostgreSQL server and kept open, for the
// benchmarks of one program to share; the database is dropped with it.
class GeneratedServerCompany {
  public:
    // `serverUri` is the libpq URI of a user who may create databases.
    GeneratedServerCompany(const std::string& serverUri, const CompanyGenerator::Options& options);
    ~GeneratedServerCompany();
    GeneratedServerCompany(const GeneratedServerCompany&) = delete;
    GeneratedServerCompany& operator=(const GeneratedServerCompany&) = delete;

    Database& db() { return *db_; }
    // Another connection to the company, as another user's.
    Database connect() const;

  private:
    std::string serverUri_;
    std::string database_;
    std::unique_ptr<Database> db_;
};

}  // namespace quorint::bench
