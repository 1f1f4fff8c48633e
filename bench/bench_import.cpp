#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/foundation/storage/Database.h"
#include "core/nomenclators/EditClientNomenclatorModel.h"
#include "core/nomenclators/import/NomenclatorImportModel.h"
#include "support/CompanyGenerator.h"
#include "support/GeneratedCompany.h"
#include "support/SilentPrompter.h"

namespace {

using quorint::NomenclatorImportModel;
using quorint::bench::CompanyGenerator;
using quorint::bench::GeneratedCompany;
using quorint::bench::SilentPrompter;

constexpr int kRows = 10000;

// 5,000 clients, 100,000 invoices and 50,000 collections.
GeneratedCompany& company() {
    static GeneratedCompany instance{CompanyGenerator::Options{}};
    return instance;
}

// A fiscal code whose check digit holds: nine digits, the first eight from `body`.
std::string fiscalCode(int body) {
    static constexpr std::string_view kKey = "53217532";
    std::string digits = std::to_string(10000000 + body);
    int sum = 0;
    for (std::size_t i = 0; i < kKey.size(); ++i) sum += (digits[i] - '0') * (kKey[i] - '0');
    return digits + std::to_string(sum * 10 % 11 % 10);
}

// A spreadsheet's export of `kRows` clients no other file of the run names: UTF-8 with its
// mark, semicolons, quoted addresses over two lines, names with Romanian letters, and one row
// in fifty repeating an earlier one.
std::filesystem::path clientFile(int batch) {
    const auto file =
        company().file().parent_path() / ("clienti-" + std::to_string(batch) + ".csv");
    std::ofstream out(file, std::ios::binary);
    out << "\xEF\xBB\xBF"
           "Denumire;CUI;Nr. Reg. Com.;Adresă;Județ;Țara;E-mail;Telefon\r\n";
    for (int row = 0; row < kRows; ++row) {
        const int n = row % 50 == 49 ? batch * kRows + row - 1 : batch * kRows + row;
        out << "Ștefănești Comerț " << n << " SRL;RO" << fiscalCode(n) << ";J40/" << n
            << "/2020;\"Str. Țărănească " << row % 200 << "\r\nBloc " << row % 7
            << "\";Iași;RO;office" << n << "@exemplu.ro;07" << 10000000 + n << "\r\n";
    }
    return file;
}

// "Importa" on a file of 10,000 clients: read, encoding and separator told, columns matched,
// every row checked, duplicates sought among the nomenclator's clients and the earlier rows,
// and the new ones written in one transaction. Each run brings new clients, so the
// nomenclator grows by 9,800 a run.
void BM_Import10000Clients(benchmark::State& state) {
    SilentPrompter prompter;
    int batch = 1;
    for (auto _ : state) {
        state.PauseTiming();
        const auto file = clientFile(batch++);
        state.ResumeTiming();
        NomenclatorImportModel model(company().db(), prompter,
                                     NomenclatorImportModel::Kind::Clienti);
        if (!model.Deschide(file) || !model.Importa()) state.SkipWithError("not imported");
        if (model.summary()->imported != kRows - kRows / 50) state.SkipWithError("rows lost");
    }
    state.counters["rows"] = kRows;
}
BENCHMARK(BM_Import10000Clients)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same clients typed into the client window one by one: each "Adauga" its own
// transaction, as adding them without an import takes. A tenth of the file.
void BM_Add1000ClientsThroughTheClientWindow(benchmark::State& state) {
    SilentPrompter prompter;
    quorint::EditClientNomenclatorModel model(company().db(), prompter);
    int n = 900000;
    for (auto _ : state) {
        for (int row = 0; row < kRows / 10; ++row, ++n) {
            model.Adauga();
            model.set(&quorint::ClientRow::ClientNume, "Ștefănești Comerț " + std::to_string(n));
            model.set(&quorint::ClientRow::ClientCodFiscal, "RO" + fiscalCode(n));
            model.set(&quorint::ClientRow::ClientSediu, "Str. Țărănească 1");
            model.set(&quorint::ClientRow::ClientJudet, "Iași");
            if (!model.cmdAdauga_Click().done) state.SkipWithError("not added");
        }
    }
    state.counters["rows"] = kRows / 10;
}
BENCHMARK(BM_Add1000ClientsThroughTheClientWindow)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
