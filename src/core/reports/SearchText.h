#pragma once

namespace quorint {

class Database;

// The search of the lists in SQL: a typed text found anywhere in a name or a series and number
// as SearchFold compares texts, the letter case and the marks of the Romanian letters ignored.
class SearchText {
  public:
    // SQL name of SearchFold::fold, usable in any statement of a database that install()
    // prepared.
    static constexpr const char* kFold = "qxSearchFold";

    // Makes kFold available on `db`. Cheap after the first call.
    static void install(Database& db);
};

}  // namespace quorint
