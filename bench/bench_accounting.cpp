#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/documents/DocumentStore.h"
#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/Transaction.h"
#include "core/output/records/PrintRecords.h"
#include "core/reports/SortKey.h"
#include "core/reports/ageing/AgeingList.h"
#include "core/reports/ageing/ClientStatement.h"
#include "core/reports/ageing/ReminderStore.h"
#include "core/reports/journal/SalesJournal.h"
#include "core/text/AmountText.h"
#include "core/text/SearchFold.h"
#include "support/GeneratedCompany.h"

namespace {

using quorint::Amount;
using quorint::AmountText;
using quorint::DocumentStore;
using quorint::SortKey;
using quorint::bench::CompanyGenerator;
using quorint::bench::GeneratedCompany;

// 100,000 invoices with 1,000,000 lines over ten years, and 50,000 collections; every one of the
// 5,000 clients was sent a payment reminder.
GeneratedCompany& company() {
    static GeneratedCompany instance{CompanyGenerator::Options{}};
    static const bool reminded = [] {
        quorint::Transaction transaction(instance.db());
        quorint::ReminderStore reminders(instance.db());
        for (int client = 1; client <= 5000; ++client) {
            reminders.record("Client " + std::to_string(client) + " SRL", "2024-12-01 00:00:00",
                             "client" + std::to_string(client) + "@example.ro");
        }
        transaction.commit();
        return true;
    }();
    static_cast<void>(reminded);
    return instance;
}

// A month in the middle of the ten years: some 830 invoices and their 8,300 lines.
constexpr const char* kFrom = "2020-06-01";
constexpr const char* kTo = "2020-06-30";

// The day the ageing is looked at: after the last invoice, so every bucket holds some.
constexpr std::chrono::year_month_day kToday{std::chrono::year{2025}, std::chrono::January,
                                             std::chrono::day{20}};

void BM_SalesJournalMonth(benchmark::State& state) {
    quorint::SalesJournal journal(company().db());
    for (auto _ : state) {
        journal.load(kFrom, kTo);
        benchmark::DoNotOptimize(journal.total());
    }
    state.counters["invoices"] = static_cast<double>(journal.rows().size());
}
BENCHMARK(BM_SalesJournalMonth)->Unit(benchmark::kMillisecond);

// The journal as the printed documents are gathered: every invoice's ID, then each one read
// with its lines and its sums per rate (PrintRecords), the month's kept.
void BM_SalesJournalMonthDocumentByDocument(benchmark::State& state) {
    quorint::PrintRecords records(company().db());
    std::size_t kept = 0;
    for (auto _ : state) {
        kept = 0;
        std::map<std::string, Amount> sums;
        for (const std::int64_t id : DocumentStore(company().db()).documentIds("Factura")) {
            auto statement =
                company().db().prepare("SELECT DataDocument FROM tblDocumente WHERE ID = ?");
            statement.bindAll(id);
            if (!statement.step()) continue;
            const std::string day = SortKey::date(statement.textView(0)).substr(0, 8);
            if (day < "20200601" || day > "20200630") continue;
            const auto document = records.document(id);
            if (!document) continue;
            ++kept;
            for (const auto& rate : document->vatByRate) {
                sums[rate.rate.toString()] += rate.base + rate.vat;
            }
        }
        benchmark::DoNotOptimize(sums.size());
    }
    state.counters["invoices"] = static_cast<double>(kept);
}
BENCHMARK(BM_SalesJournalMonthDocumentByDocument)->Unit(benchmark::kMillisecond);

void BM_Ageing(benchmark::State& state) {
    quorint::AgeingList list(company().db());
    for (auto _ : state) {
        list.load(kToday);
        benchmark::DoNotOptimize(list.totals().data());
    }
    state.counters["rows"] = static_cast<double>(list.rows().size());
}
BENCHMARK(BM_Ageing)->Unit(benchmark::kMillisecond);

// What the clients owe as the collection window reads the invoices: every document row with
// its columns, the open invoices kept and grouped by client and currency in memory.
void BM_AgeingEveryDocument(benchmark::State& state) {
    quorint::Database& db = company().db();
    std::size_t groups = 0;
    for (auto _ : state) {
        std::unordered_map<std::string, Amount> owed;
        auto documents = db.prepare(
            "SELECT ID, TipDocument, Anulat, ClientID, ClientNume, CursValutar, SerieDocument, "
            "NumarDocument, DataDocument, ScadentaDocument, ProdusTotalValoare, Moneda, "
            "ProdusTotalGENERAL, TotalValoareValuta_Ron, RestDePlata FROM tblDocumente "
            "ORDER BY ID DESC");
        // One row's columns, each read into its place as the store's row struct was: the IDs
        // as numbers, the flag as a flag, the others as texts.
        std::vector<std::string> row(static_cast<std::size_t>(documents.columnCount()));
        while (documents.step()) {
            benchmark::DoNotOptimize(documents.integer(0));
            benchmark::DoNotOptimize(documents.integer(3));
            for (std::size_t column = 4; column < row.size(); ++column) {
                row[column] = documents.text(static_cast<int>(column));
            }
            row[1] = documents.text(1);
            if (documents.yesNo(2).value_or(false) || row[1] != "Factura") continue;
            const Amount rest = AmountText::read(row[14]);
            if (!rest.isPositive()) continue;
            owed[quorint::SearchFold::fold(row[4]) + "\n" + row[11]] += rest;
        }
        groups = owed.size();
        benchmark::DoNotOptimize(owed.size());
    }
    state.counters["rows"] = static_cast<double>(groups);
}
BENCHMARK(BM_AgeingEveryDocument)->Unit(benchmark::kMillisecond);

// One client's statement over all of its history: some 20 invoices and 10 collections among
// 150,000 rows.
void BM_ClientStatement(benchmark::State& state) {
    quorint::ClientStatement statement(company().db());
    for (auto _ : state) {
        statement.load("Client 1234 SRL", "2020-01-01", "2020-12-31", kToday);
        benchmark::DoNotOptimize(statement.rowCount());
    }
    state.counters["rows"] = static_cast<double>(statement.rowCount());
}
BENCHMARK(BM_ClientStatement)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
