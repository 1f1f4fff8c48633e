/*
 * Checks the key filters of numeric entry boxes. acceptNumeric decides one key from the box's text
 * and caret, acceptLight decides from the text alone, and typeNumeric runs a whole key sequence
 * through an empty box. In these cases only ASCII digits, backspace, a single point and a leading
 * minus get through.
 */
#include <gtest/gtest.h>

#include "core/text/KeyFilter.h"

namespace quorint::test {
namespace {

struct NumericCase {
    char32_t key;
    const char* text;
    std::size_t caret;
    bool accepted;
};

TEST(KeyFilterNumeric, DecidesEachKey) {
    // Once the text holds a point, a second one is refused wherever the caret is. A minus is taken
    // only at caret 0 of a text that does not already start with one. Non-ASCII digits and the
    // Unicode minus sign are refused.
    const NumericCase cases[] = {
        {U'0', "", 0, true},       {U'9', "12.5", 4, true},   {U'\b', "12", 2, true},
        {U'\b', "", 0, true},      {U'.', "12", 2, true},     {U'.', "", 0, true},
        {U'.', "1.2", 3, false},   {U'.', "1.2", 0, false},   {U'-', "", 0, true},
        {U'-', "12", 0, true},     {U'-', "12", 1, false},    {U'-', "12", 2, false},
        {U'-', "-12", 0, false},   {U',', "12", 2, false},    {U'a', "", 0, false},
        {U'+', "", 0, false},      {U' ', "1", 1, false},     {U'e', "1", 1, false},
        {U'\r', "1", 1, false},    {U'\u0663', "", 0, false},  // ARABIC-INDIC DIGIT THREE
        {U'\u2212', "", 0, false},                             // MINUS SIGN
        {U'\uFF10', "", 0, false},                             // FULLWIDTH DIGIT ZERO
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KeyFilter::acceptNumeric(c.key, c.text, c.caret), c.accepted)
            << "key U+" << std::hex << static_cast<unsigned>(c.key) << " into \"" << c.text
            << "\" at " << std::dec << c.caret;
    }
}

struct LightCase {
    char32_t key;
    const char* text;
    bool accepted;
};

TEST(KeyFilterLight, DecidesEachKey) {
    // Without a caret, the light filter takes a minus only into an empty text, so "4" or "-"
    // followed by a minus is refused.
    const LightCase cases[] = {
        {U'5', "", true},     {U'5', "4.8", true}, {U'\b', "4", true}, {U'.', "4", true},
        {U'.', "4.8", false}, {U'-', "", true},    {U'-', "4", false}, {U'-', "-", false},
        {U',', "4", false},   {U'x', "", false},   {U'+', "", false},  {U' ', "", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KeyFilter::acceptLight(c.key, c.text), c.accepted)
            << "key U+" << std::hex << static_cast<unsigned>(c.key) << " into \"" << c.text << '"';
    }
}

struct TypingCase {
    const char* keys;
    const char* result;
};

TEST(KeyFilterTyping, AnEmptyBoxKeepsOnlyWhatTheFilterLetsThrough) {
    // Backspace erases the last character, so erasing a minus or a point lets it be typed again,
    // and backspace in an empty box does nothing; a minus after a digit is dropped, as in "5-".
    const TypingCase cases[] = {
        {"12,5", "125"}, {"12.5", "12.5"},  {"1.2.3", "1.23"},  {"-5", "-5"},    {"5-", "5"},
        {"--5", "-5"},   {"12\b3", "13"},   {"\b\b1", "1"},     {"-\b-3", "-3"}, {"1.\b.5", "1.5"},
        {"abc1", "1"},   {"1 000", "1000"}, {"9\xC4\x83", "9"},  // "ă" in UTF-8
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KeyFilter::typeNumeric(c.keys), c.result) << '"' << c.keys << '"';
    }
}

}  // namespace
}  // namespace quorint::test
