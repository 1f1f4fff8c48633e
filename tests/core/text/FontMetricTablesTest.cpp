/*
 * Checks FontMetricTables::find, which returns a width table for a family and a style number, or
 * null when there is none. Widths are read by character code directly from advance. The tests pin
 * known widths, the first and last codes each table covers, and which family and style pairs have
 * a table.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/text/FontMetricTables.h"

namespace quorint::test {

namespace {

using Family = FontMetricTables::Family;

// advance is indexed by the character code itself, not by the code minus firstChar, so code 32
// reads advance[32].
std::vector<int> widths(Family family, int style, int first, int last) {
    const FontMetricTables::Widths* table = FontMetricTables::find(family, style);
    std::vector<int> result;
    for (int code = first; code <= last; ++code) {
        result.push_back(table->advance[static_cast<std::size_t>(code)]);
    }
    return result;
}

TEST(FontMetricTablesTest, ArialBlankToApostropheMatchTheStandardMetrics) {
    const std::vector<int> regular = {278, 278, 355, 556, 556, 889, 667, 191};
    const std::vector<int> bold = {278, 333, 474, 556, 556, 889, 722, 238};
    // For these codes, styles 0 and 2 share one set of widths and styles 1 and 3 share the other.
    EXPECT_EQ(widths(Family::Arial, 0, 32, 39), regular);
    EXPECT_EQ(widths(Family::Arial, 2, 32, 39), regular);
    EXPECT_EQ(widths(Family::Arial, 1, 32, 39), bold);
    EXPECT_EQ(widths(Family::Arial, 3, 32, 39), bold);
}

TEST(FontMetricTablesTest, KnownWidthsOfEachFamily) {
    struct Case {
        Family family;
        int style;
        int code;
        int width;
    };
    // Codes above 127, such as 0x80 and 0xE2, check the upper half of the tables, and Symbol maps
    // 'a' to its own glyph width.
    const Case cases[] = {
        {Family::Arial, 0, 'W', 944},         {Family::Arial, 0, 0x80, 556},  // euro
        {Family::Arial, 0, 0xE2, 556},        {Family::Arial, 1, 'm', 889},
        {Family::TimesNewRoman, 0, 'A', 722}, {Family::TimesNewRoman, 0, 'i', 278},
        {Family::TimesNewRoman, 1, 'A', 722}, {Family::TimesNewRoman, 2, 'A', 611},
        {Family::TimesNewRoman, 3, 'A', 667}, {Family::CourierNew, 0, 'i', 600},
        {Family::CourierNew, 3, 'W', 600},    {Family::Symbol, 0, 'a', 631},  // alpha
        {Family::Symbol, 3, ' ', 250},        {Family::ArialNarrow, 0, '0', 456},
        {Family::ArialNarrow, 0, ' ', 228},   {Family::ArialNarrow, 0, 'W', 774},
    };
    for (const Case& c : cases) {
        const FontMetricTables::Widths* table = FontMetricTables::find(c.family, c.style);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->advance[static_cast<std::size_t>(c.code)], c.width)
            << static_cast<int>(c.family) << " style " << c.style << " code " << c.code;
    }
}

TEST(FontMetricTablesTest, CodeRangesAndFacesProvided) {
    for (Family family : {Family::Arial, Family::TimesNewRoman, Family::CourierNew}) {
        for (int style = 0; style < 4; ++style) {
            const FontMetricTables::Widths* table = FontMetricTables::find(family, style);
            ASSERT_NE(table, nullptr);
            EXPECT_EQ(table->firstChar, 32);
            EXPECT_EQ(table->lastChar, 255);
        }
    }
    // The Symbol table starts at code 30, unlike the others, which start at 32.
    EXPECT_EQ(FontMetricTables::find(Family::Symbol, 0)->firstChar, 30);
    EXPECT_EQ(FontMetricTables::find(Family::Symbol, 0)->lastChar, 255);
    EXPECT_NE(FontMetricTables::find(Family::ArialNarrow, 0), nullptr);
    // Arial Narrow has a table only for style 0; for Arial, style 4 or -1 gives null.
    EXPECT_EQ(FontMetricTables::find(Family::ArialNarrow, 1), nullptr);
    EXPECT_EQ(FontMetricTables::find(Family::Arial, 4), nullptr);
    EXPECT_EQ(FontMetricTables::find(Family::Arial, -1), nullptr);
}

}  // namespace

}  // namespace quorint::test
