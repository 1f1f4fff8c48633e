/*
 * Checks three views of one order: compare gives a signed result, less is the predicate for
 * std::sort, and sortKey gives keys that order the same way under <. Texts are compared first
 * without case or diacritics, except that ă, â, î, ș and ț count as letters of their own. Case,
 * cedilla against comma forms and other diacritics only break ties, and only byte-identical texts
 * compare equal.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/text/RomanianOrder.h"

namespace quorint::test {
namespace {

struct Pair {
    const char* why;
    std::string first;
    std::string second;
};

TEST(RomanianOrderTest, PairsComeInAlphabeticalOrder) {
    // Each pair is checked both ways, against itself and through sortKey, so compare, less and
    // sortKey must agree on every rule; "Straße" comes before "Strat" because ß counts as ss and s
    // comes before t.
    const Pair pairs[] = {
        {"ă after a", "a", "ă"},
        {"â after ă", "ă", "â"},
        {"b after â", "â", "b"},
        {"î after i", "iz", "îa"},
        {"j after î", "î", "j"},
        {"ș after s", "sz", "șa"},
        {"t after ș", "ș", "t"},
        {"ț after t", "tz", "ța"},
        {"u after ț", "ț", "u"},
        {"capital Romanian letters", "Ăz", "Âa"},
        {"Ș before Z", "Șantier Nord", "Zeta Prod"},
        {"Î before J", "Îmbrăcăminte", "Jolie"},
        {"case ignored", "alfa", "Beta"},
        {"case ignored, capitals first in the text", "ALFA", "beta"},
        {"case only breaks ties", "Alfa b", "alfa c"},
        {"small letter first among equals", "alfa", "Alfa"},
        {"cedilla ş is ș", "Şa", "Șb"},
        {"cedilla ş is ș, the other way", "Șa", "Şb"},
        {"cedilla ş after s", "Sz", "Ş"},
        {"cedilla ţ is ț", "Ţara", "ţz"},
        {"cedilla ţ after t", "Tz", "Ţa"},
        {"comma form first among equals", "Șantier", "Şantier"},
        {"é as e", "école", "ecoles"},
        {"plain letter first among equals", "ecole", "école"},
        {"ö as o", "Möller", "Mz"},
        {"ç as c", "Çelik", "Cz"},
        {"ß as s", "Straße", "Strat"},
        {"s with a combining comma is ș", "sz", "s\u0326a"},
        {"a with a combining breve is ă", "az", "a\u0306a"},
        {"a prefix comes first", "Alfa", "Alfa SRL"},
        {"empty text first", "", " "},
        {"blank before letters", "A B", "AB"},
        {"punctuation before digits", "\"Alfa\"", "1 Mai"},
        {"digits before letters", "3M Romania", "Alfa"},
        {"other scripts after Latin letters", "Zeta", "Ωmega"},
        {"an invalid byte is its Latin-1 letter", "caf\xE9", "cafea"},
        {"an invalid byte after the plain letter", "cafe", "caf\xE9"},
    };
    for (const Pair& pair : pairs) {
        // SCOPED_TRACE adds the pair's reason to any failure inside the loop.
        SCOPED_TRACE(pair.why);
        EXPECT_LT(RomanianOrder::compare(pair.first, pair.second), 0);
        EXPECT_GT(RomanianOrder::compare(pair.second, pair.first), 0);
        EXPECT_TRUE(RomanianOrder::less(pair.first, pair.second));
        EXPECT_FALSE(RomanianOrder::less(pair.second, pair.first));
        EXPECT_EQ(RomanianOrder::compare(pair.first, pair.first), 0);
        EXPECT_LT(RomanianOrder::sortKey(pair.first), RomanianOrder::sortKey(pair.second));
    }
}

// std::sort needs a consistent order: sorted once, every later text must compare after every
// earlier one.
TEST(RomanianOrderTest, SortedTextsCompareInOrderPairwise) {
    // No two of these 30 texts are byte-identical, so after sorting, all 435 pairs must be
    // strictly ordered; many differ only in case, cedilla or a combining mark, which tests that
    // the tie-breaks stay consistent.
    std::vector<std::string> texts = {"Șantier", "Şantier", "santier", "Santier", "s\u0326antier",
                                      "Sântier", "şantier", "Zeta",    "zeta",    "ecole",
                                      "école",   "Ecole",   "3M",      " ",       "",
                                      "caf\xE9", "café",    "cafe",    "Ωmega",   "ă",
                                      "Ă",       "a\u0306", "â",       "Â",       "a",
                                      "A",       "b",       "Ţ",       "Ț",       "t"};
    // less is passed as the comparator, so it must be a strict weak order, or the result of
    // std::sort is undefined.
    std::sort(texts.begin(), texts.end(), RomanianOrder::less);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
            EXPECT_LT(RomanianOrder::compare(texts[i], texts[j]), 0)
                << texts[i] << " / " << texts[j];
            EXPECT_LT(RomanianOrder::sortKey(texts[i]), RomanianOrder::sortKey(texts[j]))
                << texts[i] << " / " << texts[j];
        }
    }
}

TEST(RomanianOrderTest, OnlyIdenticalTextsAreEqual) {
    EXPECT_EQ(RomanianOrder::compare("Șantier Nord", "Șantier Nord"), 0);
    EXPECT_EQ(RomanianOrder::compare("", ""), 0);
    // A combining comma and the precomposed ș sort alike at first but must still differ, as must
    // texts of invalid bytes that differ only in length.
    EXPECT_NE(RomanianOrder::compare("s\u0326", "ș"), 0);
    EXPECT_NE(RomanianOrder::compare("\xFF\xFE", "\xFF"), 0);
    EXPECT_EQ(RomanianOrder::sortKey("Șantier Nord"), RomanianOrder::sortKey("Șantier Nord"));
    EXPECT_NE(RomanianOrder::sortKey("s\u0326"), RomanianOrder::sortKey("ș"));
    EXPECT_NE(RomanianOrder::sortKey("\xFF\xFE"), RomanianOrder::sortKey("\xFF"));
}

}  // namespace
}  // namespace quorint::test
