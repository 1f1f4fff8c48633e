#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "core/documents/series/DocumentNumber.h"
#include "core/documents/series/SeriesNumbering.h"
#include "core/foundation/settings/ProgramSettings.h"
#include "core/foundation/storage/Database.h"
#include "support/CompanyGenerator.h"

namespace {

using quorint::Database;
using quorint::DocumentNumber;
using quorint::SeriesNumbering;
using quorint::bench::CompanyGenerator;

const std::string kPassword = quorint::ProgramSettings::kDefaultDatabasePassword;

// One generated company of the default size (100,000 invoices in series FCT, their lines,
// clients, products and collections), made once and shared by every benchmark.
class GeneratedCompany {
  public:
    GeneratedCompany() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorint-bench-XXXXXX");
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
        folder_ = pattern;
        CompanyGenerator(CompanyGenerator::Options{}).generate(file(), kPassword);
    }
    ~GeneratedCompany() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    std::filesystem::path file() const { return folder_ / "company.db"; }

  private:
    std::filesystem::path folder_;
};

GeneratedCompany& company() {
    static GeneratedCompany instance;
    return instance;
}

// The rule as first written: count the documents of the series, then read every number of
// the series and keep the greatest value; with no document, the series counter.
std::string baselineNext(Database& db, const std::string& seriesType, const std::string& series) {
    auto count = db.prepare(
        "SELECT count(*) FROM tblDocumente WHERE TipDocument LIKE ? || '%' "
        "AND SerieDocument = ? COLLATE NOCASE");
    count.bindAll(seriesType, series);
    count.step();
    if (count.integer(0) > 0) {
        auto scan = db.prepare(
            "SELECT NumarDocument FROM tblDocumente WHERE TipDocument LIKE ? || '%' "
            "AND SerieDocument = ? COLLATE NOCASE");
        scan.bindAll(seriesType, series);
        std::int64_t greatest = 0;
        while (scan.step()) {
            const std::int64_t value = DocumentNumber::valueOf(scan.text(0));
            if (value > greatest) greatest = value;
        }
        return DocumentNumber::following(greatest);
    }
    auto counter = db.prepare(
        "SELECT FurnizorNrCurentDocument FROM tblSeriiDocumenteFurnizor "
        "WHERE FurnizorTipDocument = ? AND FurnizorSerieDocument = ?");
    counter.bindAll(seriesType, series);
    return counter.step() ? counter.text(0) : std::string();
}

void BM_NextNumber_CountAndScan(benchmark::State& state) {
    Database db = Database::open(company().file(), kPassword);
    if (baselineNext(db, "Factura", "FCT") != "100001") {
        state.SkipWithError("the baseline does not find 100001");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(baselineNext(db, "Factura", "FCT"));
}
BENCHMARK(BM_NextNumber_CountAndScan)->Unit(benchmark::kMicrosecond);

void BM_NextNumber_Indexed(benchmark::State& state) {
    Database db = Database::open(company().file(), kPassword);
    SeriesNumbering numbering(db);
    if (numbering.next("Factura", "FCT").number != "100001") {
        state.SkipWithError("the numbering does not find 100001");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(numbering.next("Factura", "FCT"));
}
BENCHMARK(BM_NextNumber_Indexed)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
