#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/documents/parties/PartiesModel.h"
#include "core/foundation/settings/ProgramSettings.h"
#include "core/foundation/storage/Database.h"
#include "core/platform/SystemClock.h"
#include "core/text/AsciiText.h"
#include "support/CompanyGenerator.h"
#include "support/SilentPrompter.h"

namespace {

using quorint::Database;
using quorint::PartiesModel;
using quorint::bench::CompanyGenerator;
using quorint::bench::SilentPrompter;

const std::string kPassword = quorint::ProgramSettings::kDefaultDatabasePassword;

// One generated company of 5,000 clients and 2,000 products, opened once for every benchmark.
class Company {
  public:
    Company() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorint-bench-XXXXXX");
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
        folder_ = pattern;
        CompanyGenerator::Options options;
        options.clients = 5000;
        options.products = 2000;
        options.invoices = 5000;
        options.linesPerInvoice = 3;
        options.collections = 1000;
        CompanyGenerator(options).generate(folder_ / "company.db", kPassword);
        db_ = std::make_unique<Database>(Database::open(folder_ / "company.db", kPassword));
    }
    ~Company() {
        db_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    Database& db() { return *db_; }

  private:
    std::filesystem::path folder_;
    std::unique_ptr<Database> db_;
};

Company& company() {
    static Company instance;
    return instance;
}

// What a user types for one client, key by key, ending in a name that differs from the
// nomenclator's only in letter case.
std::vector<std::string> keyPresses() {
    const std::string name = "client 2718 srl";
    std::vector<std::string> texts;
    for (std::size_t length = 1; length <= name.size(); ++length) {
        texts.push_back(name.substr(0, length));
    }
    return texts;
}

void BM_ClientMatchOnKeyPress(benchmark::State& state) {
    quorint::SystemClock clock;
    SilentPrompter prompter;
    PartiesModel model(company().db(), clock, prompter);
    model.open();
    const auto texts = keyPresses();
    std::size_t next = 0;
    for (auto _ : state) {
        model.client().setName(texts[next]);
        benchmark::DoNotOptimize(model.client().id());
        next = (next + 1) % texts.size();
    }
    if (model.client().items().size() != 5000) state.SkipWithError("not 5,000 clients");
}
BENCHMARK(BM_ClientMatchOnKeyPress)->Unit(benchmark::kMicrosecond);

// The straightforward match: every client row read and compared on each key press.
void BM_ClientMatchOnKeyPressScanningEveryRow(benchmark::State& state) {
    Database& db = company().db();
    auto query = db.prepare("SELECT * FROM tblDateClienti");
    const int nameColumn = query.columnIndex("ClientNume");
    const int idColumn = query.columnIndex("ID");
    const auto texts = keyPresses();
    std::size_t next = 0;
    for (auto _ : state) {
        std::int64_t id = 0;
        query.reset();
        while (query.step()) {
            if (quorint::AsciiText::equalsIgnoringCase(query.text(nameColumn), texts[next])) {
                id = query.integer(idColumn);
            }
        }
        benchmark::DoNotOptimize(id);
        next = (next + 1) % texts.size();
    }
}
BENCHMARK(BM_ClientMatchOnKeyPressScanningEveryRow)->Unit(benchmark::kMicrosecond);

// Opening the editor again, as far as the parties go: client, issuer, delegate, product and
// observation lists, the tick boxes and the dates.
void BM_OpenParties(benchmark::State& state) {
    quorint::SystemClock clock;
    SilentPrompter prompter;
    PartiesModel model(company().db(), clock, prompter);
    for (auto _ : state) {
        model.open();
        benchmark::DoNotOptimize(model.product().items().size());
    }
}
BENCHMARK(BM_OpenParties)->Unit(benchmark::kMillisecond);

// The first opening of a run, when the lists are sorted from scratch.
void BM_OpenPartiesFirstTime(benchmark::State& state) {
    quorint::SystemClock clock;
    SilentPrompter prompter;
    for (auto _ : state) {
        PartiesModel model(company().db(), clock, prompter);
        model.open();
        benchmark::DoNotOptimize(model.product().items().size());
    }
}
BENCHMARK(BM_OpenPartiesFirstTime)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
