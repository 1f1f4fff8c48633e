#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "core/collections/IncasareModel.h"
#include "core/collections/RestDePlata.h"
#include "core/collections/SelIncasareModel.h"
#include "core/configuration/DocumentSeriesStore.h"
#include "core/foundation/storage/Transaction.h"
#include "core/output/files/ReceiptPdf.h"
#include "core/platform/SystemClock.h"
#include "core/text/AmountText.h"
#include "core/text/SearchFold.h"
#include "support/GeneratedCompany.h"
#include "support/SilentPrompter.h"

namespace {

using namespace quorint;
using quorint::bench::GeneratedCompany;
using quorint::bench::SilentPrompter;

constexpr const char* kClient = "Client Benchmark SRL";

// The default company (100,000 invoices, 50,000 collections, 5,000 clients) plus one client
// with 200 open invoices and a receipt series.
GeneratedCompany& company() {
    static GeneratedCompany instance{bench::CompanyGenerator::Options{}};
    static const bool prepared = [] {
        Database& db = instance.db();
        Transaction transaction(db);
        for (int i = 1; i <= 200; ++i) {
            db.execute(
                "INSERT INTO tblDocumente (TipDocument, SerieDocument, NumarDocument, "
                "DataDocument, ClientID, ClientNume, Moneda, TotalValoareValuta_Ron, "
                "ProdusTotalGENERAL, RestDePlata, Anulat) VALUES ('Factura', 'BEN', ?, "
                "'2026-01-05 00:00:00', 1, ?, 'RON', '1000', '1000', '1000', 0)",
                std::to_string(i), kClient);
        }
        DocumentSeriesStore(db).add({.FurnizorTipDocument = "Chitanta",
                                     .FurnizorSerieDocument = "BCH",
                                     .FurnizorNrCurentDocument = 1,
                                     .FurnizorSerieActiva = "activ"});
        transaction.commit();
        return true;
    }();
    static_cast<void>(prepared);
    return instance;
}

// The rows listed, once the first screen of them is read as the window shows it.
std::size_t firstScreen(SelIncasareModel& model) {
    if (model.rowCount() > 0) benchmark::DoNotOptimize(model.row(0));
    return model.rowCount();
}

int clientIndex(const SelIncasareModel& model) {
    const auto& clients = model.clients();
    for (std::size_t i = 0; i < clients.size(); ++i) {
        if (clients[i] == kClient) return static_cast<int>(i);
    }
    return 0;
}

const SystemClock& clock() {
    static const SystemClock instance;
    return instance;
}

// The list of the client's open invoices, refreshed as choosing the client does.
void BM_OpenCollectionList(benchmark::State& state) {
    Database& db = company().db();
    SilentPrompter prompter;
    SelIncasareModel model(db, prompter, clock(), {}, {});
    model.Form_Load();
    const int index = clientIndex(model);
    for (auto _ : state) {
        model.cboClientNume_Click(index);
        benchmark::DoNotOptimize(firstScreen(model));
    }
    state.counters["rows"] = static_cast<double>(model.rowCount());
}
BENCHMARK(BM_OpenCollectionList)->Unit(benchmark::kMillisecond);

// Baseline: the query as first written, every document row read and its client name compared
// in lower case.
void BM_OpenCollectionList_EveryRow(benchmark::State& state) {
    Database& db = company().db();
    for (auto _ : state) {
        auto query = db.prepare(
            "SELECT * FROM tblDocumente WHERE lower(ClientNume) LIKE lower(?) ORDER BY ID DESC");
        query.bindAll(std::string(kClient));
        std::size_t rows = 0;
        while (query.step()) {
            for (int c = 0; c < query.columnCount(); ++c) benchmark::DoNotOptimize(query.text(c));
            ++rows;
        }
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_OpenCollectionList_EveryRow)->Unit(benchmark::kMillisecond);

// The collection window as the user meets it: opened (the client choice filled), the client
// chosen and its open invoices listed.
void BM_CollectionWindowFirstFill(benchmark::State& state) {
    Database& db = company().db();
    SilentPrompter prompter;
    for (auto _ : state) {
        SelIncasareModel model(db, prompter, clock(), {}, {});
        model.Form_Load();
        model.cboClientNume_Click(clientIndex(model));
        benchmark::DoNotOptimize(firstScreen(model));
    }
}
BENCHMARK(BM_CollectionWindowFirstFill)->Unit(benchmark::kMillisecond);

// Baseline: the window as it opened before, every open invoice of every client listed.
void BM_CollectionWindowFirstFill_EveryClient(benchmark::State& state) {
    Database& db = company().db();
    SilentPrompter prompter;
    std::size_t listed = 0;
    for (auto _ : state) {
        SelIncasareModel model(db, prompter, clock(), {}, {});
        model.Form_Load();
        model.setIssuedPeriod(true, std::chrono::year{1900} / 1 / 1,
                              std::chrono::year{2100} / 12 / 31);
        listed = firstScreen(model);
        benchmark::DoNotOptimize(listed);
    }
    state.counters["rows"] = static_cast<double>(listed);
}
BENCHMARK(BM_CollectionWindowFirstFill_EveryClient)->Unit(benchmark::kMillisecond);

// The window as it opens on every client's open invoices, the placeholder chosen: the client
// choice filled, the open invoices counted and the first screen read.
void BM_CollectionWindowOpen(benchmark::State& state) {
    Database& db = company().db();
    SilentPrompter prompter;
    std::size_t listed = 0;
    for (auto _ : state) {
        SelIncasareModel model(db, prompter, clock(), {}, {});
        model.Form_Load();
        listed = firstScreen(model);
        benchmark::DoNotOptimize(listed);
    }
    state.counters["rows"] = static_cast<double>(listed);
}
BENCHMARK(BM_CollectionWindowOpen)->Unit(benchmark::kMillisecond);

// A key typed into the search box of the window opened on every client: "fct1" keeps FCT1,
// FCT10…, FCT1xxxx.
void BM_CollectionWindowSearchKey(benchmark::State& state) {
    Database& db = company().db();
    SilentPrompter prompter;
    SelIncasareModel model(db, prompter, clock(), {}, {});
    model.Form_Load();
    for (auto _ : state) {
        model.txtCautare_Change("fct1");
        benchmark::DoNotOptimize(firstScreen(model));
    }
    state.counters["rows"] = static_cast<double>(model.rowCount());
}
BENCHMARK(BM_CollectionWindowSearchKey)->Unit(benchmark::kMillisecond);

// Baseline: the window's list as it filled itself before, every document read newest first,
// the window's fixed filters and the search applied to each row in memory, the kept rows'
// amounts formatted.
std::size_t fillInMemory(Database& db, const std::string& search) {
    auto query = db.prepare(
        "SELECT ID, TipDocument, Anulat, ClientID, ClientNume, CursValutar, SerieDocument, "
        "NumarDocument, DataDocument, ScadentaDocument, ProdusTotalValoare, Moneda, "
        "ProdusTotalGENERAL, TotalValoareValuta_Ron, RestDePlata FROM tblDocumente "
        "ORDER BY ID DESC");
    std::vector<std::vector<std::string>> rows;
    while (query.step()) {
        if (query.text(11) != "RON" || query.text(1) != "Factura") continue;
        if (query.yesNo(2).value_or(false)) continue;
        const std::string series = query.text(6) + query.text(7);
        if (!SearchFold::contains(series, search)) continue;
        const Amount rest = AmountText::read(query.text(14));
        if (!rest.isPositive()) continue;
        rows.push_back({std::to_string(query.integer(0)), query.text(4), query.text(5), series,
                        query.text(8), query.text(9), query.text(10), query.text(11),
                        AmountText::format(AmountText::read(query.text(12)), "0.00"),
                        AmountText::format(rest, "0.00")});
    }
    return rows.size();
}

void BM_CollectionWindowOpen_InMemory(benchmark::State& state) {
    Database& db = company().db();
    for (auto _ : state) benchmark::DoNotOptimize(fillInMemory(db, ""));
}
BENCHMARK(BM_CollectionWindowOpen_InMemory)->Unit(benchmark::kMillisecond);

void BM_CollectionWindowSearchKey_InMemory(benchmark::State& state) {
    Database& db = company().db();
    for (auto _ : state) benchmark::DoNotOptimize(fillInMemory(db, "fct1"));
}
BENCHMARK(BM_CollectionWindowSearchKey_InMemory)->Unit(benchmark::kMillisecond);

// A collection against 20 invoices from the window's opening to the commit: the window opened
// on the client, 20 invoices ticked, the receipt registered with the recomputation of what it
// touches, and written to disk. Each round lowers the same 20 rests by 1.25, so the rounds are
// counted well within what those invoices owe.
void BM_RegisterCollection20(benchmark::State& state) {
    Database& db = company().db();
    SilentPrompter prompter;
    for (auto _ : state) {
        SelIncasareModel invoices(db, prompter, clock(), {}, {});
        invoices.Form_Load();
        invoices.cboClientNume_Click(clientIndex(invoices));
        for (std::size_t row = 0; row < 20; ++row) {
            invoices.tick(row, true);
            invoices.txtValDeIncasat_Change("1.25");
        }
        invoices.cmdIncasare_Click();
        IncasareModel collection(db, prompter, clock(), invoices);
        collection.Form_Load();
        collection.cboTipDocumentIncasare_Click("Chitanta");
        if (!collection.cmdIncaseaza_Click()) state.SkipWithError("not registered");
    }
}
BENCHMARK(BM_RegisterCollection20)->Iterations(100)->Unit(benchmark::kMillisecond);

// Baseline: the whole recomputation start-up runs.
void BM_RecalculeazaRestDePlata_Full(benchmark::State& state) {
    Database& db = company().db();
    for (auto _ : state) {
        Transaction outer(db, Transaction::Mode::Immediate);
        RestDePlata::Recalculeaza_RestDePlata(db);
    }
}
BENCHMARK(BM_RecalculeazaRestDePlata_Full)->Unit(benchmark::kMillisecond);

void BM_PrintReceipt(benchmark::State& state) {
    Database& db = company().db();
    SilentPrompter prompter;
    const auto folder = std::filesystem::temp_directory_path();
    ReceiptPdf receipt(db, prompter, clock(),
                       {folder, "RO1", folder / "none.ini", "Quorint", true});
    const auto file = folder / "quorint-bench-receipt.pdf";
    for (auto _ : state) {
        if (!receipt.write(1, file)) state.SkipWithError("no collection 1");
    }
    std::filesystem::remove(file);
}
BENCHMARK(BM_PrintReceipt)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
