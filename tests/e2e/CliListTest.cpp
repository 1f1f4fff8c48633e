#include <gtest/gtest.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "CliInstallation.h"
#include "core/collections/CollectionStore.h"
#include "core/documents/DocumentRow.h"
#include "core/documents/DocumentStore.h"
#include "core/foundation/storage/Database.h"

namespace quorint::test {
namespace {

using Json = nlohmann::json;

// The demonstration company with three invoices and two collections of clients whose names
// no demonstration document carries, so a search finds only them.
class CliListTest : public CliInstallation {
  protected:
    CliListTest() {
        EXPECT_EQ(cli({"companies"}).exitCode, 0);
        Database db = demo();
        DocumentStore documents(db);
        const auto invoice = [](const char* client, const char* number, const char* currency,
                                const char* total, const char* ron) {
            return DocumentRow{.TipDocument = "Factura",
                               .DataDocument = "2024-03-05 00:00:00",
                               .SerieDocument = "ZZ",
                               .NumarDocument = number,
                               .ScadentaDocument = "2024-04-05 00:00:00",
                               .ClientNume = client,
                               .Moneda = currency,
                               .TotalValoareValuta_Ron = total,
                               .ProdusTotalValoare = total,
                               .ProdusTotalGENERAL = ron,
                               .RestDePlata = total,
                               .Anulat = false};
        };
        ids_.push_back(documents.addDocument(invoice("Zeta Unu SRL", "1", "RON", "100", "100")));
        ids_.push_back(documents.addDocument(invoice("Zeta Doi SRL", "2", "EUR", "10", "49.75")));
        ids_.push_back(documents.addDocument(invoice("Zeta Trei SRL", "3", "EUR", "20.5", "102")));
        CollectionStore collections(db);
        collections.addCollection({.TipIncasare = "CEC",
                                   .DataIncasare = "2024-03-06 00:00:00",
                                   .NumarDocument = "1",
                                   .ClientNume = "Zeta Unu SRL",
                                   .ValoareIncasare = "60",
                                   .Moneda = "RON"});
        collections.addCollection({.TipIncasare = "Chitanta",
                                   .DataIncasare = "2024-03-07 00:00:00",
                                   .SerieChitanta = "ZC",
                                   .NumarDocument = "1",
                                   .ClientNume = "Zeta Doi SRL",
                                   .ValoareIncasare = "5",
                                   .Moneda = "RON"});
    }

    std::string id(std::size_t i) const { return std::to_string(ids_.at(i)); }

    std::vector<std::int64_t> ids_;
};

TEST_F(CliListTest, DocumentsAreListedAsTheWindowShowsThemWithTheTotalsLast) {
    const auto result = cli({"--company", "Demo", "list", "documents", "--search", "zeta"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out,
              std::string(
                  "ID\tAnulat\tNr.crt\tCumparator\tTip Document\tSerie document\tData emiterii\t"
                  "Data scadentei\tValoare fara TVA\tValoare\tValoare(RON)\tRest de plata\tMoneda\t"
                  "Curs valutar\n") +
                  id(2) +
                  "\tFalse\t1\tZeta Trei SRL\tFactura\tZZ3\t05.03.2024\t05.04.2024\t"
                  "20.50\t20.50\t102.00\t20.50\tEUR\t\n" +
                  id(1) +
                  "\tFalse\t2\tZeta Doi SRL\tFactura\tZZ2\t05.03.2024\t05.04.2024\t"
                  "10.00\t10.00\t49.75\t10.00\tEUR\t\n" +
                  id(0) +
                  "\tFalse\t3\tZeta Unu SRL\tFactura\tZZ1\t05.03.2024\t05.04.2024\t"
                  "100.00\t100.00\t100.00\t100.00\tRON\t\n"
                  "\t\t\tTotal:\t\t\t\t\t\t\t251.75\t130.50\t\t\n");
}

TEST_F(CliListTest, OneCurrencySortedByAColumnAsJson) {
    const auto result = cli({"--company", "Demo", "list", "documents", "--search", "ZETA",
                             "--currency", "EUR", "--sort", "Valoare:desc", "--json"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const Json listed = Json::parse(result.out);
    ASSERT_EQ(listed["rows"].size(), 2u);
    EXPECT_EQ(listed["rows"][0]["Cumparator"], "Zeta Trei SRL");
    EXPECT_EQ(listed["rows"][0]["Nr.crt"], "1");
    EXPECT_EQ(listed["rows"][1]["Cumparator"], "Zeta Doi SRL");
    EXPECT_EQ(listed["total"]["Valoare"], "30.50");
    EXPECT_EQ(listed["total"]["Valoare(RON)"], "151.75");
}

TEST_F(CliListTest, CollectionsByKind) {
    const auto result = cli({"--company", "Demo", "list", "collections", "--type", "CEC",
                             "--search", "zeta", "--json"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const Json listed = Json::parse(result.out);
    ASSERT_EQ(listed["rows"].size(), 1u);
    EXPECT_EQ(listed["rows"][0]["Cumparator"], "Zeta Unu SRL");
    EXPECT_EQ(listed["total"]["Valoare"], "60.00");
}

TEST_F(CliListTest, WrongOptionsAreUsageErrors) {
    const std::vector<std::vector<std::string>> wrong = {
        {"--company", "Demo", "list", "documents", "--state", "sters"},
        {"--company", "Demo", "list", "documents", "--from", "01.03.2024"},
        {"--company", "Demo", "list", "documents", "--from", "x", "--to", "31.03.2024"},
        {"--company", "Demo", "list", "facturi"},
        {"list", "documents"},
        {"--company", "Demo", "list", "documents", "--sort", "Nimic"},
        {"--company", "Demo", "list", "collections", "--paid", "rest"},
    };
    for (const auto& args : wrong) {
        EXPECT_EQ(cli(args).exitCode, 2) << args.back();
    }
}

}  // namespace
}  // namespace quorint::test
