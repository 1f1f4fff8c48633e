#include <benchmark/benchmark.h>

#include <cstddef>
#include <nlohmann/json.hpp>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "cli/ListCommand.h"
#include "core/efactura/spv/SpvService.h"
#include "core/reports/ListModel.h"
#include "core/reports/ListRowSource.h"
#include "core/reports/ListWindows.h"
#include "core/reports/csv/CsvExport.h"
#include "support/GeneratedCompany.h"

namespace {

using quorint::ListCommand;
using quorint::ListModel;
using quorint::bench::CompanyGenerator;
using quorint::bench::GeneratedCompany;

// 100,000 invoices with 1,000,000 lines and 50,000 collections, made once before the first
// measurement.
GeneratedCompany& company() {
    static GeneratedCompany instance{CompanyGenerator::Options{}};
    return instance;
}

// Counts what is written and keeps none of it, as a pipe to another program would.
class Discard final : public std::streambuf {
  public:
    std::size_t written = 0;

  protected:
    int overflow(int c) override {
        ++written;
        return c;
    }
    std::streamsize xsputn(const char*, std::streamsize count) override {
        written += static_cast<std::size_t>(count);
        return count;
    }
};

ListModel invoices() {
    return ListModel(company().db(),
                     quorint::ListWindows::reportsDocuments(
                         "Factura", false, quorint::ListFilter::Paid::Toate, false));
}

// `list documents --csv` and `--json` as quorint-cli runs them, after the opening: the rows
// streamed from the database to the output as they are read.
void BM_ListDocuments(benchmark::State& state, bool json) {
    Discard sink;
    std::ostream out(&sink);
    std::ostream err(&sink);
    ListCommand::Options options;
    if (!json) options.csv = "-";
    for (auto _ : state) {
        if (ListCommand(company().db(), out, err).run("documents", options, json) != 0) {
            state.SkipWithError("the list failed");
        }
    }
    state.counters["bytes"] =
        static_cast<double>(sink.written) / static_cast<double>(state.iterations());
}
BENCHMARK_CAPTURE(BM_ListDocuments, Csv, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ListDocuments, Json, true)->Unit(benchmark::kMillisecond);

// Baseline CSV: the list refreshed, then read again in groups of 2,000 rows by their IDs
// through a new statement for each 500, every cell's column found by its name.
class RereadRows final : public quorint::ListRowSource {
  public:
    explicit RereadRows(ListModel& list) : list_(list) {}
    std::vector<quorint::ListColumn> columns() const override { return list_.columns(); }
    std::size_t rowCount() const override { return list_.rowCount(); }
    void forEachRow(const Visit& visit) const override {
        for (std::size_t first = 0; first < list_.rowCount(); first += 2000) {
            for (const ListModel::Row& row : list_.rows(first, 2000)) visit(row.cells);
        }
    }

  private:
    ListModel& list_;
};

void BM_ListDocumentsCsv_Reread(benchmark::State& state) {
    Discard sink;
    std::ostream out(&sink);
    for (auto _ : state) {
        ListModel list = invoices();
        list.refresh();
        quorint::CsvExport::Export_Listview1(RereadRows(list), out, ',');
    }
}
BENCHMARK(BM_ListDocumentsCsv_Reread)->Unit(benchmark::kMillisecond);

// Baseline JSON: every row held, the whole answer built, then printed.
void BM_ListDocumentsJson_Whole(benchmark::State& state) {
    Discard sink;
    std::ostream out(&sink);
    for (auto _ : state) {
        ListModel list = invoices();
        list.refresh();
        const auto rows = list.rows(0, list.rowCount());
        nlohmann::json listed = nlohmann::json::array();
        for (const ListModel::Row& row : rows) {
            if (row.kind != ListModel::Row::Kind::Data) continue;
            nlohmann::json object = nlohmann::json::object();
            for (std::size_t i = 0; i < list.columns().size(); ++i) {
                if (!list.columns()[i].header.empty()) {
                    object[list.columns()[i].header] = row.cells[i];
                }
            }
            object["eFactura"] = quorint::SpvService::stateOf(company().db(), row.id);
            listed.push_back(std::move(object));
        }
        out << nlohmann::json{{"rows", listed}}.dump(2) << '\n';
    }
}
BENCHMARK(BM_ListDocumentsJson_Whole)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    company();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
