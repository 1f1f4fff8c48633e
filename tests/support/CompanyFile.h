#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Rows.h"
#include "TempDir.h"
#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/Database.h"

namespace quorint::test {

// A new company file per test, as company creation leaves it.
class CompanyFile : public ::testing::Test {
  protected:
    CompanyFile() {
        CompanySchema::Creaza_Baza_Date_Firma(dir_.path() / "RO1.db", "pw", "Firma SRL", "RO1", {});
        db_.emplace(Database::open(dir_.path() / "RO1.db", "pw"));
    }

    std::vector<Rows::Row> rows(const std::string& sql) { return Rows::select(*db_, sql); }

    TempDir dir_;
    std::optional<Database> db_;
};

}  // namespace quorint::test
