#include <gtest/gtest.h>

#include <string>
#include <unordered_map>

#include "Receivables.h"
#include "core/reports/ageing/ClientDirectory.h"
#include "core/reports/ageing/ReminderStore.h"
#include "core/text/SearchFold.h"

namespace quorint::test {
namespace {

TEST(ClientDirectoryTest, AClientIsFoundByFiscalCodeOrByName) {
    Receivables fixture;
    ClientDirectory clients(fixture.db());
    const std::pair<const char*, const char*> cases[] = {
        {"RO111", "Alfa SRL"},    {"ro 111", "Alfa SRL"},   {"111", "Alfa SRL"},
        {"ALFA srl", "Alfa SRL"}, {"Gama SRL", "Gama SRL"}, {"RO222", "Beta SRL"},
    };
    for (const auto& [asked, found] : cases) {
        SCOPED_TRACE(asked);
        const auto name = clients.find(asked);
        ASSERT_TRUE(name.has_value());
        EXPECT_EQ(SearchFold::fold(*name), SearchFold::fold(found));
    }
    EXPECT_FALSE(clients.find("RO999").has_value());
    EXPECT_FALSE(clients.find("Alfa").has_value());
}

TEST(ClientDirectoryTest, EachClientOnceInRomanianOrderTheNomenclatorsAddressFirst) {
    Receivables fixture;
    ClientDirectory clients(fixture.db());
    const auto names = clients.names();
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0], "Alfa SRL");
    EXPECT_EQ(SearchFold::fold(names[1]), "beta srl");
    EXPECT_EQ(names[2], "Gama SRL");

    const ClientDirectory::Contact alfa = clients.contactOf("alfa srl");
    EXPECT_EQ(alfa.ClientNume, "Alfa SRL");
    EXPECT_EQ(alfa.ClientEmail, "contabil@alfa.ro");
    EXPECT_EQ(alfa.ClientCodFiscal, "RO111");
    // Beta is on its documents only, which hold no address.
    EXPECT_EQ(clients.contactOf("Beta SRL").ClientEmail, "");
    EXPECT_EQ(clients.contactOf("Beta SRL").ClientCodFiscal, "RO222");
}

TEST(ReminderStoreTest, OneRowPerClientTheLastReminderKept) {
    Receivables fixture;
    ReminderStore reminders(fixture.db());
    EXPECT_TRUE(reminders.lastDays().empty());
    reminders.record("Alfa SRL", "2026-11-02 00:00:00", "a@alfa.ro");
    reminders.record("ALFA SRL", "2026-12-02 00:00:00", "b@alfa.ro");
    reminders.record("Beta SRL", "2026-12-03 00:00:00", "");
    EXPECT_EQ(reminders.lastDays(),
              (std::unordered_map<std::string, std::string>{{"alfa srl", "2026-12-02 00:00:00"},
                                                            {"beta srl", "2026-12-03 00:00:00"}}));
    auto rows = fixture.db().prepare(
        "SELECT ClientNume, Email FROM qxMementoPlata WHERE CheieClient = 'alfa srl'");
    ASSERT_TRUE(rows.step());
    EXPECT_EQ(rows.text(0), "ALFA SRL");
    EXPECT_EQ(rows.text(1), "b@alfa.ro");
    EXPECT_FALSE(rows.step());
}

}  // namespace
}  // namespace quorint::test
