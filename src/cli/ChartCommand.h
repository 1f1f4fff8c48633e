#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/CommandDeclaration.h"

namespace quorint {

class Database;

// The "chart" command of quorint-cli: the dashboard's monthly turnover table of one currency,
// a row per year and a column per month.
class ChartCommand {
  public:
    // chart.
    static std::vector<CommandDeclaration> declarations();

    ChartCommand(Database& db, std::ostream& out);

    // Tab separated: the header "An" and the twelve month names, then each year and its twelve
    // sums written without a pattern. --json: {"currency", "months", "years": [{"year",
    // "values"}]} with the sums as exact texts. Nothing issued in the currency prints the
    // header only (an empty "years").
    int chart(const std::string& currency, bool json);

  private:
    Database& db_;
    std::ostream& out_;
};

}  // namespace quorint
