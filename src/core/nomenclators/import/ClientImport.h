#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/nomenclators/ClientRow.h"
#include "core/nomenclators/import/ImportFields.h"
#include "core/nomenclators/import/ImportSummary.h"

namespace quorint {

class Database;
class ImportSource;

// Clients brought in from a file: every row checked before any is written, then the rows that
// name no client already there (nor one an earlier row names) added together.
class ClientImport {
  public:
    struct Candidate {
        std::size_t row = 0;
        ClientRow client{};
    };
    struct Checked {
        std::vector<Candidate> candidates;
        // One line per refused cell; the import is refused while there is one.
        std::vector<std::string> problems;
    };

    explicit ClientImport(Database& db);

    // Each data row as a client: the name given; the country a code of two letters (RO when
    // empty); the fiscal code of a client in Romania, when given, a code with a check digit
    // that holds (with or without RO) or a personal numeric code whose check digit holds;
    // the person mark da or nu; no text longer than the client window's box takes.
    static Checked check(const ImportSource& source, const ImportFields::Mapping& mapping);

    // Adds the candidates in one transaction (a savepoint inside a caller's), leaving out each
    // whose fiscal code or name (as DuplicateKeys tells them) a client of the nomenclator or an
    // earlier candidate has. Throws what the database throws; nothing is then added.
    ImportSummary write(const std::vector<Candidate>& candidates);

  private:
    Database& db_;
};

}  // namespace quorint
