#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/foundation/storage/Database.h"
#include "core/reports/ListModel.h"
#include "core/reports/ListWindows.h"
#include "core/reports/SortKey.h"
#include "core/text/Amount.h"
#include "core/text/AmountText.h"
#include "core/text/SearchFold.h"
#include "support/GeneratedCompany.h"

namespace {

using quorint::Amount;
using quorint::AmountText;
using quorint::ListFilter;
using quorint::ListModel;
using quorint::ListWindows;
using quorint::SearchFold;
using quorint::SortKey;
using quorint::bench::CompanyGenerator;
using quorint::bench::GeneratedCompany;

// 100,000 invoices with 1,000,000 lines and 50,000 collections, made once per run.
GeneratedCompany& company() {
    static GeneratedCompany instance{CompanyGenerator::Options{}};
    return instance;
}

// The rows a screen of the reports window shows.
constexpr std::size_t kScreen = 40;

// The invoices tab as the list always filled itself: every invoice read, each filter applied
// to the row in memory, the amounts formatted and summed, every row kept for the list.
struct Filled {
    std::vector<std::vector<std::string>> rows;
    Amount valueRon;
    Amount rest;
};

Filled fillInMemory(quorint::Database& db, const std::string& search) {
    Filled filled;
    auto query = db.prepare(
        "SELECT ID, Anulat, ClientNume, TipDocument, SerieDocument, NumarDocument, DataDocument, "
        "ScadentaDocument, ProdusTotalValoare, TotalValoareValuta_Ron, ProdusTotalGENERAL, "
        "RestDePlata, Moneda, CursValutar FROM tblDocumente WHERE TipDocument LIKE 'Factura%' "
        "ORDER BY ID DESC");
    const std::string needle = SearchFold::fold(search);
    while (query.step()) {
        const std::string series = query.text(4) + query.text(5);
        if (!needle.empty() && SearchFold::fold(query.text(2)).find(needle) == std::string::npos &&
            SearchFold::fold(series).find(needle) == std::string::npos) {
            continue;
        }
        std::vector<std::string> cells;
        for (int column = 0; column < 14; ++column) cells.push_back(query.text(column));
        cells[4] = series;
        const Amount ron = AmountText::read(query.text(10));
        const Amount rest = AmountText::read(query.text(11));
        cells[10] = AmountText::format(ron, "0.00");
        cells[11] = AmountText::format(rest, "0.00");
        filled.valueRon += ron;
        filled.rest += rest;
        filled.rows.push_back(std::move(cells));
    }
    return filled;
}

ListModel invoicesTab(ListFilter filter = {}) {
    return ListModel(company().db(),
                     ListWindows::reportsDocuments("Factura", false, filter.paid, false), filter);
}

void BM_InvoicesTab_InMemory(benchmark::State& state) {
    for (auto _ : state) {
        Filled filled = fillInMemory(company().db(), "");
        benchmark::DoNotOptimize(filled);
    }
}
BENCHMARK(BM_InvoicesTab_InMemory)->Unit(benchmark::kMillisecond);

void BM_InvoicesTab_Query(benchmark::State& state) {
    ListModel list = invoicesTab();
    for (auto _ : state) {
        list.refresh();
        auto rows = list.rows(0, kScreen);
        benchmark::DoNotOptimize(rows);
        benchmark::DoNotOptimize(list.totalsRows());
    }
    state.counters["rows"] = static_cast<double>(list.dataRowCount());
}
BENCHMARK(BM_InvoicesTab_Query)->Unit(benchmark::kMillisecond);

// A key press in the search box: "fct1" finds FCT1, FCT10…, FCT1xxxx.
void BM_Search_InMemory(benchmark::State& state) {
    for (auto _ : state) {
        Filled filled = fillInMemory(company().db(), "fct1");
        benchmark::DoNotOptimize(filled);
    }
}
BENCHMARK(BM_Search_InMemory)->Unit(benchmark::kMillisecond);

void BM_Search_Query(benchmark::State& state) {
    ListModel list = invoicesTab({.search = "fct1"});
    for (auto _ : state) {
        list.refresh();
        auto rows = list.rows(0, kScreen);
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = static_cast<double>(list.dataRowCount());
}
BENCHMARK(BM_Search_Query)->Unit(benchmark::kMillisecond);

// A click on "Data emiterii" over every invoice: keys made and the rows sorted in memory.
void BM_SortByDate_InMemory(benchmark::State& state) {
    Filled filled = fillInMemory(company().db(), "");
    for (auto _ : state) {
        std::vector<std::pair<std::string, std::size_t>> keys;
        keys.reserve(filled.rows.size());
        for (std::size_t i = 0; i < filled.rows.size(); ++i) {
            keys.emplace_back(SortKey::date(filled.rows[i][6]), i);
        }
        std::stable_sort(keys.begin(), keys.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        benchmark::DoNotOptimize(keys);
    }
}
BENCHMARK(BM_SortByDate_InMemory)->Unit(benchmark::kMillisecond);

// A click on a column header over every invoice: "Data emiterii" (6) or "Valoare(RON)" (10).
void BM_Sort_Query(benchmark::State& state) {
    ListModel list = invoicesTab();
    list.refresh();
    const auto column = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        list.Sorteaza_Coloana(column);
        auto rows = list.rows(0, kScreen);
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_Sort_Query)->Arg(6)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
