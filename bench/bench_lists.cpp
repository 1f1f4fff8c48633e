#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/foundation/settings/ProgramSettings.h"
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

// 100,000 invoices with 1,000,000 lines and 50,000 collections, made once per run before the
// first measurement (main below), so no benchmark times the generation.
GeneratedCompany& company() {
    static GeneratedCompany instance{CompanyGenerator::Options{}};
    return instance;
}

// The same company laid out in the 1 KB pages of the files made before, for the lists' cost of
// the page size: the same rows, read through four times as many pages.
quorint::Database& olderPages() {
    static quorint::Database instance = [] {
        const auto file = company().file().parent_path() / "older-pages.db";
        const std::string key = quorint::ProgramSettings::kDefaultDatabasePassword;
        company().db().exportInto(file, key, quorint::Database::kOlderPageSize);
        return quorint::Database::open(file, key);
    }();
    return instance;
}

quorint::Database& pagesOf(const benchmark::State& state) {
    return state.range(0) == quorint::Database::kOlderPageSize ? olderPages() : company().db();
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

ListModel invoicesTab(ListFilter filter = {}, quorint::Database& db = company().db()) {
    return ListModel(db, ListWindows::reportsDocuments("Factura", false, filter.paid, false),
                     filter);
}

void BM_InvoicesTab_InMemory(benchmark::State& state) {
    quorint::Database& db = company().db();
    for (auto _ : state) {
        Filled filled = fillInMemory(db, "");
        benchmark::DoNotOptimize(filled);
    }
}
BENCHMARK(BM_InvoicesTab_InMemory)->Unit(benchmark::kMillisecond);

// The invoices tab opened: its first screen. The argument is the page size of the file read:
// 4096 as files are made now, 1024 as before.
void BM_InvoicesTab_Query(benchmark::State& state) {
    ListModel list = invoicesTab({}, pagesOf(state));
    for (auto _ : state) {
        list.refresh();
        auto rows = list.rows(0, kScreen);
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = static_cast<double>(list.dataRowCount());
}
BENCHMARK(BM_InvoicesTab_Query)
    ->Arg(quorint::Database::kPageSize)
    ->Arg(quorint::Database::kOlderPageSize)
    ->Unit(benchmark::kMillisecond);

// The invoices tab opened and its end shown at once (Ctrl+End): the last screen, the totals
// rows among it.
void BM_InvoicesTab_End(benchmark::State& state) {
    ListModel list = invoicesTab({}, pagesOf(state));
    for (auto _ : state) {
        list.refresh();
        auto rows = list.rows(list.rowCount() - kScreen, kScreen);
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_InvoicesTab_End)->Arg(quorint::Database::kPageSize)->Unit(benchmark::kMillisecond);

// The first screen and totals of the invoices tab on a connection just opened, as a command of
// quorint-cli or a window opened after the start reads them: every page read is decrypted once.
// The key is derived from the program's password in both cases alike.
void BM_InvoicesTab_FirstRead(benchmark::State& state) {
    const std::string key = quorint::ProgramSettings::kDefaultDatabasePassword;
    const auto file = pagesOf(state).path();
    for (auto _ : state) {
        quorint::Database db = quorint::Database::open(file, key);
        ListModel list = invoicesTab({}, db);
        list.refresh();
        auto rows = list.rows(0, kScreen);
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_InvoicesTab_FirstRead)
    ->Arg(quorint::Database::kPageSize)
    ->Arg(quorint::Database::kOlderPageSize)
    ->Unit(benchmark::kMillisecond);

// Every invoice streamed in the list's order, as an export reads them.
void BM_InvoicesTab_Stream(benchmark::State& state) {
    ListModel list = invoicesTab({}, pagesOf(state));
    for (auto _ : state) {
        std::size_t rows = 0;
        list.forEachRow([&rows](const ListModel::Row& row) { rows += row.cells.size(); });
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_InvoicesTab_Stream)
    ->Arg(quorint::Database::kPageSize)
    ->Arg(quorint::Database::kOlderPageSize)
    ->Unit(benchmark::kMillisecond);

// A key press in the search box: "fct1" finds FCT1, FCT10…, FCT1xxxx.
void BM_Search_InMemory(benchmark::State& state) {
    quorint::Database& db = company().db();
    for (auto _ : state) {
        Filled filled = fillInMemory(db, "fct1");
        benchmark::DoNotOptimize(filled);
    }
}
BENCHMARK(BM_Search_InMemory)->Unit(benchmark::kMillisecond);

void BM_Search_Query(benchmark::State& state) {
    ListModel list = invoicesTab({.search = "fct1"}, pagesOf(state));
    for (auto _ : state) {
        list.refresh();
        auto rows = list.rows(0, kScreen);
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = static_cast<double>(list.dataRowCount());
}
BENCHMARK(BM_Search_Query)
    ->Arg(quorint::Database::kPageSize)
    ->Arg(quorint::Database::kOlderPageSize)
    ->Unit(benchmark::kMillisecond);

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

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    company();
    olderPages();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
