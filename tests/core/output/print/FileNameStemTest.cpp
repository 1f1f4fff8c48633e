/*
 * Checks how FileNameStem builds a file name stem from a DocumentRecord. Three slot names each
 * pick one part: the client name, the type, or the series followed by the number. The parts are
 * joined by underscores. The tests also pin down four rules: the client name reduced to base
 * letters A to Z, the other parts losing diacritics and blanks, the rewriting of names a file
 * system refuses or that climb out of the folder, and the cut at kMaxBytes that never splits a
 * character.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/output/files/FileNameStem.h"

namespace quorint::test {
namespace {

using Slots = std::array<std::string, 3>;

// Fills only the client name, type, series and number, the fields these cases vary; every other
// field keeps its default value.
DocumentRecord record(std::string client, std::string type, std::string series,
                      std::string number) {
    DocumentRecord r;
    r.ClientNume = std::move(client);
    r.TipDocument = std::move(type);
    r.SerieDocument = std::move(series);
    r.NumarDocument = std::move(number);
    return r;
}

// The usual slot order: client, type, then series with number. For client "Alfa Beta SRL", type
// "Factura", series "AB" and number "12" it gives "AlfaBetaSRL_Factura_AB12".
const Slots kDefault{"Nume firma", "Tip document", "Serie / nr. document"};

TEST(FileNameStemTest, PartsFollowTheCompanysChoiceOfSlots) {
    struct Case {
        Slots slots;
        const char* stem;
    };
    const DocumentRecord invoice = record("Alfa Beta SRL", "Factura", "AB", "12");
    // A slot may repeat a part. An empty slot name and an unknown one both yield an empty part,
    // yet both underscores stay, so "_Factura_" still shows three places.
    for (const Case& c : std::vector<Case>{
             {kDefault, "AlfaBetaSRL_Factura_AB12"},
             {{"Tip document", "Tip document", "Tip document"}, "Factura_Factura_Factura"},
             {{"Serie / nr. document", "Nume firma", "Tip document"}, "AB12_AlfaBetaSRL_Factura"},
             {{"", "Tip document", "altceva"}, "_Factura_"}}) {
        EXPECT_EQ(FileNameStem::of(c.slots, invoice), c.stem);
    }
}

// Letters with diacritics count as their base letters: "Ioniță" keeps its last two.
TEST(FileNameStemTest, ClientNameKeepsOnlyLettersAToZ) {
    // Dots, blanks and the ampersand are dropped, and the letter with a diacritic becomes its base
    // letter.
    EXPECT_EQ(FileNameStem::lettersOnly("S.C. Ioniță & Fiii S.R.L."), "SCIonitaFiiiSRL");
    EXPECT_EQ(FileNameStem::of(kDefault, record("S.C. Ioniță & Fiii S.R.L.", "Factura", "AB", "1")),
              "SCIonitaFiiiSRL_Factura_AB1");
    // Digits, dots and both slashes vanish; letters keep their case, so "ăîșț" becomes "aist".
    EXPECT_EQ(FileNameStem::lettersOnly("123 ./\\ ăîșț Ştefăneşti"), "aistStefanesti");
}

// Type, series and number keep their letters too, as base letters, and hold no blanks.
TEST(FileNameStemTest, TypeSeriesAndNumberHoldNoBlanksNorDiacritics) {
    struct Case {
        DocumentRecord record;
        const char* stem;
    };
    // A run of blanks becomes one hyphen and outer blanks are trimmed, so " ȘT  B " gives "ST-B".
    // In "1 / 2" each blank becomes a hyphen and the slash an underscore.
    for (const Case& c : std::vector<Case>{
             {record("Alfa", "Factura storno", "AB", "12"), "Alfa_Factura-storno_AB12"},
             {record("Alfa", "Factura  avans ", " ȘT  B ", " 0012"), "Alfa_Factura-avans_ST-B0012"},
             {record("Țară Nouă", "Aviz", "Ă", "1 / 2"), "TaraNoua_Aviz_A1-_-2"}}) {
        EXPECT_EQ(FileNameStem::of(kDefault, c.record), c.stem);
    }
}

// Type, series and number are stored texts any user can type: they must not lead the file
// out of its folder nor name something a file system refuses.
TEST(FileNameStemTest, UnsafeNamesBecomeOneHarmlessName) {
    struct Case {
        const char* name;
        const char* safe;
    };
    // Slashes, backslashes, the other characters Windows forbids, and control characters including
    // DEL each become one underscore. Trailing dots and blanks are dropped, and a name left empty
    // or of dots only becomes "_". Device names CON, NUL, COM1 to COM9 and LPT1 to LPT9 get a
    // leading underscore in any case and with an extension; COM0 and longer words such as CONTRACT
    // stay as they are.
    for (const Case& c : std::vector<Case>{{"../../etc/passwd", ".._.._etc_passwd"},
                                           {"A\\B:C*D?E\"F<G>H|I", "A_B_C_D_E_F_G_H_I"},
                                           {"rand\nnou\t\x7f", "rand_nou__"},
                                           {"nume. . ", "nume"},
                                           {"..", "_"},
                                           {"", "_"},
                                           {"CON", "_CON"},
                                           {"nul.txt", "_nul.txt"},
                                           {"Com1", "_Com1"},
                                           {"LPT9", "_LPT9"},
                                           {"COM0", "COM0"},
                                           {"CONTRACT", "CONTRACT"},
                                           {"Factura_AB12", "Factura_AB12"}}) {
        EXPECT_EQ(FileNameStem::safe(c.name), c.safe) << c.name;
    }
    // Through of(), the series "../" turns into ".._", so the stem holds no path separator.
    EXPECT_EQ(FileNameStem::of(kDefault, record("X", "Factura", "../", "1")), "X_Factura_.._1");
}

TEST(FileNameStemTest, LongNamesAreCutWithoutSplittingACharacter) {
    const std::string lettersA(FileNameStem::kMaxBytes + 50, 'a');
    // A run of one-byte letters is cut to exactly kMaxBytes.
    EXPECT_EQ(FileNameStem::safe(lettersA).size(), FileNameStem::kMaxBytes);

    // "ș" takes two bytes; one of them would fall past the limit.
    const std::string accented = std::string(FileNameStem::kMaxBytes - 1, 'a') + "șș";
    // With kMaxBytes - 1 letters, the first two-byte letter would end one byte past the limit, so
    // it is dropped whole together with the one after it.
    EXPECT_EQ(FileNameStem::safe(accented), std::string(FileNameStem::kMaxBytes - 1, 'a'));
}

}  // namespace
}  // namespace quorint::test
