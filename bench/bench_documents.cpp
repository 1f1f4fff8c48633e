/*
 * Times three steps of working with the invoice series on a generated company of 100,000 invoices
 * in series FCT. The first is finding the next number, once by counting and scanning and once
 * through SeriesNumbering. The second is the series part of opening the invoice editor. The third
 * is registering a full invoice. A local GeneratedCompany class creates a private temporary folder
 * and writes company.db into it, once per process. Each benchmark opens its own Database on that
 * file. The registration benchmark works on a copy, so its new invoices never change the numbers
 * the other benchmarks expect.
 */
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/configuration/VatRateStore.h"
#include "core/documents/lines/LinesModel.h"
#include "core/documents/parties/PartiesModel.h"
#include "core/documents/registration/RegistrationModel.h"
#include "core/documents/series/DocumentNumber.h"
#include "core/documents/series/SeriesModel.h"
#include "core/documents/series/SeriesNumbering.h"
#include "core/foundation/settings/ProgramSettings.h"
#include "core/foundation/storage/Database.h"
#include "core/platform/Prompter.h"
#include "core/platform/SystemClock.h"
#include "core/platform/SystemSessionUser.h"
#include "support/CompanyGenerator.h"

namespace {

using quorint::Database;
using quorint::DocumentNumber;
using quorint::SeriesModel;
using quorint::SeriesNumbering;
using quorint::bench::CompanyGenerator;

// The generator writes the file with this password, and every benchmark opens the file with it.
const std::string kPassword = quorint::ProgramSettings::kDefaultDatabasePassword;

// One generated company of the default size (100,000 invoices in series FCT, their lines,
// clients, products and collections), made once and shared by every benchmark.
class GeneratedCompany {
  public:
    GeneratedCompany() {
        // mkdtemp replaces the trailing XXXXXX in place, so after the call the string holds the
        // path of the folder it created.
        std::string pattern = (std::filesystem::temp_directory_path() / "quorint-bench-XXXXXX");
        // If the folder cannot be created, the constructor throws, and the company is never
        // generated.
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
        folder_ = pattern;
        CompanyGenerator(CompanyGenerator::Options{}).generate(file(), kPassword);
    }
    ~GeneratedCompany() {
        // The error_code overload keeps a failed removal from throwing out of the destructor at
        // process exit.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    // The registration benchmark places its copy beside this file, inside the same temporary
    // folder, so the destructor removes the copy too.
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
    // The LIKE pattern matches any document type that begins with seriesType, and NOCASE makes the
    // series comparison ignore case. The same filter is repeated in the scan below, so both
    // queries see the same rows.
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
            // Every number in the series is read and only the greatest is kept. With the generated
            // numbers running up to 100000, following() should give "100001", which the benchmarks
            // check for.
            const std::int64_t value = DocumentNumber::valueOf(scan.text(0));
            if (value > greatest) greatest = value;
        }
        return DocumentNumber::following(greatest);
    }
    // This path is reached only when the series has no document at all. It falls back to the
    // stored counter, and returns an empty string when the series row itself is missing.
    auto counter = db.prepare(
        "SELECT FurnizorNrCurentDocument FROM tblSeriiDocumenteFurnizor "
        "WHERE FurnizorTipDocument = ? AND FurnizorSerieDocument = ?");
    counter.bindAll(seriesType, series);
    return counter.step() ? counter.text(0) : std::string();
}

void BM_NextNumber_CountAndScan(benchmark::State& state) {
    Database db = Database::open(company().file(), kPassword);
    // The result is checked once, before timing, so a wrong answer skips the benchmark instead of
    // being measured.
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
    // The same 100001 check as the baseline, so both ways are timed on the same correct answer.
    if (numbering.next("Factura", "FCT").number != "100001") {
        state.SkipWithError("the numbering does not find 100001");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(numbering.next("Factura", "FCT"));
}
BENCHMARK(BM_NextNumber_Indexed)->Unit(benchmark::kMicrosecond);

// The series part of opening the invoice editor: the series list, the active mark and the
// number. The company has its series, so nothing is ever asked.
class NoQuestions final : public quorint::Prompter {
  public:
    void showMessage(quorint::MessageIcon, const std::string&, const std::string&) override {
        throw std::logic_error("the editor opened with a message");
    }
    bool askYesNo(quorint::MessageIcon, const std::string&, const std::string&) override {
        throw std::logic_error("the editor opened with a question");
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
};

void BM_OpenInvoiceEditor_Series(benchmark::State& state) {
    Database db = Database::open(company().file(), kPassword);
    NoQuestions prompter;
    SeriesModel model(db, prompter);
    for (auto _ : state) benchmark::DoNotOptimize(model.Mnu_factura_Click());
    // The proposed number is checked only after the loop, using the state left by the last call.
    if (model.number() != "100001") state.SkipWithError("the editor does not propose 100001");
}
BENCHMARK(BM_OpenInvoiceEditor_Series)->Unit(benchmark::kMicrosecond);

// Confirms every registration; any message means a save did not go as planned.
class ConfirmingPrompter final : public quorint::Prompter {
  public:
    // The message is kept and never cleared, so a message from one round still makes every later
    // round fail.
    void showMessage(quorint::MessageIcon, const std::string& text, const std::string&) override {
        message = text;
    }
    // Answers yes to every question, so each confirmation the registration asks for goes ahead.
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

// "Inregistrare" of a full invoice, as many lines as a document prints (a 30-line invoice
// cannot be typed), for a known client, its products in the nomenclator:
// checks, client, issuer and products written back, counter, document, lines, commit, and the
// client list filled again. On a copy, so the other benchmarks keep their company as made.
void BM_RegisterInvoiceFullPage(benchmark::State& state) {
    const std::filesystem::path copy = company().file().parent_path() / "register.db";
    // overwrite_existing makes each run start from a fresh copy of the generated file. Within a
    // run, the registered invoices pile up in that copy.
    std::filesystem::copy_file(company().file(), copy,
                               std::filesystem::copy_options::overwrite_existing);
    Database db = Database::open(copy, kPassword);
    // The rate is added only to the copy, so the rate list has an entry for selectCotaTVA(0) to
    // pick while the shared file stays as generated.
    quorint::VatRateStore(db).add(
        {.DenumireCotaTVA = "Normala", .ValoareCotaTVA = 19, .CotaTVADefault = "x"});
    ConfirmingPrompter prompter;
    quorint::SystemClock clock;
    SeriesModel series(db, prompter);
    quorint::PartiesModel parties(db, clock, prompter);
    quorint::LinesModel lines(db, prompter);
    quorint::SystemSessionUser user;
    quorint::RegistrationModel registration(db, prompter, series, parties, lines, clock, user);
    // Order matters here: the series proposes the number first, then the supplier is filled and
    // the parties opened, and the lines are opened last, before any Adauga.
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
        // A refused line ends the benchmark before any timing starts, since a shorter invoice
        // would measure something else.
        if (!lines.Adauga().done) {
            state.SkipWithError("a line was refused");
            return;
        }
    }
    for (auto _ : state) {
        // Moving to the next number and setting the client again are kept out of the measurement.
        // Each round then registers a new invoice number for the same known client.
        state.PauseTiming();
        // As the editor opens again for the next invoice.
        series.Incrementeaza_txtNrDocument("Factura");
        parties.client().setName("Client 17 SRL");
        state.ResumeTiming();
        // A round counts as a failure when the registration is not done or when any message was
        // shown.
        if (!registration.cmdInregistrare_Click().done || !prompter.message.empty()) {
            state.SkipWithError("the invoice was not registered as proposed");
            break;
        }
    }
}
// Five repetitions are run and only the aggregates are reported, which evens out the cost of the
// commits written to disk.
BENCHMARK(BM_RegisterInvoiceFullPage)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
