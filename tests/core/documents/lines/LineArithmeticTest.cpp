/*
 * Checks the arithmetic behind a document line. LineArithmetic::compute turns typed quantity and
 * price texts into value and VAT texts. LineArithmetic::line builds every cell of a DocumentLine,
 * and typedUnitPrice recovers the typed price from a stored line. Table cases pin rounding,
 * included VAT, discounts, non-payers and unreadable input, while a seeded random run over 2000
 * inputs checks that value plus VAT adds back to quantity times price. Smaller tests cover
 * VatRateItem text and percent parsing and the character-based cut of CharacterLimit.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/documents/lines/CharacterLimit.h"
#include "core/documents/lines/LineArithmetic.h"
#include "core/documents/lines/VatRateItem.h"
#include "core/text/AmountText.h"

namespace quorint::test {
namespace {

TEST(LineArithmeticTest, EntryRowValueAndVatInEachMode) {
    // Each case holds the typed quantity and price, the rate in percent, whether the price
    // includes VAT, whether the supplier pays VAT, and the expected texts.
    struct Case {
        const char* quantity;
        const char* price;
        int rate;
        bool includesVat;
        bool payer;
        const char* value;
        const char* vat;
    };
    // Worked cases: 3 x 10.0067 = 30.0201, giving 30.02, and the VAT 30.02 x 0.19 = 5.7038 gives
    // 5.70. 697.21 x 20797.50 = 14500224.975, giving 14500224.98. 2 x -59.5 = -119 with 19%
    // included gives -100.00 and -19.00. Non-payers get a VAT of "0" with no decimals. "2 buc" and
    // "1,5" are read only up to their leading digits, 2 and 1, hence 2.00 and 0.38.
    const Case cases[] = {
        // The half rounds away from zero; the VAT is taken from the rounded value.
        {"1", "0.125", 19, false, true, "0.13", "0.02"},
        {"1", "119", 19, true, true, "100.00", "19.00"},
        // 30 / 1.09 = 27.5229...; the VAT is what is left of 30.
        {"3", "10", 9, true, true, "27.52", "2.48"},
        {"3", "10.0067", 19, false, true, "30.02", "5.70"},
        {"3", "10", 0, true, true, "30.00", "0.00"},
        // The price paid ends in a half ban: value and VAT still add up to it.
        {"697.21", "20797.50", 0, true, true, "14500224.98", "0.00"},
        // A discount line lowers value and VAT alike.
        {"1", "-50", 19, false, true, "-50.00", "-9.50"},
        {"2", "-59.5", 19, true, true, "-100.00", "-19.00"},
        // A non-payer's value ignores whatever option and rate were left selected.
        {"3", "10", 19, true, false, "30.00", "0"},
        {"3", "10.0067", 19, false, false, "30.02", "0"},
        // What cannot be read counts as 0.
        {"abc", "10", 19, false, true, "0.00", "0.00"},
        {"", "", 19, true, true, "0.00", "0.00"},
        {"2 buc", "1,5", 19, false, true, "2.00", "0.38"},
    };
    for (const Case& c : cases) {
        const auto values =
            LineArithmetic::compute(c.quantity, c.price, c.rate, c.includesVat, c.payer);
        // ASSERT stops this case before the dereferences below when there is no result.
        ASSERT_TRUE(values) << c.quantity << " x " << c.price;
        EXPECT_EQ(values->valoare, c.value) << c.quantity << " x " << c.price;
        EXPECT_EQ(values->valoareTVA, c.vat) << c.quantity << " x " << c.price;
    }
}

TEST(LineArithmeticTest, PriceWithVatSplitsIntoValueAndVatWithoutLosingABan) {
    // A fixed seed makes a failure repeat with the same inputs.
    std::mt19937 random(20260801);
    const auto decimal = [&random](int whole, int decimals) {
        std::string text = std::to_string(std::uniform_int_distribution<int>(0, whole)(random));
        if (decimals > 0) {
            text += '.';
            for (int i = 0; i < decimals; ++i) {
                text += static_cast<char>('0' + std::uniform_int_distribution<int>(0, 9)(random));
            }
        }
        return text;
    };
    // Quantities go up to 999 with 0–3 decimals. Prices go up to 99999 with 0–6 decimals, every
    // fifth one negative. Rates run 0–99, and VAT is always included.
    for (int i = 0; i < 2000; ++i) {
        const std::string quantity = decimal(999, i % 4);
        const std::string price = (i % 5 == 0 ? "-" : "") + decimal(99999, i % 7);
        const int rate = std::uniform_int_distribution<int>(0, 99)(random);
        const auto values = LineArithmetic::compute(quantity, price, rate, true, true);
        ASSERT_TRUE(values);
        // The reference is the exact product rounded once to two decimals. The split must add back
        // to it, so the VAT cannot be rounded apart from the value.
        const Amount paid = AmountText::read(quantity) * AmountText::read(price);
        EXPECT_EQ(AmountText::read(values->valoare) + AmountText::read(values->valoareTVA),
                  AmountText::read(AmountText::fmt2(paid)))
            << quantity << " x " << price << " at " << rate;
    }
}

TEST(LineArithmeticTest, ProductsBeyondAnAmountGiveNoValues) {
    // The square of 999999999999999 does not fit an Amount, so there is no result, whatever the
    // rate or payer flag.
    EXPECT_FALSE(LineArithmetic::compute("999999999999999", "999999999999999", 19, false, true));
    EXPECT_FALSE(LineArithmetic::compute("999999999999999", "999999999999999", 0, false, false));
    EXPECT_FALSE(LineArithmetic::line({.name = "x",
                                       .quantity = "999999999999999",
                                       .price = "999999999999999",
                                       .rateItem = "19% - Normala"}));
}

TEST(LineArithmeticTest, LineCellsFromAnEntry) {
    const auto line = LineArithmetic::line({.name = "Servicii",
                                            .unit = "ore",
                                            .quantity = "3",
                                            .price = "10.0067",
                                            .rateItem = "19% - Normala",
                                            .priceIncludesVat = false,
                                            .payer = true});
    ASSERT_TRUE(line);
    // The first cell, the line number, is left empty. The unit price is the value over the
    // quantity, 30.02 / 3, written with 15 significant digits, not the typed 10.0067. "nu" records
    // a price without VAT.
    EXPECT_EQ(*line, (DocumentLine{"", "Servicii", "ore", "3", "10.0066666666667", "30.02", "5.70",
                                   "19% - Normala", "nu"}));

    const auto nonPayer = LineArithmetic::line({.name = "Carte",
                                                .unit = "buc",
                                                .quantity = "3",
                                                .price = "10",
                                                .rateItem = "19% - Normala",
                                                .priceIncludesVat = true,
                                                .payer = false});
    ASSERT_TRUE(nonPayer);
    // For a non-payer the VAT is "0" and the rate item becomes "0%", while the include flag is
    // still recorded as "da".
    EXPECT_EQ(*nonPayer, (DocumentLine{"", "Carte", "buc", "3", "10", "30.00", "0", "0%", "da"}));

    // A zero quantity gives no line.
    EXPECT_FALSE(LineArithmetic::line({.name = "x", .quantity = "0", .price = "10"}));
}

TEST(LineArithmeticTest, TypedUnitPriceOfAStoredLine) {
    struct Case {
        DocumentLine line;
        const char* price;
    };
    // For "da" lines the typed price is (value + VAT) / quantity: (27.52 + 2.48) / 3 = 10 and
    // (10.00 + 1.90) / 3 = 3.96666666666667. For "nu" lines it is the stored unit price, 10.01,
    // and trailing zeros are dropped, as "25.00" coming back as "25" shows.
    const Case cases[] = {
        {{"1", "A", "buc", "3.00", "9.17", "27.52", "2.48", "9% - Redusa", "da"}, "10"},
        {{"1", "A", "buc", "3.00", "10.01", "30.02", "5.70", "19% - Normala", "nu"}, "10.01"},
        {{"1", "A", "buc", "3", "3.33333333333333", "10.00", "1.90", "19% - Normala", "da"},
         "3.96666666666667"},
        // A quantity pattern of "0" writes 0.4 as 0: only the unit price cell is left.
        {{"1", "A", "kg", "0", "25.00", "10.00", "1.90", "19% - Normala", "da"}, "25"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LineArithmetic::typedUnitPrice(c.line), c.price) << c.line.ProdusCantitate;
    }
}

TEST(VatRateItemTest, ItemTextAndRate) {
    EXPECT_EQ(VatRateItem::text({.DenumireCotaTVA = "Normala", .ValoareCotaTVA = 19}),
              "19% - Normala");
    EXPECT_EQ(VatRateItem::text({.DenumireCotaTVA = "TVA inclus", .ValoareCotaTVA = 0}),
              "0% - TVA inclus");
    // percent reads the number before the first '%'. Empty text and "Multipla" give 0, and
    // whatever follows the first '%' is ignored, as "21%% - x" shows.
    const std::pair<const char*, int> rates[] = {
        {"19% - Normala", 19}, {"9% - Redusa", 9}, {"0% - TVA inclus", 0}, {"", 0}, {"0%", 0},
        {"Multipla", 0},       {"21%% - x", 21}};
    for (const auto& [item, rate] : rates) EXPECT_EQ(VatRateItem::percent(item), rate) << item;
}

TEST(CharacterLimitTest, CountsCharactersNotBytes) {
    const struct {
        const char* text;
        std::size_t limit;
        const char* kept;
        bool cut;
    } cases[] = {
        {"ăîșțâ", 3, "ăîș", true},        {"ăîș", 3, "ăîș", false}, {"buc", 7, "buc", false},
        {"bucati!!", 7, "bucati!", true}, {"", 7, "", false},
    };
    // "ăîșțâ" is five characters but ten bytes in UTF-8, so a limit of 3 keeps three letters; cut
    // reports whether anything was dropped.
    for (const auto& c : cases) {
        const CharacterLimit::Result result = CharacterLimit::apply(c.text, c.limit);
        EXPECT_EQ(result.text, c.kept) << c.text;
        EXPECT_EQ(result.cut, c.cut) << c.text;
    }
}

}  // namespace
}  // namespace quorint::test
