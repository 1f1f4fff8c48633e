#include "support/GeneratedServerCompany.h"

#include <unistd.h>

#include <cstdio>
#include <exception>

namespace quorint::bench {

namespace {

// The server's URI with another database's name in place of its own, its options kept.
std::string uriOf(const std::string& serverUri, const std::string& database) {
    const std::size_t options = serverUri.find('?');
    const std::size_t slash = serverUri.rfind('/', options);
    const std::string tail = options == std::string::npos ? "" : serverUri.substr(options);
    return serverUri.substr(0, slash + 1) + database + tail;
}

}  // namespace

GeneratedServerCompany::GeneratedServerCompany(const std::string& serverUri,
                                               const CompanyGenerator::Options& options)
    : serverUri_(serverUri), database_("qxbench_" + std::to_string(::getpid())) {
    Database::connect(serverUri_, "")
        .executeScript("CREATE DATABASE " + database_ +
                       " ENCODING 'UTF8' LC_COLLATE 'C.UTF-8' LC_CTYPE 'C.UTF-8' "
                       "TEMPLATE template0");
    db_ = std::make_unique<Database>(connect());
    CompanyGenerator(options).generate(*db_);
    // The planner's statistics as a company in use has them, not those of empty tables.
    db_->executeScript("ANALYZE");
}

GeneratedServerCompany::~GeneratedServerCompany() {
    db_.reset();
    try {
        Database::connect(serverUri_, "")
            .executeScript("DROP DATABASE IF EXISTS " + database_ + " WITH (FORCE)");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "the benchmark database %s stays: %s\n", database_.c_str(), e.what());
    }
}

Database GeneratedServerCompany::connect() const {
    return Database::connect(uriOf(serverUri_, database_), "");
}

}  // namespace quorint::bench
