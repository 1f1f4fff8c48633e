#pragma once

#include <string>
#include <string_view>

namespace quorint {

// The program's own SQL functions, aggregate and collation for a company kept on a PostgreSQL
// server, under the names the list queries already call: the file engine defines them in C++
// on each connection (SearchText, ListSort, ListModel, AgeingList), the server needs them in
// SQL. Each gives the same text as its C++ counterpart for every text a UTF-8 database can
// hold, qxRomanian aside (docs/decisions/0115).
//
// The names are written unquoted, as the queries call them, so the server keeps them in small
// letters.
class ServerFunctions {
  public:
    static constexpr std::string_view kFold = "qxSearchFold";
    static constexpr std::string_view kNumberKey = "qxNumberKey";
    static constexpr std::string_view kDateKey = "qxDateKey";
    static constexpr std::string_view kAmountKey = "qxAmountKey";
    static constexpr std::string_view kAmountSign = "qxAmountSign";
    static constexpr std::string_view kAmountSum = "qxAmountSum";
    static constexpr std::string_view kTextOrder = "qxRomanian";
    // CAST(x AS INTEGER) as the file engine reads a text, which PostgresDialect calls instead.
    static constexpr std::string_view kInteger = "qxInteger";

    // SQL statements, run as one text, that create or replace all of them in the current
    // schema. They can run at every opening: when several connections run them at once, an
    // advisory lock lets one at a time replace the definitions, which only works when the text
    // runs in one transaction, as a single simple query does.
    static std::string script();
};

}  // namespace quorint
