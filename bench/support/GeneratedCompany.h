#pragma once

#include <filesystem>
#include <memory>

#include "core/foundation/storage/Database.h"
#include "support/CompanyGenerator.h"

namespace quorint::bench {

// A company generated into a temporary folder of its own and kept open, for the benchmarks of
// one program to share; the folder goes with it.
class GeneratedCompany {
  public:
    explicit GeneratedCompany(const CompanyGenerator::Options& options);
    ~GeneratedCompany();
    GeneratedCompany(const GeneratedCompany&) = delete;
    GeneratedCompany& operator=(const GeneratedCompany&) = delete;

    Database& db() { return *db_; }
    std::filesystem::path file() const { return folder_ / "company.db"; }

  private:
    std::filesystem::path folder_;
    std::unique_ptr<Database> db_;
};

}  // namespace quorint::bench
