/*
 * Micro-benchmarks of three currency and wording routines: parsing a generated ten-day rates feed,
 * spelling amounts in words, and working out an effective rate from two fixed strings.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/documents/currency/BnrFeed.h"
#include "core/documents/currency/ExchangeRates.h"
#include "core/documents/words/mdlCifreInText.h"

namespace {

// nbrfxrates10days.xml as the bank writes it: ten days of 38 currencies, about 20 KB.
std::string tenDaysFeed() {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><DataSet xmlns=\"https://www.bnr.ro/xsd\">"
        "<Header><Publisher>National Bank of Romania</Publisher></Header><Body>"
        "<Subject>Reference rates</Subject><OrigCurrency>RON</OrigCurrency>";
    // Days run from 10 down to 1, so the newest comes first; days below 10 get a leading zero.
    for (int day = 10; day >= 1; --day) {
        xml += "<Cube date=\"2026-12-" + std::string(day < 10 ? "0" : "") + std::to_string(day) +
               "\">";
        for (int currency = 0; currency < 38; ++currency) {
            // Three-letter codes that stay distinct for the 38 indices: 0 gives AAX, 27 gives BBX,
            // 37 gives LBX.
            const std::string code{static_cast<char>('A' + currency % 26),
                                   static_cast<char>('A' + currency / 26), 'X'};
            // Every seventh currency carries multiplier 100; the value grows with index and day,
            // so currency 2 on day 3 reads 4.1077.
            xml += "<Rate currency=\"" + code + "\"" +
                   (currency % 7 == 0 ? " multiplier=\"100\"" : "") + ">4." +
                   std::to_string(1000 + currency * 37 + day) + "</Rate>";
        }
        // EUR and USD are added each day beside the generated codes; day 10 gives EUR 4.9720.
        xml += "<Rate currency=\"EUR\">4.97" + std::to_string(10 + day) +
               "</Rate><Rate currency=\"USD\">4.55" + std::to_string(10 + day) + "</Rate></Cube>";
    }
    return xml + "</Body></DataSet>";
}

void BM_BnrFeedTenDays(benchmark::State& state) {
    // Built once, outside the timing, so only parsing is measured.
    const std::string xml = tenDaysFeed();
    for (auto _ : state) {
        auto cubes = quorint::BnrFeed::parse(xml);
        benchmark::DoNotOptimize(cubes);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(xml.size()));
}
BENCHMARK(BM_BnrFeedTenDays);

// A receipt's amount line spells the amount twice at most; this is the cost of one.
void BM_SumaInLei(benchmark::State& state) {
    // From under one unit up to twelve integer digits, to cover both short and long spellings.
    const std::vector<std::string> amounts = {"0.50", "21", "1250.05", "1234567890.99",
                                              "999999999999.99"};
    for (auto _ : state) {
        for (const auto& amount : amounts) {
            auto words = quorint::mdlCifreInText::SumaInLei(amount);
            benchmark::DoNotOptimize(words);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(amounts.size()));
}
BENCHMARK(BM_SumaInLei);

void BM_EffectiveRate(benchmark::State& state) {
    for (auto _ : state) {
        auto rate = quorint::ExchangeRates::effective("4.9712", "1");
        benchmark::DoNotOptimize(rate);
    }
}
BENCHMARK(BM_EffectiveRate);

}  // namespace

BENCHMARK_MAIN();
