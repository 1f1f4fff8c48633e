/*
 * Benchmarks PDF output of invoices against one temporary company built on first use: generated
 * documents, a logo and a stamp bitmap, two-decimal formatting and one 30-line invoice. Both
 * benchmarks reach it through company(), so the expensive setup runs once, outside the timed
 * loops, and the folder is deleted when the static is destroyed at exit. Each benchmark asks the
 * company for a fresh DocumentPdf and writes into its out folder. The batch benchmark also samples
 * the glibc heap in use after every document to report its peaks.
 */
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/configuration/SetariStore.h"
#include "core/documents/DocumentStore.h"
#include "core/foundation/settings/ProgramSettings.h"
#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/Transaction.h"
#include "core/output/files/DocumentPdf.h"
#include "core/platform/SystemClock.h"
#include "support/CompanyGenerator.h"
#include "support/SilentPrompter.h"

namespace {

namespace fs = std::filesystem;

using quorint::Database;
using quorint::DocumentPdf;
using quorint::bench::CompanyGenerator;
using quorint::bench::SilentPrompter;

// The same password creates the generated file and opens it again, so the two must match.
const std::string kPassword = quorint::ProgramSettings::kDefaultDatabasePassword;

// A 24-bit Windows bitmap of the given size, a colour gradient.
void writeBitmap(const fs::path& file, int width, int height) {
    // Each BMP row is padded to a multiple of four bytes: width 301 needs 903 bytes and gets 904,
    // while 600 gives 1,800 unchanged.
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    // The first 54 bytes hold the 14-byte file header and the 40-byte info header; padding and
    // fields left unset stay zero.
    std::string bmp(static_cast<std::size_t>(54 + rowBytes * height), '\0');
    // Writes value little-endian, low byte first, as the BMP format stores its integers.
    const auto put = [&bmp](std::size_t at, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            bmp[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
        }
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    // Whole file size; for 600 by 225 that is 54 + 1,800 * 225 = 405,054 bytes.
    put(2, static_cast<std::uint32_t>(bmp.size()), 4);
    // Pixel data begins right after the two headers.
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, static_cast<std::uint32_t>(width), 4);
    // A positive height stores the rows bottom-up.
    put(22, static_cast<std::uint32_t>(height), 4);
    // One colour plane and 24 bits per pixel, so no palette is needed.
    put(26, 1, 2);
    put(28, 24, 2);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::size_t at = static_cast<std::size_t>(54 + y * rowBytes + x * 3);
            // Bytes go blue, green, red: blue ramps across, green ramps down, and red wraps every
            // 256 pixels along the diagonal.
            bmp[at] = static_cast<char>(x * 255 / width);
            bmp[at + 1] = static_cast<char>(y * 255 / height);
            bmp[at + 2] = static_cast<char>((x + y) % 256);
        }
    }
    // The temporary stream writes and closes at the end of the statement; a failed write is not
    // reported.
    std::ofstream(file, std::ios::binary) << bmp;
}

// A company of 1,000 generated invoices of 10 lines, a logo and a stamp, and one full invoice
// of 30 lines written through the document store (the editor stops at 23 rows).
class PrintCompany {
  public:
    PrintCompany() {
        // mkdtemp replaces the trailing XXXXXX in place, which is why the pattern is a writable
        // std::string rather than a path.
        std::string pattern = (fs::temp_directory_path() / "quorint-bench-print-XXXXXX");
        // A throw here escapes from the static in company(), so the benchmark that first asks for
        // the company fails.
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
        home_ = pattern;
        fs::create_directories(home_ / "db");
        fs::create_directories(home_ / "img");
        fs::create_directories(out());
        CompanyGenerator::Options options;
        options.clients = 200;
        options.products = 300;
        options.invoices = 1000;
        options.linesPerInvoice = 10;
        options.collections = 100;
        // The RO1 in this file name and in the bitmap names must match the company code that
        // action() passes.
        CompanyGenerator(options).generate(home_ / "db" / "RO1.db", kPassword);
        writeBitmap(home_ / "img" / "logo_RO1.bmp", 600, 225);
        writeBitmap(home_ / "img" / "stampila_RO1.bmp", 300, 300);
        // Kept in an optional so the destructor can close it before the folder is removed.
        db_.emplace(Database::open(home_ / "db" / "RO1.db", kPassword));
        quorint::SetariStore settings(*db_);
        quorint::SetariRow row = settings.load();
        // The settings row is loaded, changed and saved whole, so its other settings keep their
        // values.
        row.FormatareZecimale_Valori = "0.00";
        row.FormatareZecimale_Cantitate = "0.00";
        settings.save(row);
        addLongInvoice();
        ids_ = quorint::DocumentStore(*db_).documentIds("Factura");
    }
    ~PrintCompany() {
        db_.reset();
        std::error_code ignored;
        fs::remove_all(home_, ignored);
    }

    Database& db() { return *db_; }
    DocumentPdf action() {
        return DocumentPdf(*db_, prompter_, clock_,
                           {home_, "RO1", home_ / "db" / "RO1.ini",
                            "Generat cu programul de facturare Quorint  v.6.0.37   -   "
                            "www.example.ro",
                            true});
    }
    std::int64_t longInvoice() const { return longInvoice_; }
    // The generated invoices, oldest first.
    const std::vector<std::int64_t>& invoices() const { return ids_; }
    fs::path out() const { return home_ / "out"; }

  private:
    // The header totals agree with the lines: 30 lines of 4 at 25 give 100.00 each, 3,000.00 in
    // all, VAT 30 * 19.00 = 570.00, total 3,570.00. The document and its lines share one
    // transaction, and each line names its document by type, series and number.
    void addLongInvoice() {
        quorint::DocumentStore store(*db_);
        quorint::Transaction transaction(*db_);
        quorint::DocumentRow document{
            .TipDocument = "Factura",
            .DataDocument = "2026-03-05 00:00:00",
            .SerieDocument = "LNG",
            .NumarDocument = "1",
            .ScadentaDocument = "2026-03-20 00:00:00",
            .CotaTVA = "19% - Normala",
            .FurnizorNume = "Firma Bench SRL",
            .FurnizorSediu =
                "Strada Lunga nr. 1, bloc 2, scara 3, etaj 4, apartament 56, "
                "sector 6, Bucuresti",
            .FurnizorJudet = "Judet: Bucuresti",
            .FurnizorCodFiscal = "Cod fiscal: RO1",
            .FurnizorPlatitorTVA = true,
            .FurnizorTelefon = "Telefon: 021 000 0000",
            .ClientNume = "Client Mare SA",
            .ClientSediu = "Bulevardul Eroilor nr. 7, Brasov",
            .ClientCodFiscal = "RO7",
            .EmitentNume = "Ion Pop",
            .Moneda = "RON",
            .TotalValoareValuta_Ron = "3570.00",
            .CursValutar = "1",
            .ProdusTotalValoare = "3000.00",
            .ProdusTotalTVA = "570.00",
            .ProdusTotalGENERAL = "3570.00",
            .Anulat = false,
            .Observatii = "Plata in 15 zile"};
        longInvoice_ = store.addDocument(document);
        for (int l = 1; l <= 30; ++l) {
            store.addLine({.TipDocument = document.TipDocument,
                           .SerieDocument = document.SerieDocument,
                           .NumarDocument = document.NumarDocument,
                           .ProdusDenumire = "Serviciu de imprimare digitala format mare, "
                                             "varianta " +
                                             std::to_string(l),
                           .ProdusUM = "buc",
                           .ProdusCantitate = "4",
                           .ProdusPretUnitar = "25",
                           .ProdusPretUnitarIncExcTVA = false,
                           .ProdusValoareFaraTVA = "100.00",
                           .ProdusValoareTVA = "19.00",
                           .ProdusCotaTVA = "19"});
        }
        transaction.commit();
    }

    fs::path home_;
    std::optional<Database> db_;
    SilentPrompter prompter_;
    quorint::SystemClock clock_;
    std::int64_t longInvoice_ = 0;
    std::vector<std::int64_t> ids_;
};

PrintCompany& company() {
    // Built on the first call, from inside a benchmark body before its timed loop, and destroyed
    // at exit.
    static PrintCompany instance;
    return instance;
}

// From the database to a finished file: records, settings, layout, logo and stamp, written.
void BM_InvoiceOf30LinesToPdf(benchmark::State& state) {
    PrintCompany& c = company();
    DocumentPdf action = c.action();
    const fs::path file = c.out() / "long.pdf";
    for (auto _ : state) {
        // Each iteration rewrites the same file.
        if (!action.write(c.longInvoice(), file)) state.SkipWithError("no invoice");
    }
    state.counters["bytes"] = static_cast<double>(fs::file_size(file));
}
// Five repetitions, of which only the aggregate rows are reported.
BENCHMARK(BM_InvoiceOf30LinesToPdf)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// glibc's count of heap bytes allocated and not yet freed.
std::size_t heapInUse() { return mallinfo2().uordblks; }

// Batch printing: every file into one folder. The heap in use is sampled after each document;
// its peak over a batch of 1,000 is compared with the peak over the first 100 (last run).
void BM_BatchOfInvoices(benchmark::State& state) {
    PrintCompany& c = company();
    // The indexing below needs count to be no larger than invoices().size().
    const std::size_t count = static_cast<std::size_t>(state.range(0));
    std::size_t peak = 0;
    std::size_t peakAtHundred = 0;
    for (auto _ : state) {
        // Clearing the folder and trimming the heap stay out of the timing, so each run starts
        // from an empty folder.
        state.PauseTiming();
        fs::remove_all(c.out());
        fs::create_directories(c.out());
        malloc_trim(0);
        state.ResumeTiming();
        DocumentPdf action = c.action();
        // Reset for each iteration, so the counters report the last run.
        peak = 0;
        for (std::size_t i = 0; i < count; ++i) {
            if (!action.writeInto(c.invoices()[i], c.out())) state.SkipWithError("no invoice");
            peak = std::max(peak, heapInUse());
            if (i + 1 == 100) peakAtHundred = peak;
        }
    }
    // Items are documents: 3 iterations of 1,000 give 3,000.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count));
    state.counters["peak_heap_kB"] = static_cast<double>(peak) / 1024;
    state.counters["peak_heap_at_100_kB"] = static_cast<double>(peakAtHundred) / 1024;
}
BENCHMARK(BM_BatchOfInvoices)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
