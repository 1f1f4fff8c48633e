/*
 * Tests UnitCodeStore, which maps the unit typed on an invoice line to a unit code, on a schema
 * brought up to date. As the cases show, lookups ignore case, surrounding spaces and a trailing
 * point, and they accept a cut-short name when it leads to one code. Units the user sets replace
 * or add to the known ones.
 */
#include <gtest/gtest.h>

#include "CompanyDatabase.h"
#include "core/efactura/UnitCodeStore.h"
#include "core/foundation/storage/SchemaUpgrade.h"

namespace quorint::test {
namespace {

class UnitCodeStoreTest : public CompanyDatabase {
  protected:
    UnitCodeStoreTest() { SchemaUpgrade::bringUpToDate(*db_); }
};

TEST_P(UnitCodeStoreTest, FindsTheCommonUnitsHoweverTheyAreTyped) {
    UnitCodeStore units(*db_);
    const std::pair<const char*, const char*> cases[] = {
        {"buc", "H87"},
        {"Buc.", "H87"},
        {" BUC ", "H87"},
        {"kg", "KGM"},
        {"ore", "HUR"},
        {"Oră", "HUR"},
        {"mp", "MTK"},
        {"set", "SET"},
        {"lună", "MON"},
        {"zile", "DAY"},
        // Cut by the line's unit box.
        {"servici", "C62"},
        {"persoan", "IE"},
        {"Bucat", "H87"},
    };
    // Cut names such as servici and Bucat must still map to a single code.
    for (const auto& [unit, code] : cases) {
        EXPECT_EQ(units.codeOf(unit), std::optional<std::string>(code)) << unit;
    }
    // Too short to say which unit was meant, or beginning units of different codes.
    for (const char* unknown : {"top", "", "  ", ".", "pe", "per"}) {
        EXPECT_EQ(units.codeOf(unknown), std::nullopt) << unknown;
    }
}

TEST_P(UnitCodeStoreTest, TheUserAddsChangesAndRemovesUnits) {
    UnitCodeStore units(*db_);
    units.set("Top", "XPP");
    units.set("buc", "C62");
    EXPECT_EQ(units.codeOf("top"), std::optional<std::string>("XPP"));
    EXPECT_EQ(units.codeOf("BUC."), std::optional<std::string>("C62"));
    // remove normalises as codeOf does, so TOP. removes Top; a second remove then finds nothing
    // and returns false.
    EXPECT_TRUE(units.remove("TOP."));
    EXPECT_FALSE(units.remove("top"));
    EXPECT_EQ(units.codeOf("top"), std::nullopt);
    // Setting buc again replaced its row rather than adding a second one.
    const auto all = units.all();
    EXPECT_EQ(std::count_if(all.begin(), all.end(),
                            [](const UnitCodeRow& row) { return row.UM == "buc"; }),
              1);
}

TEST_P(UnitCodeStoreTest, RefusesWhatIsNotAUnitCode) {
    UnitCodeStore units(*db_);
    // As the refused cases show, a code must be two or three upper-case letters or digits, with no
    // spaces or other signs.
    for (const char* code : {"", "H", "h87", "H87X", "H-7", "BUC "}) {
        EXPECT_THROW(units.set("top", code), std::invalid_argument) << code;
    }
    // A unit that is nothing but spaces and a point is refused too, and none of the failed calls
    // stored anything for top.
    EXPECT_THROW(units.set(" . ", "H87"), std::invalid_argument);
    EXPECT_EQ(units.codeOf("top"), std::nullopt);
}

QUORINT_ON_BOTH_ENGINES(UnitCodeStoreTest);

}  // namespace
}  // namespace quorint::test
