#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/configuration/VatRateStore.h"
#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/Transaction.h"
#include "core/nomenclators/InlocuireMultiplaTVAModel.h"
#include "core/nomenclators/NomenclatorModel.h"
#include "core/text/AsciiText.h"
#include "support/CompanyGenerator.h"
#include "support/GeneratedCompany.h"
#include "support/SilentPrompter.h"

namespace {

using quorint::Database;
using quorint::NomenclatorModel;
using quorint::bench::CompanyGenerator;
using quorint::bench::GeneratedCompany;
using quorint::bench::SilentPrompter;

// 5,000 clients and 10,000 products, with two VAT rates to replace between.
GeneratedCompany& company() {
    static GeneratedCompany instance([] {
        CompanyGenerator::Options options;
        options.clients = 5000;
        options.products = 10000;
        options.invoices = 100;
        options.linesPerInvoice = 1;
        options.collections = 10;
        return options;
    }());
    static const bool rates = [] {
        quorint::VatRateStore store(instance.db());
        store.add({.DenumireCotaTVA = "Normala", .ValoareCotaTVA = 21, .CotaTVADefault = "x"});
        store.add({.DenumireCotaTVA = "Normala", .ValoareCotaTVA = 19, .CotaTVADefault = "x"});
        return true;
    }();
    benchmark::DoNotOptimize(rates);
    return instance;
}

// A user typing a client's name and then a fiscal code into the search box, key by key.
std::vector<std::string> keyPresses() {
    std::vector<std::string> texts;
    for (const std::string typed : {"client 2718", "ro27"}) {
        for (std::size_t length = 1; length <= typed.size(); ++length) {
            texts.push_back(typed.substr(0, length));
        }
    }
    texts.push_back("");
    return texts;
}

void BM_ClientSearchPerKeyPress(benchmark::State& state) {
    SilentPrompter prompter;
    NomenclatorModel model(company().db(), prompter);
    model.Deschide(NomenclatorModel::Tab::Clienti);
    if (model.clients().size() != 5000) state.SkipWithError("not 5,000 clients");
    const auto texts = keyPresses();
    std::size_t next = 0;
    for (auto _ : state) {
        model.txtCautare_Change(texts[next]);
        benchmark::DoNotOptimize(model.clients().size());
        next = (next + 1) % texts.size();
    }
}
BENCHMARK(BM_ClientSearchPerKeyPress)->Unit(benchmark::kMillisecond);

// The straightforward refresh: the whole table read on every key press and every row tested
// and turned into list cells in memory.
void BM_ClientSearchPerKeyPressReloadingTheWholeTable(benchmark::State& state) {
    Database& db = company().db();
    const auto texts = keyPresses();
    std::size_t next = 0;
    for (auto _ : state) {
        const std::string search = quorint::AsciiText::lower(texts[next]);
        auto query = db.prepare("SELECT * FROM tblDateClienti");
        std::vector<std::vector<std::string>> list;
        while (query.step()) {
            const std::string name = query.text(query.columnIndex("ClientNume"));
            const std::string code = query.text(query.columnIndex("ClientCodFiscal"));
            if (name.empty() && code.empty()) continue;
            if (quorint::AsciiText::lower(name).find(search) == std::string::npos &&
                quorint::AsciiText::lower(code).find(search) == std::string::npos) {
                continue;
            }
            std::vector<std::string> cells{query.text(query.columnIndex("ID")),
                                           std::to_string(list.size() + 1)};
            for (int column = 0; column < query.columnCount(); ++column) {
                cells.push_back(query.text(column));
            }
            list.push_back(std::move(cells));
        }
        benchmark::DoNotOptimize(list.size());
        next = (next + 1) % texts.size();
    }
}
BENCHMARK(BM_ClientSearchPerKeyPressReloadingTheWholeTable)->Unit(benchmark::kMillisecond);

// A click on "Telefon" over all 5,000 clients: the number key of every cell, sorted.
void BM_ClientSortByNumberColumn(benchmark::State& state) {
    SilentPrompter prompter;
    NomenclatorModel model(company().db(), prompter);
    model.Deschide(NomenclatorModel::Tab::Clienti);
    for (auto _ : state) {
        model.ListView1_ColumnClick(9);
        benchmark::DoNotOptimize(model.clients().front().ID);
    }
}
BENCHMARK(BM_ClientSortByNumberColumn)->Unit(benchmark::kMillisecond);

// Ctrl+A over 10,000 listed products, then "Inlocuieste": every rate written in one
// transaction and the list rebuilt. The rate alternates so every run writes.
void BM_ReplaceRateOf10000ListedProducts(benchmark::State& state) {
    SilentPrompter prompter;
    NomenclatorModel list(company().db(), prompter);
    list.Deschide(NomenclatorModel::Tab::Produse);
    if (list.products().size() != 10000) state.SkipWithError("not 10,000 products");
    std::size_t rate = 0;
    for (auto _ : state) {
        list.selectAllProducts();
        quorint::InlocuireMultiplaTVAModel model(company().db(), prompter, list);
        model.selectCotaTVA(rate);
        if (!model.cmdInlocuieste_Click()) state.SkipWithError("not replaced");
        rate = 1 - rate;
    }
}
BENCHMARK(BM_ReplaceRateOf10000ListedProducts)->Unit(benchmark::kMillisecond);

// Baseline: the straightforward replacement, a statement prepared and run for each selected
// product, then the list read again; in one transaction like the model's, so that the two
// differ by their work and not by ten thousand writes to disk.
void BM_ReplaceRateOf10000ProductsRowByRow(benchmark::State& state) {
    Database& db = company().db();
    SilentPrompter prompter;
    NomenclatorModel list(db, prompter);
    list.Deschide(NomenclatorModel::Tab::Produse);
    std::vector<std::int64_t> ids;
    for (const auto& product : list.products()) ids.push_back(product.ID);
    std::size_t rate = 0;
    for (auto _ : state) {
        const char* item = rate == 0 ? "21% - Normala" : "19% - Normala";
        quorint::Transaction transaction(db);
        for (const std::int64_t id : ids) {
            db.execute("UPDATE tblNomenclator SET CotaTVA = ? WHERE ID = ?", item, id);
        }
        transaction.commit();
        list.Deschide(NomenclatorModel::Tab::Produse);
        benchmark::DoNotOptimize(list.products().size());
        rate = 1 - rate;
    }
}
BENCHMARK(BM_ReplaceRateOf10000ProductsRowByRow)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
