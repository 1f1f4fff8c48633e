#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/configuration/VatRateStore.h"
#include "core/documents/lines/LinesModel.h"
#include "core/documents/parties/PartiesModel.h"
#include "core/documents/registration/RegistrationModel.h"
#include "core/documents/series/SeriesModel.h"
#include "core/documents/series/SeriesNumbering.h"
#include "core/foundation/storage/Database.h"
#include "core/platform/Prompter.h"
#include "core/platform/SystemClock.h"
#include "core/platform/SystemSessionUser.h"
#include "core/reports/ListModel.h"
#include "core/reports/ListWindows.h"
#include "support/GeneratedCompany.h"
#include "support/GeneratedServerCompany.h"

// The same company on both engines in one run: a company file, and a database on the PostgreSQL
// server QUORINT_BENCH_POSTGRES names (the libpq URI of a user who may create databases; the
// server's runs are skipped without it). The argument of each benchmark is the engine.
namespace {

using quorint::Database;
using quorint::ListFilter;
using quorint::ListModel;
using quorint::ListWindows;
using quorint::bench::CompanyGenerator;
using quorint::bench::GeneratedCompany;
using quorint::bench::GeneratedServerCompany;

constexpr int kFile = 0;
constexpr int kServer = 1;

// 100,000 invoices with 1,000,000 lines and 50,000 collections on each engine, made once per
// run before the first measurement (main below), so no benchmark times the generation.
GeneratedCompany& fileCompany() {
    static GeneratedCompany instance{CompanyGenerator::Options{}};
    return instance;
}

GeneratedServerCompany* serverCompany() {
    static const std::unique_ptr<GeneratedServerCompany> instance =
        []() -> std::unique_ptr<GeneratedServerCompany> {
        const char* uri = std::getenv("QUORINT_BENCH_POSTGRES");
        if (uri == nullptr) return nullptr;
        return std::make_unique<GeneratedServerCompany>(uri, CompanyGenerator::Options{});
    }();
    return instance.get();
}

// The company of the engine the benchmark is run for; none when there is no server.
Database* companyOf(benchmark::State& state) {
    if (state.range(0) == kFile) return &fileCompany().db();
    if (GeneratedServerCompany* server = serverCompany()) return &server->db();
    state.SkipWithError("no server: QUORINT_BENCH_POSTGRES is unset");
    return nullptr;
}

void engines(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgName("server")->Arg(kFile)->Arg(kServer);
}

void BM_NextNumber(benchmark::State& state) {
    Database* db = companyOf(state);
    if (db == nullptr) return;
    quorint::SeriesNumbering numbering(*db);
    if (numbering.next("Factura", "FCT").number != "100001") {
        state.SkipWithError("the numbering does not find 100001");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(numbering.next("Factura", "FCT"));
}
BENCHMARK(BM_NextNumber)->Apply(engines)->Unit(benchmark::kMillisecond);

// The rows a screen of the reports window shows.
constexpr std::size_t kScreen = 40;

ListModel invoicesTab(Database& db, ListFilter filter = {}) {
    return ListModel(db, ListWindows::reportsDocuments("Factura", false, filter.paid, false),
                     filter);
}

// A list that fails to read shows no row rather than an error: an empty first reading means
// the engine could not run the list's query (on a server, without the lists' functions), and
// its times would measure nothing.
bool listReads(benchmark::State& state, ListModel& list) {
    list.refresh();
    if (list.dataRowCount() > 0) return true;
    state.SkipWithError("the list reads no invoice on this engine: its query fails");
    return false;
}

// The invoices tab opened: its first screen.
void BM_InvoicesFirstScreen(benchmark::State& state) {
    Database* db = companyOf(state);
    if (db == nullptr) return;
    ListModel list = invoicesTab(*db);
    if (!listReads(state, list)) return;
    for (auto _ : state) {
        list.refresh();
        auto rows = list.rows(0, kScreen);
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = static_cast<double>(list.dataRowCount());
}
BENCHMARK(BM_InvoicesFirstScreen)->Apply(engines)->Unit(benchmark::kMillisecond);

// The invoices tab opened and its end shown at once (Ctrl+End): the last screen, the totals
// rows among it.
void BM_InvoicesEnd(benchmark::State& state) {
    Database* db = companyOf(state);
    if (db == nullptr) return;
    ListModel list = invoicesTab(*db);
    if (!listReads(state, list)) return;
    for (auto _ : state) {
        list.refresh();
        auto rows = list.rows(list.rowCount() - kScreen, kScreen);
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_InvoicesEnd)->Apply(engines)->Unit(benchmark::kMillisecond);

// One key press in the search box while "fct12" is typed: the list filtered again by the text
// so far and its first screen read.
void BM_SearchKeyPress(benchmark::State& state) {
    Database* db = companyOf(state);
    if (db == nullptr) return;
    const std::string typed = "fct12";
    ListModel list = invoicesTab(*db, {.search = typed});
    if (!listReads(state, list)) return;
    std::size_t pressed = 0;
    for (auto _ : state) {
        list.setFilter({.search = typed.substr(0, pressed % typed.size() + 1)});
        ++pressed;
        list.refresh();
        auto rows = list.rows(0, kScreen);
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_SearchKeyPress)->Apply(engines)->Unit(benchmark::kMillisecond);

// Confirms every registration; any message means a save did not go as planned.
class ConfirmingPrompter final : public quorint::Prompter {
  public:
    void showMessage(quorint::MessageIcon, const std::string& text, const std::string&) override {
        message = text;
    }
    bool askYesNo(quorint::MessageIcon, const std::string&, const std::string&) override {
        return true;
    }
    std::optional<std::string> chooseOpenFile(const std::string&, const std::string&) override {
        throw std::logic_error("no file is chosen here");
    }
    std::optional<std::string> chooseSaveFile(const std::string&, const std::string&) override {
        throw std::logic_error("no file is chosen here");
    }
    std::optional<std::string> chooseFolder(const std::string&) override {
        throw std::logic_error("no folder is chosen here");
    }
    std::optional<std::string> askPassword(const std::string&, const std::string&) override {
        throw std::logic_error("no password is asked here");
    }
    void openWithSystemViewer(const std::string&) override {
        throw std::logic_error("nothing is opened here");
    }

    std::string message;
};

// "Inregistrare" of an invoice of 23 lines, as many as a page prints, for a known client, its
// products in the nomenclator. Measured last: the invoices it adds change what the others read.
void BM_RegisterInvoice23Lines(benchmark::State& state) {
    Database* db = companyOf(state);
    if (db == nullptr) return;
    // Called once per repetition: the rate is added by the first only.
    const auto rates = quorint::VatRateStore(*db).list();
    if (std::none_of(rates.begin(), rates.end(), [](const quorint::VatRateRow& rate) {
            return rate.DenumireCotaTVA == "Normala";
        })) {
        quorint::VatRateStore(*db).add(
            {.DenumireCotaTVA = "Normala", .ValoareCotaTVA = 19, .CotaTVADefault = "x"});
    }
    ConfirmingPrompter prompter;
    quorint::SystemClock clock;
    quorint::SeriesModel series(*db, prompter);
    quorint::PartiesModel parties(*db, clock, prompter);
    quorint::LinesModel lines(*db, prompter);
    quorint::SystemSessionUser user;
    quorint::RegistrationModel registration(*db, prompter, series, parties, lines, clock, user);
    series.Mnu_factura_Click();
    parties.Populeaza_Furnizor();
    parties.open();
    lines.Deschide();
    for (int line = 1; line <= quorint::LinesModel::kMaxPrintedRows; ++line) {
        lines.setProdus("Produs " + std::to_string(line));
        lines.setUM("buc");
        lines.setCantitate(std::to_string(line));
        lines.setPretUM(std::to_string(line) + ".25");
        lines.selectCotaTVA(std::size_t{0});
        if (!lines.Adauga().done) {
            state.SkipWithError("a line was refused");
            return;
        }
    }
    for (auto _ : state) {
        state.PauseTiming();
        // As the editor opens again for the next invoice.
        series.Incrementeaza_txtNrDocument("Factura");
        parties.client().setName("Client 17 SRL");
        state.ResumeTiming();
        if (!registration.cmdInregistrare_Click().done || !prompter.message.empty()) {
            state.SkipWithError(
                ("the invoice was not registered as proposed: " + prompter.message).c_str());
            break;
        }
    }
}
BENCHMARK(BM_RegisterInvoice23Lines)
    ->Apply(engines)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    fileCompany();
    serverCompany();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
