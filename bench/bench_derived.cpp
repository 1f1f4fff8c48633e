/*
 * Builds a generated company of 100,000 ten-line invoices, adds one 30-line invoice and a 19% VAT
 * rate, then times two ways of reaching that invoice's lines. The first reads the whole line table
 * and compares a lowercased, concatenated key. The second runs the reversal action through
 * DocumentEditor and DerivedDocuments. company() does all the setup lazily on its first call,
 * which happens before any timed loop, so the cost of generation never lands in a measurement.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "core/configuration/VatRateStore.h"
#include "core/documents/DocumentStore.h"
#include "core/documents/derived/DerivedDocuments.h"
#include "core/documents/editor/DocumentEditor.h"
#include "core/platform/SystemClock.h"
#include "core/text/AmountText.h"
#include "core/text/AsciiText.h"
#include "support/GeneratedCompany.h"
#include "support/SilentPrompter.h"

namespace {

using quorint::Database;
using quorint::DocumentEditor;
using quorint::DocumentStore;
using quorint::bench::CompanyGenerator;
using quorint::bench::GeneratedCompany;

// The scan benchmark requires exactly this many matching lines per round, so the number must equal
// the lines added in company().
constexpr int kSourceLines = 30;
// The scan counts every line under this key, so the key must not be shared with any generated
// invoice, or the count would exceed 30.
const DocumentStore::Key kSource{"Factura", "FCT", "900001"};

// 100,000 invoices of 10 lines (1,000,000 lines), and one more invoice of 30 lines to
// reverse; made once per process.
GeneratedCompany& company() {
    // The size is spelled out rather than left to the defaults, so the scan always walks the same
    // 1,000,000 generated lines plus the 30 added ones.
    static GeneratedCompany instance(
        CompanyGenerator::Options{.invoices = 100000, .linesPerInvoice = 10});
    // The static lambda runs once per process, on the first company() call, after the generator
    // has finished.
    static const bool ready = [] {
        Database& db = instance.db();
        // The lines below name the rate "19% - Normala", so a rate with that name and value has to
        // exist for the editor to match them.
        quorint::VatRateStore(db).add(
            {.DenumireCotaTVA = "Normala", .ValoareCotaTVA = 19, .CotaTVADefault = "x"});
        DocumentStore store(db);
        // The header carries zero totals and no lines yet; its totals are not derived from the
        // lines added below.
        store.addDocument({.TipDocument = kSource.TipDocument,
                           .DataDocument = "2024-06-01 00:00:00",
                           .SerieDocument = kSource.SerieDocument,
                           .NumarDocument = kSource.NumarDocument,
                           .ClientNume = "Client 17 SRL",
                           .TotalValoareValuta_Ron = "0",
                           .RestDePlata = "0"});
        for (int line = 1; line <= kSourceLines; ++line) {
            store.addLine({.TipDocument = kSource.TipDocument,
                           .SerieDocument = kSource.SerieDocument,
                           .NumarDocument = kSource.NumarDocument,
                           .ProdusDenumire = "Produs " + std::to_string(line),
                           .ProdusUM = "buc",
                           .ProdusCantitate = std::to_string(line),
                           .ProdusPretUnitar = "10.25",
                           .ProdusPretUnitarIncExcTVA = false,
                           .ProdusValoareFaraTVA = quorint::AmountText::fmt2(
                               quorint::Amount(line) * quorint::AmountText::read("10.25")),
                           .ProdusValoareTVA = "0",
                           .ProdusCotaTVA = "19% - Normala"});
        }
        return true;
    }();
    static_cast<void>(ready);
    return instance;
}

// This dereferences the lookup without checking it, so company() must have added the source first.
std::int64_t sourceId(Database& db) { return DocumentStore(db).document(kSource)->ID; }

// The source found as first written: every line of the table read, its type, series and
// number glued together and compared without regard to case with the wanted key.
void BM_SourceLinesByScan(benchmark::State& state) {
    Database& db = company().db();
    // The key is lowercased once, outside the loop: "Factura" + "FCT" + "900001" becomes
    // "facturafct900001".
    const std::string wanted = quorint::AsciiText::lower(
        kSource.TipDocument + kSource.SerieDocument + kSource.NumarDocument);
    for (auto _ : state) {
        auto scan = db.prepare(
            "SELECT TipDocument, SerieDocument, NumarDocument, ProdusDenumire, ProdusUM, "
            "ProdusCantitate, ProdusPretUnitar, ProdusCotaTVA, ProdusPretUnitarIncExcTVA "
            "FROM tblProduse");
        int found = 0;
        while (scan.step()) {
            if (quorint::AsciiText::lower(scan.text(0) + scan.text(1) + scan.text(2)) == wanted) {
                ++found;
            }
        }
        // The check runs after every full scan; the break stops the loop at once instead of timing
        // further rounds after the error.
        if (found != kSourceLines) {
            state.SkipWithError("the scan missed lines of the source");
            break;
        }
    }
}
// The count is fixed at three because each round reads about a million rows.
BENCHMARK(BM_SourceLinesByScan)->Unit(benchmark::kMillisecond)->Iterations(3);

// The reversal's action on the 30-line source: the document and its lines found by key, the
// client matched, each line typed through the entry row and "Adauga" (those past the page's
// 23 rows refused as the editor refuses them).
void BM_LoadSourceForReversal(benchmark::State& state) {
    Database& db = company().db();
    quorint::bench::SilentPrompter prompter;
    const quorint::SystemClock clock;
    DocumentEditor editor(db, clock, prompter);
    // The supplier is filled once, outside the loop, and is not refilled on each round.
    editor.Populeaza_Furnizor();
    const std::int64_t id = sourceId(db);
    for (auto _ : state) {
        // The editor is reopened on the reversal entry point before every round, with the clock
        // paused. Only the reversal action is timed, and every round starts from a freshly opened
        // editor.
        state.PauseTiming();
        editor.open(DocumentEditor::EntryPoint::Mnu_factura_storno);
        state.ResumeTiming();
        // A round fails when the action reports false or when no line reached the editor. The
        // lines past the page's 23 rows are expected to be refused.
        if (!quorint::DerivedDocuments(db, editor, prompter).cmdStorno_Click(id, "Factura") ||
            editor.lines().lines().empty()) {
            state.SkipWithError("the source was not loaded");
            break;
        }
    }
}
// Five repetitions are run and only their mean, median and standard deviation are printed.
BENCHMARK(BM_LoadSourceForReversal)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
