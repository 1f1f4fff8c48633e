#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/documents/words/mdlCifreInText.h"

namespace quorint::test {
namespace {

struct Spelled {
    const char* digits;
    const char* words;
};

TEST(mdlCifreInTextTest, WholeNumbersAsReceiptsPrintThem) {
    const Spelled cases[] = {
        {"0", "zero"},
        {"000000000000", "zero"},
        {"1", "unu"},
        {"2", "doi"},
        {"10", "zece"},
        {"11", "unsprezece"},
        {"12", "doisprezece"},
        {"14", "paisprezece"},
        {"16", "saisprezece"},
        {"19", "nouasprezece"},
        {"20", "douazeci"},
        {"21", "douazecisiunu"},
        {"60", "saizeci"},
        {"100", "unasuta"},
        {"101", "unasutaunu"},
        {"105", "unasutacinci"},
        {"110", "unasutazece"},
        {"200", "douasute"},
        {"999", "nouasutenouazecisinoua"},
        {"1000", "unamii"},
        {"1001", "unamiiunu"},
        {"2000", "douamii"},
        {"12000", "doisprezecemii"},
        {"20000", "douazecimii"},
        {"21000", "douazecisiunamii"},
        {"100000", "unasutamii"},
        {"1000000", "unamilioane"},
        {"2000002", "douamilioanedoi"},
        {"1000000000", "unamiliarde"},
        {"1234567890",
         "unamiliardedouasutetreizecisipatrumilioanecincisutesaizecisisaptemii"
         "optsutenouazeci"},
        {"999999999999",
         "nouasutenouazecisinouamiliardenouasutenouazecisinouamilioane"
         "nouasutenouazecisinouamiinouasutenouazecisinoua"},
        // Leading zeros and blanks around the number change nothing.
        {"  0042 ", "patruzecisidoi"},
        // Twelve digits at most, leading zeros counted: the words end at "miliarde".
        {"1000000000000", ""},
        {"0000000000001", ""},
        {"170141183460469231731", ""},
        // A receipt states an amount received: a sign makes no amount it spells.
        {"-21", ""},
        {"+21", ""},
        {"-0", ""},
        // Not a whole number.
        {"", "zero"},
        {"-", ""},
        {"12a", ""},
        {"1.5", ""},
        {"1 000", ""},
        {"1000000000000000000000", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mdlCifreInText::CifreInText(c.digits), c.words) << '"' << c.digits << '"';
    }
}

TEST(mdlCifreInTextTest, FormsInLeiAndInAForeignCurrency) {
    struct Case {
        const char* amount;
        const char* currency;  // nullptr: the form in lei
        const char* words;
    };
    const Case cases[] = {
        {"0", nullptr, "zero Lei"},
        {"0.50", nullptr, "zero Lei si 50 Bani"},
        {".50", nullptr, "zero Lei si 50 Bani"},
        {"1250.05", nullptr, "unamiidouasutecincizeci Lei si 05 Bani"},
        {"21", nullptr, "douazecisiunu Lei"},
        {" 7.5 ", nullptr, "sapte Lei si 5 Bani"},
        {"\t7", nullptr, ""},
        // A point with nothing after it has no decimals to print.
        {"12.", nullptr, "doisprezece Lei"},
        {"100.00", "EUR", "unasuta EUR si 00 Centi"},
        {"2", "USD", "doi USD"},
        {"1000000.99", "USD", "unamilioane USD si 99 Centi"},
        {"0.50", "Lei", "zero Lei si 50 Centi"},
        {"999999999999.99", nullptr,
         "nouasutenouazecisinouamiliardenouasutenouazecisinouamilioane"
         "nouasutenouazecisinouamiinouasutenouazecisinoua Lei si 99 Bani"},
        // Texts that are not amounts leave the receipt without words: a sign, a thirteenth
        // digit, anything but digits and one point.
        {"-12.50", nullptr, ""},
        {"-0.50", "EUR", ""},
        {"-0.00", nullptr, ""},
        {"+7", nullptr, ""},
        {"1234567890123.45", nullptr, ""},
        {"1000000000000", "USD", ""},
        {"", nullptr, ""},
        {".", nullptr, ""},
        {"-", "EUR", ""},
        {"12,50", nullptr, ""},
        {"1.2.3", nullptr, ""},
        {"1.5x", "EUR", ""},
        {"abc", "USD", ""},
        {"1000000000000000000000.5", nullptr, ""},
    };
    for (const auto& c : cases) {
        const std::string words = c.currency == nullptr
                                      ? mdlCifreInText::SumaInLei(c.amount)
                                      : mdlCifreInText::SumaInValuta(c.amount, c.currency);
        EXPECT_EQ(words, c.words) << '"' << c.amount << "\" " << (c.currency ? c.currency : "lei");
    }
}

// The words of a group before its group word end in the group's own forms ("una", "doua"),
// after it come the words of the rest: checked for every pair of three-digit groups, so that
// no combination of teens, tens, "si" and zeros is spelled out of turn.
TEST(mdlCifreInTextTest, EveryThousandsAndUnitsPairComposes) {
    const auto groupForm = [](std::string words) {
        if (words.ends_with("unu")) return words.substr(0, words.size() - 3) + "una";
        if (words.ends_with("doi")) return words.substr(0, words.size() - 3) + "doua";
        return words;
    };
    for (int high = 1; high < 1000; ++high) {
        const std::string prefix = groupForm(mdlCifreInText::CifreInText(std::to_string(high)));
        ASSERT_EQ(mdlCifreInText::CifreInText(std::to_string(high) + "000000"), prefix + "milioane")
            << high;
        for (int low = 1; low < 1000; ++low) {
            const std::string number = std::to_string(high * 1000 + low);
            ASSERT_EQ(mdlCifreInText::CifreInText(number),
                      prefix + "mii" + mdlCifreInText::CifreInText(std::to_string(low)))
                << number;
        }
    }
}

// Whatever text reaches a receipt, the speller returns: lower-case words for a number, empty
// text for anything else.
TEST(mdlCifreInTextTest, AnyTextGivesWordsOrNothing) {
    std::mt19937 random(20261213);
    const std::string alphabet = "0123456789.-+ a,\t";
    std::uniform_int_distribution<std::size_t> length(0, 30);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        for (std::size_t n = length(random); n > 0; --n) text += alphabet[pick(random)];
        const std::string lei = mdlCifreInText::SumaInLei(text);
        const bool isAmount = !lei.empty();
        EXPECT_EQ(!mdlCifreInText::SumaInValuta(text, "EUR").empty(), isAmount) << text;
        if (!isAmount) continue;
        const std::string words = lei.substr(0, lei.find(' '));
        for (char c : words) ASSERT_TRUE(c >= 'a' && c <= 'z') << '"' << text << "\" " << lei;
    }
}

}  // namespace
}  // namespace quorint::test
