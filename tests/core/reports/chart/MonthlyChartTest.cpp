#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "CompanyFile.h"
#include "Files.h"
#include "TempDir.h"
#include "TurnoverDocument.h"
#include "core/documents/DocumentStore.h"
#include "core/foundation/settings/Setting.h"
#include "core/reports/chart/ChartSettings.h"
#include "core/reports/chart/MonthlyChart.h"

namespace quorint::test {
namespace {

using Months = std::array<Amount, 12>;

Months monthsWith(std::initializer_list<std::pair<int, const char*>> sums) {
    Months months{};
    for (const auto& [month, sum] : sums)
        months[static_cast<std::size_t>(month - 1)] = Amount::parse(sum);
    return months;
}

class MonthlyChartTest : public CompanyFile {
  protected:
    void add(const char* type, const char* date, const char* total, const char* currency = "RON",
             std::optional<bool> cancelled = false) {
        addTurnoverDocument(*db_, type, date, total, currency, cancelled);
    }

    ChartTable chart(const char* currency = "RON") {
        return MonthlyChart(*db_).Afisare_Situatii(currency);
    }
};

TEST_F(MonthlyChartTest, YearsAreRowsAndMonthsColumnsWithZeroWhereNothingWasIssued) {
    add("Factura", "2014-03-10 00:00:00", "100.00");
    add("Factura", "2015-03-02 00:00:00", "10.10");
    add("Factura", "2015-03-31 00:00:00", "0.20");
    add("Factura", "2015-05-15 00:00:00", "7");
    const ChartTable table = chart();
    EXPECT_EQ(table.years, (std::vector<int>{2014, 2015}));
    ASSERT_EQ(table.cells.size(), 2u);
    EXPECT_EQ(table.cells[0], monthsWith({{3, "100"}}));
    EXPECT_EQ(table.cells[1], monthsWith({{3, "10.3"}, {5, "7"}}));
}

TEST_F(MonthlyChartTest, CountsEveryKindButNotCancelledNorOtherCurrencies) {
    add("Factura", "2015-01-05 00:00:00", "1.00");
    add("Factura storno", "2015-01-06 00:00:00", "-0.25");
    add("Proforma", "2015-01-07 00:00:00", "2.00");
    add("Aviz", "2015-01-08 00:00:00", "4.00");
    add("Factura", "2015-01-09 00:00:00", "1000.00", "RON", true);
    add("Factura", "2015-01-10 00:00:00", "8.00", "RON", std::nullopt);
    add("Factura", "2015-01-11 00:00:00", "50.00", "EUR");
    EXPECT_EQ(chart().cells, (std::vector<Months>{monthsWith({{1, "14.75"}})}));
    EXPECT_EQ(chart("EUR").cells, (std::vector<Months>{monthsWith({{1, "50"}})}));
}

TEST_F(MonthlyChartTest, SumsAreExactOverManyDocuments) {
    for (int i = 0; i < 1000; ++i) add("Factura", "2016-12-01 00:00:00", "0.10");
    EXPECT_EQ(chart().cells, (std::vector<Months>{monthsWith({{12, "100"}})}));
}

TEST_F(MonthlyChartTest, NothingInTheCurrencyOrUnreadableDatesGiveAnEmptyChart) {
    add("Factura", "", "5.00");
    add("Factura", "ieri", "5.00");
    EXPECT_TRUE(chart().empty());
    EXPECT_TRUE(chart("USD").empty());
}

TEST(MonthlyChartGroupingTest, SameMonthOfTheSameYearMergesOtherYearsStayApart) {
    using Entry = MonthlyChart::Entry;
    const std::vector<Entry> merged =
        MonthlyChart::Grupeaza_elementele_identice({{3, 2015, Amount::parse("1.5")},
                                                    {3, 2014, Amount(2)},
                                                    {3, 2015, Amount(4)},
                                                    {5, 2015, Amount(1)}});
    EXPECT_EQ(merged,
              (std::vector<Entry>{
                  {3, 2015, Amount::parse("5.5")}, {3, 2014, Amount(2)}, {5, 2015, Amount(1)}}));
    EXPECT_EQ(MonthlyChart::Grupeaza_Anii({2015, 2014, 2015, 2013, 2014}),
              (std::vector<int>{2013, 2014, 2015}));
}

class ChartSettingsTest : public ::testing::Test {
  protected:
    TempDir dir;
    std::filesystem::path file = dir.path() / "RO1.ini";
};

TEST_F(ChartSettingsTest, UnknownChoicesAreReplacedByTheDefaultsInTheFileToo) {
    Files::write(file, "[MyQuorint]\r\nChartType=bar\r\nChartCurrency=GBP\r\n");
    ChartSettings settings(file);
    settings.AfisazaRapoarteGrafic();
    EXPECT_EQ(settings.type(), ChartSettings::Type::Line3d);
    EXPECT_EQ(settings.currency(), "RON");
    EXPECT_EQ(Setting::read(file, "MyQuorint", "ChartType"), "3dLine");
    EXPECT_EQ(Setting::read(file, "MyQuorint", "ChartCurrency"), "RON");
}

TEST_F(ChartSettingsTest, KnownChoicesAreKeptAndNewOnesRemembered) {
    struct Case {
        ChartSettings::Type type;
        const char* key;
    };
    for (const Case& c :
         {Case{ChartSettings::Type::Line3d, "3dLine"}, Case{ChartSettings::Type::Line2d, "2dLine"},
          Case{ChartSettings::Type::Bar3d, "3dBar"}, Case{ChartSettings::Type::Bar2d, "2dBar"}}) {
        ChartSettings(file).setType(c.type);
        ChartSettings(file).setCurrency("USD");
        ChartSettings settings(file);
        settings.AfisazaRapoarteGrafic();
        EXPECT_EQ(settings.type(), c.type) << c.key;
        EXPECT_EQ(Setting::read(file, "MyQuorint", "ChartType"), c.key);
        EXPECT_EQ(settings.currency(), "USD");
    }
    EXPECT_THROW(ChartSettings(file).setCurrency("GBP"), std::invalid_argument);
}

TEST_F(ChartSettingsTest, ShownOnlyWithTheChartBackground) {
    EXPECT_FALSE(ChartSettings(file).shown());
    Files::write(file, "[MyQuorint]\r\nColor=Mocha\r\n");
    EXPECT_FALSE(ChartSettings(file).shown());
    Files::write(file, "[MyQuorint]\r\nColor=Grafic\r\n");
    EXPECT_TRUE(ChartSettings(file).shown());
}

}  // namespace
}  // namespace quorint::test
