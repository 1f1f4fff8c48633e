#pragma once

#include <string>
#include <vector>

namespace quorint {

class Database;

// The observations of the issued documents (tblDocumente), offered for the next document.
class ObservationStore {
  public:
    struct Offered {
        // Every observation that is not empty, each exact text once (letter case counts), in
        // the order of its first document.
        std::vector<std::string> texts{};
        // The observation of the newest document that has one; empty when none has.
        std::string newest{};
    };

    explicit ObservationStore(Database& db);

    // One pass over the documents.
    Offered load();

  private:
    Database& db_;
};

}  // namespace quorint
