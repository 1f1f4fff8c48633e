/*
 * Prints the monthly turnover table that MonthlyChart builds for one currency. The output is
 * either tab-separated text under a header of month names, or indented JSON. Both forms walk
 * table.years and table.cells together, so cells[row] must hold the twelve sums of years[row].
 */
#include "cli/ChartCommand.h"

#include <nlohmann/json.hpp>

#include "core/reports/chart/MonthlyChart.h"
#include "core/text/AmountText.h"

namespace quorint {

ChartCommand::ChartCommand(Database& db, std::ostream& out) : db_(db), out_(out) {}

int ChartCommand::chart(const std::string& currency, bool json) {
    const ChartTable table = MonthlyChart(db_).Afisare_Situatii(currency);
    if (json) {
        nlohmann::json years = nlohmann::json::array();
        // Each sum becomes a string from AmountText::plain rather than a JSON number, so the exact
        // text reaches the reader.
        for (std::size_t row = 0; row < table.years.size(); ++row) {
            nlohmann::json values = nlohmann::json::array();
            for (const Amount& cell : table.cells[row]) values.push_back(AmountText::plain(cell));
            years.push_back({{"year", table.years[row]}, {"values", values}});
        }
        // The months array is the same fixed list the text header uses, and dump(2) indents by two
        // spaces.
        out_ << nlohmann::json{{"currency", currency},
                               {"months", ChartTable::kMonths},
                               {"years", years}}
                    .dump(2)
             << '\n';
        return 0;
    }
    // The text header starts with "An" and then each month, tab separated. With no years, only
    // this header line is printed.
    out_ << "An";
    for (const char* month : ChartTable::kMonths) out_ << '\t' << month;
    out_ << '\n';
    for (std::size_t row = 0; row < table.years.size(); ++row) {
        out_ << table.years[row];
        for (const Amount& cell : table.cells[row]) out_ << '\t' << AmountText::plain(cell);
        out_ << '\n';
    }
    return 0;
}

std::vector<CommandDeclaration> ChartCommand::declarations() {
    std::vector<CommandDeclaration> commands;
    commands.emplace_back(std::vector<std::string>{"chart"},
                          "rulajul lunar al tabloului de bord intr-o moneda: un rand cu lunile, "
                          "apoi un rand pe an cu sumele documentelor neanulate");
    commands.back()
        .onCompany()
        .optional("--currency", "RON|EUR|USD", "moneda (implicit RON)",
                  CommandDeclaration::oneOf({"RON", "EUR", "USD"}))
        .json("scrie {\"currency\", \"months\", \"years\"}");
    return commands;
}

}  // namespace quorint
