#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/collections/RestDePlata.h"
#include "core/foundation/registry/SelectCompanyModel.h"
#include "core/foundation/settings/IniFile.h"
#include "core/foundation/settings/ProgramSettings.h"
#include "core/foundation/startup/StartUp.h"
#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/RestWatch.h"
#include "core/foundation/storage/Transaction.h"
#include "core/platform/HomeFolder.h"
#include "core/platform/SystemClock.h"
#include "core/text/Amount.h"
#include "core/text/AmountText.h"
#include "support/CompanyGenerator.h"
#include "support/SilentPrompter.h"

namespace {

using quorint::Amount;
using quorint::AmountText;
using quorint::Database;
using quorint::Transaction;
using quorint::bench::CompanyGenerator;
using quorint::bench::SilentPrompter;

const std::string kPassword = quorint::ProgramSettings::kDefaultDatabasePassword;
constexpr const char* kCui = "RO99887766";

// Each size is generated once into a temporary folder and reused by every benchmark.
class GeneratedCompanies {
  public:
    GeneratedCompanies() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorint-bench-XXXXXX");
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
        folder_ = pattern;
    }
    ~GeneratedCompanies() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    const std::filesystem::path& get(int invoices, int collections) {
        const auto key = std::make_pair(invoices, collections);
        auto found = files_.find(key);
        if (found != files_.end()) return found->second;
        CompanyGenerator::Options options;
        options.invoices = invoices;
        options.collections = collections;
        options.clients = 2000;
        options.products = 1000;
        options.linesPerInvoice = 3;
        // A home folder of its own per size, so that the program's start-up can open it.
        const quorint::HomeFolder home(folder_ / ("home-" + std::to_string(invoices)));
        std::filesystem::create_directories(home.db());
        const auto file = home.companyDatabase(kCui);
        CompanyGenerator(options).generate(file, kPassword);
        quorint::IniFile::INIwrite(home.companySettings(kCui), "Main", "FurnizorNume",
                                   "Bench Company SRL");
        return files_.emplace(key, file).first->second;
    }

  private:
    std::filesystem::path folder_;
    std::map<std::pair<int, int>, std::filesystem::path> files_;
};

GeneratedCompanies& companies() {
    static GeneratedCompanies instance;
    return instance;
}

std::string trimBlanks(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The straightforward recomputation: one LIKE scan of the collections per open invoice. Kept
// in one transaction, so the comparison measures the scans, not the commits.
void baselineRecalculation(Database& db) {
    struct Kept {
        std::int64_t id;
        std::string pattern;
        std::string total;
    };
    Transaction transaction(db, Transaction::Mode::Immediate);
    std::vector<Kept> kept;
    auto invoices = db.prepare(
        "SELECT ID, SerieDocument, NumarDocument, TotalValoareValuta_Ron, RestDePlata "
        "FROM tblDocumente WHERE TipDocument = 'Factura'");
    while (invoices.step()) {
        if (AmountText::read(invoices.text(4)).isZero()) continue;
        kept.push_back({invoices.integer(0),
                        "%" + trimBlanks(invoices.text(1)) + trimBlanks(invoices.text(2)) + "%",
                        invoices.text(3)});
    }
    auto collections = db.prepare(
        "SELECT ValoareIncasare, Date_Factura FROM tblIncasari "
        "WHERE Anulat = 0 AND Date_Factura LIKE ?");
    auto update = db.prepare("UPDATE tblDocumente SET RestDePlata = ? WHERE ID = ?");
    for (const Kept& invoice : kept) {
        collections.bind(1, invoice.pattern);
        Amount sum;
        bool several = false;
        while (collections.step()) {
            sum += AmountText::read(collections.text(0));
            const std::string text = collections.text(1);
            several = several || std::count(text.begin(), text.end(), ',') >= 2;
        }
        collections.reset();
        if (several) continue;
        update.bindAll(AmountText::plain(AmountText::read(invoice.total) - sum), invoice.id).run();
    }
    transaction.commit();
}

// The rests as generated, put back before every measured run so each starts from one state.
class RestSnapshot {
  public:
    explicit RestSnapshot(Database& db) {
        auto query = db.prepare("SELECT ID, RestDePlata FROM tblDocumente");
        while (query.step()) rows_.emplace_back(query.integer(0), query.text(1));
    }

    void restore(Database& db) const {
        Transaction transaction(db);
        auto update = db.prepare("UPDATE tblDocumente SET RestDePlata = ? WHERE ID = ?");
        for (const auto& [id, rest] : rows_) update.bindAll(rest, id).run();
        transaction.commit();
    }

  private:
    std::vector<std::pair<std::int64_t, std::string>> rows_;
};

void BM_OpenCompany(benchmark::State& state) {
    const auto& file =
        companies().get(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        Database db = Database::open(file, kPassword);
        auto query = db.prepare("SELECT FurnizorNume FROM tblDateFurnizor WHERE ID = 1");
        benchmark::DoNotOptimize(query.step());
    }
}

// The program's opening of a company whose rests are right (as the program keeps them): the
// connection, the schema check, the settings switches and the rests' watch, as a command of
// quorint-cli or the main window pays it, with the key derived from the program's password.
void BM_OpenCompanyWithRestsRight(benchmark::State& state) {
    const auto& file =
        companies().get(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const quorint::HomeFolder home(file.parent_path().parent_path());
    const quorint::ProgramSettings settings(home.configIni());
    const quorint::SystemClock clock;
    SilentPrompter prompter;
    const auto company = quorint::SelectCompanyModel::companyFor(home, kCui);
    for (auto _ : state) {
        quorint::StartUp startUp(home, home.root(), settings, prompter, clock);
        if (startUp.openCompany(company) != quorint::CompanyConnection::Result::Opened) {
            state.SkipWithError("not opened");
        }
        if (quorint::RestWatch::restsMayBeWrong(startUp.connection().db())) {
            state.SkipWithError("the rests were not right");
        }
    }
}

// Baseline: the same opening followed by the recomputation of every rest, as every opening
// did before the watch.
void BM_OpenCompanyRecomputingRests(benchmark::State& state) {
    const auto& file =
        companies().get(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const quorint::HomeFolder home(file.parent_path().parent_path());
    const quorint::ProgramSettings settings(home.configIni());
    const quorint::SystemClock clock;
    SilentPrompter prompter;
    const auto company = quorint::SelectCompanyModel::companyFor(home, kCui);
    for (auto _ : state) {
        quorint::StartUp startUp(home, home.root(), settings, prompter, clock);
        startUp.openCompany(company);
        quorint::RestDePlata::Recalculeaza_RestDePlata(startUp.connection().db());
    }
}

template <typename Recalculation>
void measureRecalculation(benchmark::State& state, Recalculation recalculate) {
    const auto& file =
        companies().get(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    Database db = Database::open(file, kPassword);
    const RestSnapshot snapshot(db);
    for (auto _ : state) {
        state.PauseTiming();
        snapshot.restore(db);
        state.ResumeTiming();
        recalculate(db);
    }
    snapshot.restore(db);
    state.counters["invoices"] = static_cast<double>(state.range(0));
    state.counters["collections"] = static_cast<double>(state.range(1));
}

// Texts as the collections and documents hold them: two decimals, some with a currency after.
std::vector<std::string> amountTexts() {
    std::vector<std::string> texts;
    for (int i = 0; i < 10000; ++i) {
        std::string text = std::to_string(i * 7919 % 1000000) + "." + std::to_string(10 + i % 90) +
                           (i % 5 == 0 ? " lei" : "");
        texts.push_back(std::move(text));
    }
    return texts;
}

// Each text read, added to a running total, and the total written with two decimals.
void BM_AmountReadAddWrite(benchmark::State& state) {
    const auto texts = amountTexts();
    for (auto _ : state) {
        Amount total;
        for (const std::string& text : texts) {
            total += AmountText::read(text);
            benchmark::DoNotOptimize(AmountText::fmt2(total));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}

// The same work in binary floating point, for the cost of exactness: strtod, +, and a fixed
// two-decimal to_chars (which does not round as the program's rule does).
void BM_AmountReadAddWrite_Double(benchmark::State& state) {
    const auto texts = amountTexts();
    char buffer[64];
    for (auto _ : state) {
        double total = 0;
        for (const std::string& text : texts) {
            total += std::strtod(text.c_str(), nullptr);
            const auto end =
                std::to_chars(buffer, buffer + sizeof buffer, total, std::chars_format::fixed, 2);
            benchmark::DoNotOptimize(std::string(buffer, end.ptr));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}

void BM_Recalculeaza_RestDePlata(benchmark::State& state) {
    measureRecalculation(state, quorint::RestDePlata::Recalculeaza_RestDePlata);
}

void BM_Recalculeaza_RestDePlata_Baseline(benchmark::State& state) {
    measureRecalculation(state, baselineRecalculation);
}

}  // namespace

BENCHMARK(BM_AmountReadAddWrite);
BENCHMARK(BM_AmountReadAddWrite_Double);
BENCHMARK(BM_OpenCompany)
    ->Args({20000, 10000})
    ->Args({100000, 50000})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenCompanyWithRestsRight)
    ->Args({0, 0})
    ->Args({10000, 5000})
    ->Args({100000, 50000})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenCompanyRecomputingRests)
    ->Args({10000, 5000})
    ->Args({100000, 50000})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Recalculeaza_RestDePlata)
    ->Args({20000, 10000})
    ->Args({50000, 25000})
    ->Args({100000, 50000})
    ->Unit(benchmark::kMillisecond);
// Seconds per run at the smallest size already; the larger sizes would take minutes.
BENCHMARK(BM_Recalculeaza_RestDePlata_Baseline)
    ->Args({20000, 10000})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
