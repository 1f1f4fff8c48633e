/*
 * Times two report paths on large inputs against plain versions of the same work. The first is the
 * monthly chart's data from a generated company of 100,000 documents; the second is the CSV export
 * of a 100,000-row list produced on the fly. company() builds the company on first use, so its
 * generation comes before the first timed loop. The list rows are generated again on every pass of
 * forEachRow.
 */
#include <benchmark/benchmark.h>

#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/foundation/storage/Database.h"
#include "core/reports/ListRowSource.h"
#include "core/reports/chart/MonthlyChart.h"
#include "core/reports/csv/CsvExport.h"
#include "core/text/AmountText.h"
#include "support/CompanyGenerator.h"
#include "support/GeneratedCompany.h"

namespace {

using quorint::Amount;
using quorint::AmountText;
using quorint::bench::CompanyGenerator;
using quorint::bench::GeneratedCompany;

// 100,000 documents; the chart reads no lines and no collections.
GeneratedCompany& company() {
    // The options come from a lambda called at once, so the static is built from them in one
    // expression.
    static GeneratedCompany instance([] {
        CompanyGenerator::Options options;
        options.invoices = 100000;
        options.linesPerInvoice = 1;
        options.collections = 100;
        return options;
    }());
    return instance;
}

void BM_ChartData(benchmark::State& state) {
    quorint::MonthlyChart chart(company().db());
    for (auto _ : state) {
        const quorint::ChartTable table = chart.Afisare_Situatii("RON");
        benchmark::DoNotOptimize(table.cells.data());
    }
}
BENCHMARK(BM_ChartData)->Unit(benchmark::kMillisecond);

// The chart as first written: every column of every document that is not cancelled read into
// a working list, the date split at its separators, the currency compared row by row, then the
// same months merged.
void BM_ChartDataEveryRow(benchmark::State& state) {
    for (auto _ : state) {
        // Preparing the query is inside the loop, so it is part of what is measured.
        auto query = company().db().prepare("SELECT * FROM tblDocumente WHERE Anulat = 0");
        const int columns = query.columnCount();
        int moneda = -1, date = -1, total = -1;
        // The three columns are found by name, since SELECT * fixes no order.
        for (int c = 0; c < columns; ++c) {
            const std::string name = query.columnName(c);
            if (name == "Moneda") moneda = c;
            if (name == "DataDocument") date = c;
            if (name == "TotalValoareValuta_Ron") total = c;
        }
        std::vector<std::pair<std::pair<int, int>, Amount>> entries;
        std::vector<std::string> row(static_cast<std::size_t>(columns));
        while (query.step()) {
            for (int c = 0; c < columns; ++c) row[static_cast<std::size_t>(c)] = query.text(c);
            const std::string& day = row[static_cast<std::size_t>(date)];
            // Only RON documents whose date has at least ten characters count.
            if (row[static_cast<std::size_t>(moneda)] != "RON" || day.size() < 10) continue;
            // A stored date such as YYYY-MM-DD splits into the key (YYYY, MM), taken from
            // characters 0-3 and 5-6.
            entries.push_back({{std::stoi(day.substr(0, 4)), std::stoi(day.substr(5, 2))},
                               AmountText::read(row[static_cast<std::size_t>(total)])});
        }
        std::map<std::pair<int, int>, Amount> months;
        // The ordered map merges entries of the same year and month, summing their amounts.
        for (const auto& [month, value] : entries) months[month] += value;
        benchmark::DoNotOptimize(months.size());
    }
}
BENCHMARK(BM_ChartDataEveryRow)->Unit(benchmark::kMillisecond);

// A documents list of 100,000 rows as the reports window shows it, some names holding the
// separator or a quote.
class ShownRows final : public quorint::ListRowSource {
  public:
    // Fifteen headers, the last one empty, matching the fifteen cells each row gets.
    explicit ShownRows(std::size_t count) : count_(count) {
        for (const char* header :
             {"ID", "Anulat", "Nr.crt", "Cumparator", "Tip Document", "Serie document",
              "Data emiterii", "Data scadentei", "Valoare fara TVA", "Valoare", "Valoare(RON)",
              "Rest de plata", "Moneda", "Curs valutar", ""}) {
            quorint::ListColumn column;
            column.header = header;
            columns_.push_back(column);
        }
    }
    std::vector<quorint::ListColumn> columns() const override { return columns_; }
    std::size_t rowCount() const override { return count_; }
    void forEachRow(const Visit& visit) const override {
        // One cells vector is reused for every row and passed to visit by reference.
        std::vector<std::string> cells;
        for (std::size_t row = 0; row < count_; ++row) {
            const std::string n = std::to_string(row + 1);
            const bool euro = row % 7 == 0;
            // Every 50th row is cancelled, every 9th client name holds a quote and the separator
            // (row 0 gives Client "1"; SRL), and every 7th row is in EUR with a rate.
            cells.assign({n, row % 50 == 0 ? "True" : "False", n,
                          row % 9 == 0 ? "Client \"" + n + "\"; SRL" : "Client " + n, "Factura",
                          "FCT" + n, "05.03.2015", "20.03.2015", "100.00",
                          euro ? "20.17" : "119.00", "119.00", "0.00", euro ? "EUR" : "RON",
                          euro ? "4.9512" : "", ""});
            visit(cells);
        }
    }

  private:
    std::size_t count_;
    std::vector<quorint::ListColumn> columns_;
};

void BM_CsvExport(benchmark::State& state) {
    // The source is built outside the timing, but its rows are generated inside each export.
    const ShownRows rows(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        std::ostringstream out;
        quorint::CsvExport::Export_Listview1(rows, out, ';');
        benchmark::DoNotOptimize(out.str().size());
    }
}
BENCHMARK(BM_CsvExport)->Arg(100000)->Unit(benchmark::kMillisecond);

// The file as first written: the cells joined bare, nothing quoted or computed exactly.
void BM_CsvExportBare(benchmark::State& state) {
    const ShownRows rows(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        std::ostringstream out;
        rows.forEachRow([&out](const std::vector<std::string>& cells) {
            // Cells from the third on, skipping ID and Anulat, each followed by the separator with
            // no quoting; no header row is written.
            for (std::size_t c = 2; c < cells.size(); ++c) out << cells[c] << ';';
            out << "\r\n";
        });
        benchmark::DoNotOptimize(out.str().size());
    }
}
BENCHMARK(BM_CsvExportBare)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
