#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "CompanyDatabase.h"
#include "core/reports/ListModel.h"
#include "core/reports/ListWindows.h"

namespace quorint::test {
namespace {

class ListSearchPlanTest : public CompanyDatabase {
  protected:
    void SetUp() override {
        CompanyDatabase::SetUp();
        if (IsSkipped()) return;
        // Enough documents and collections for the server to prefer an index to reading them.
        db_->executeScript(
            "INSERT INTO tblDocumente (TipDocument, SerieDocument, NumarDocument, ClientNume) "
            "SELECT 'Factura', 'FCT', i::text, 'Client ' || (i % 50) "
            "FROM generate_series(1, 5000) AS i;"
            "INSERT INTO tblIncasari (TipIncasare, SerieChitanta, NumarDocument, ClientNume, "
            "Date_Factura) SELECT 'Chitanta', 'CH', i::text, 'Client ' || (i % 50), "
            "'FCT' || i FROM generate_series(1, 5000) AS i;"
            "ANALYZE");
    }

    // The server's plan of the list's rows for that search, in lower case.
    std::string planOf(const ListQuery& query, const std::string& search) {
        ListModel::install(*db_);
        ListModel list(*db_, query, {.search = search});
        std::vector<std::string> binds;
        auto explain =
            db_->prepare("EXPLAIN SELECT ID FROM (" + list.selection(binds) + ") AS lista");
        for (std::size_t i = 0; i < binds.size(); ++i) {
            explain.bind(static_cast<int>(i + 1), binds[i]);
        }
        std::string plan;
        while (explain.step()) plan += explain.text(0) + "\n";
        std::transform(plan.begin(), plan.end(), plan.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return plan;
    }
};

INSTANTIATE_TEST_SUITE_P(Engines, ListSearchPlanTest, ::testing::Values(Database::Engine::Server),
                         engineName);

// On a server each text a list searches is found through its indexes: among thousands of rows
// the plan of a typed text goes through every one of them. A list condition that is no longer the
// indexed expression leaves its index unused and fails here.
TEST_P(ListSearchPlanTest, EachSearchedTextIsFoundThroughItsIndexes) {
    struct Case {
        const char* name;
        ListQuery query;
        std::vector<std::string> indexes;
    };
    const std::vector<Case> cases{
        {"invoices",
         ListWindows::reportsDocuments("Factura", false, {}, false),
         {"idx_tbldocumente_cauta_serienumar", "idx_tbldocumente_cauta_serienumar_semne",
          "idx_tbldocumente_cauta_clientnume", "idx_tbldocumente_cauta_clientnume_semne"}},
        {"collections",
         ListWindows::reportsCollections(),
         {"idx_tblincasari_cauta_serienumar", "idx_tblincasari_cauta_serienumar_semne",
          "idx_tblincasari_cauta_clientnume", "idx_tblincasari_cauta_clientnume_semne",
          "idx_tblincasari_cauta_datefactura", "idx_tblincasari_cauta_datefactura_semne"}},
    };
    for (const Case& c : cases) {
        const std::string plan = planOf(c.query, "fct12");
        for (const std::string& index : c.indexes) {
            EXPECT_NE(plan.find("index scan on " + index + " "), std::string::npos)
                << c.name << ": " << index << "\n"
                << plan;
        }
    }
}

// A search run again and again with other texts (the server would settle on one plan for all
// after five runs) finds each text's rows.
TEST_P(ListSearchPlanTest, SearchesRunAgainAndAgainFindTheirRows) {
    ListModel list(*db_, ListWindows::reportsDocuments("Factura", false, {}, false));
    const std::vector<std::pair<std::string, std::size_t>> searches{
        {"fct4999", 1}, {"fct12", 111}, {"f", 5000}, {"client 7", 100}};
    for (int round = 0; round < 3; ++round) {
        for (const auto& [text, count] : searches) {
            list.setFilter({.search = text});
            list.refresh();
            EXPECT_EQ(list.dataRowCount(), count) << text << " round " << round;
        }
    }
}

}  // namespace
}  // namespace quorint::test
