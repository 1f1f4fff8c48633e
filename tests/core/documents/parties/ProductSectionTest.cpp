/*
 * Checks how ProductSection matches products in tblNomenclator by name and document currency, what
 * it offers for a document line, and when Retine_Produs adds or rewrites a row. The fixture holds
 * two "Consultanta" rows, one in RON with VAT excluded and one in EUR with VAT included, plus
 * "Ambalaj" in RON whose inclusion flag is left unset. setName resolves a name, currency and
 * VAT-payer triple into id() and offer(). Retine_Produs then writes the entry, storing the
 * currency as a code such as "RON" or "EUR" taken from the document's currency text.
 */
#include <gtest/gtest.h>

#include "CompanyFile.h"
#include "core/documents/parties/ProductSection.h"
#include "core/nomenclators/ProductStore.h"

namespace quorint::test {
namespace {

class ProductSectionTest : public CompanyFile {
  protected:
    ProductSectionTest() {
        ProductStore products(*db_);
        products.add({.DenumireProdus = "Consultanta",
                      .UM = "ora",
                      .PretUnitar = "150",
                      .PretUnitarIncExcTVA = false,
                      .CotaTVA = "19% - Normala",
                      .Moneda = "RON"});
        products.add({.DenumireProdus = "Consultanta",
                      .UM = "h",
                      .PretUnitar = "30.5",
                      .PretUnitarIncExcTVA = true,
                      .CotaTVA = "9% - Redusa",
                      .Moneda = "EUR"});
        products.add(
            {.DenumireProdus = "Ambalaj", .UM = "buc", .PretUnitar = "2", .Moneda = "RON"});
    }

    // PretUnitarIncExcTVA reads back as "-1" when true and "0" when false.
    std::vector<Rows::Row> productRows() {
        return rows(
            "SELECT ID, DenumireProdus, UM, PretUnitar, PretUnitarIncExcTVA, CotaTVA, Moneda "
            "FROM tblNomenclator ORDER BY ID");
    }
};

TEST_F(ProductSectionTest, TheListHoldsEachNameOnceInRomanianOrder) {
    ProductSection section(*db_);
    section.setKept(true);
    // The two "Consultanta" rows appear as one name.
    EXPECT_EQ(section.items(), (std::vector<std::string>{"Ambalaj", "Consultanta"}));
}

TEST_F(ProductSectionTest, TheDocumentCurrencyChoosesWhichProductIsOffered) {
    struct Case {
        std::string name;
        std::string currency;
        bool payer;
        std::int64_t id;
        ProductSection::Offer offer;
    };
    // Names match exactly but ignore case, so "Consult" finds nothing. "RON (Leu)" selects the RON
    // row and "EURO" the EUR row, and a currency with no product, like "USD", gives id 0 and an
    // empty offer. For a non-payer the inclusion flag is empty and the rate becomes "0% - TVA
    // inclus" whatever the row holds. An empty CotaTVA is offered as "".
    const std::vector<Case> cases{
        {"consultanta", "RON (Leu)", true, 1, {"ora", "150", "nu", "19% - Normala"}},
        {"CONSULTANTA", "EURO", true, 2, {"h", "30.5", "da", "9% - Redusa"}},
        {"Consultanta", "EURO", false, 2, {"h", "30.5", std::nullopt, "0% - TVA inclus"}},
        // A price that never set the flag counts as including VAT.
        {"Ambalaj", "RON (Leu)", true, 3, {"buc", "2", "da", ""}},
        {"Ambalaj", "USD", true, 0, {}},
        {"Consult", "RON (Leu)", true, 0, {}},
        {"Folie", "RON (Leu)", true, 0, {}},
    };
    // Currency and name are two fields: run together, this one would read as RON Folie.
    ProductStore(*db_).add({.DenumireProdus = "RONFolie", .UM = "m", .PretUnitar = "1"});
    ProductSection section(*db_);
    section.setKept(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + " " + c.currency);
        // One section serves every case, so an unmatched case must reset id and offer instead of
        // keeping the previous case's values. The "USD" case right after id 3 checks exactly this.
        section.setName(c.name, c.currency, c.payer);
        EXPECT_EQ(section.id(), c.id);
        EXPECT_EQ(section.offer(), c.offer);
    }
}

TEST_F(ProductSectionTest, UntickedNothingIsOfferedOrRemembered) {
    ProductSection section(*db_);
    section.setKept(true);
    section.setName("Ambalaj", "RON (Leu)", true);
    // Unticking empties the list and clears the offer already made.
    section.setKept(false);
    EXPECT_TRUE(section.items().empty());
    EXPECT_EQ(section.offer().UM, "");
    EXPECT_EQ(section.offer().PretUnitar, "");

    // While unticked, setName matches nothing and Retine_Produs adds no row, so the table keeps
    // its 3 rows.
    section.setName("Ambalaj", "RON (Leu)", true);
    EXPECT_EQ(section.id(), 0);
    section.Retine_Produs({.name = "Folie", .unit = "m", .price = "3"}, "RON (Leu)", true);
    EXPECT_EQ(productRows().size(), 3U);
}

TEST_F(ProductSectionTest, ANewProductIsAddedOnceAndFoundByTheNextLine) {
    ProductSection section(*db_);
    section.setKept(true);
    const ProductSection::Entry folie{.name = "Folie stretch",
                                      .unit = "rola",
                                      .price = "45.5",
                                      .includeVat = true,
                                      .rateItem = "19% - Normala"};
    // The first save of an unmatched name adds row 4. setName then finds it as id 4, and saving
    // the same entry again adds nothing.
    section.setName(folie.name, "RON (Leu)", true);
    section.Retine_Produs(folie, "RON (Leu)", true);
    section.setName(folie.name, "RON (Leu)", true);
    EXPECT_EQ(section.id(), 4);
    section.Retine_Produs(folie, "RON (Leu)", true);
    // Row 4 is stored with -1 for the included VAT and with "RON" taken from "RON (Leu)".
    EXPECT_EQ(productRows().back(),
              (Rows::Row{"4", "Folie stretch", "rola", "45.5", "-1", "19% - Normala", "RON"}));
    EXPECT_EQ(productRows().size(), 4U);
    EXPECT_EQ(section.items(),
              (std::vector<std::string>{"Ambalaj", "Consultanta", "Folie stretch"}));
}

TEST_F(ProductSectionTest, AMatchedProductIsRewrittenOnlyWhenNoRowHoldsTheEntry) {
    ProductSection section(*db_);
    section.setKept(true);
    // This entry differs from row 1 only in the case of the name, unit and rate, so the row keeps
    // its stored spelling.
    section.setName("CONSULTANTA", "RON (Leu)", true);
    section.Retine_Produs({.name = "CONSULTANTA",
                           .unit = "ORA",
                           .price = "150",
                           .includeVat = false,
                           .rateItem = "19% - normala"},
                          "RON (Leu)", true);
    EXPECT_EQ(productRows()[0],
              (Rows::Row{"1", "Consultanta", "ora", "150", "0", "19% - Normala", "RON"}));

    // A different price counts as a real change, so row 1 is rewritten in place, with the price
    // kept as typed, "175.00", and no row added.
    section.Retine_Produs({.name = "Consultanta",
                           .unit = "ora",
                           .price = "175.00",
                           .includeVat = false,
                           .rateItem = "19% - Normala"},
                          "RON (Leu)", true);
    EXPECT_EQ(productRows()[0],
              (Rows::Row{"1", "Consultanta", "ora", "175.00", "0", "19% - Normala", "RON"}));
    EXPECT_EQ(productRows().size(), 3U);
}

TEST_F(ProductSectionTest, ANonPayersProductIncludesVatAtRateZero) {
    ProductSection section(*db_);
    section.setKept(true);
    // For a non-payer the stored row marks VAT as included (-1) even though the entry says false.
    // CotaTVA is stored as "0" rather than the offered rate text, and "USD" is stored as given.
    section.setName("Transport", "USD", false);
    section.Retine_Produs({.name = "Transport",
                           .unit = "km",
                           .price = "1.2",
                           .includeVat = false,
                           .rateItem = "0% - TVA inclus"},
                          "USD", false);
    EXPECT_EQ(productRows().back(), (Rows::Row{"4", "Transport", "km", "1.2", "-1", "0", "USD"}));
}

}  // namespace
}  // namespace quorint::test
