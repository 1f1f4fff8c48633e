/*
 * Makes a private temporary folder with mkdtemp, generates a company file in it under the
 * program's default database password, then opens that file and keeps it open. The destructor
 * closes the database before deleting the whole folder, and a failed delete is ignored.
 */
#include "support/GeneratedCompany.h"

#include <stdlib.h>

#include <stdexcept>
#include <string>
#include <system_error>

#include "core/foundation/settings/ProgramSettings.h"
#include "core/foundation/storage/RestWatch.h"

namespace quorint::bench {

GeneratedCompany::GeneratedCompany(const CompanyGenerator::Options& options) {
    std::string pattern = (std::filesystem::temp_directory_path() / "quorint-bench-XXXXXX");
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
    folder_ = pattern;
    const std::string password = ProgramSettings::kDefaultDatabasePassword;
    CompanyGenerator(options).generate(file(), password);
    db_ = std::make_unique<Database>(Database::open(file(), password));
    // What a benchmark writes it writes as the program does, keeping the rests itself.
    RestWatch::trustOwnWrites(*db_);
}

GeneratedCompany::~GeneratedCompany() {
    // The database is closed first, so that the company file is no longer held open when its
    // folder is deleted.
    db_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

}  // namespace quorint::bench
