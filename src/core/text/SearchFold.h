#pragma once

#include <string>
#include <string_view>

namespace quorint {

// Texts as every search of the program compares them: "brasov" finds "Brașov", "stefanesti"
// "Ștefănești", "ȚARĂ" "Țară". Texts are UTF-8. The letter case does not count (A-Z, and the
// capitals of Latin-1 and Latin Extended-A, so "É" finds "é"), nor do the marks of the Romanian
// letters: ă and â are a, î is i, ș is s, ț is t, with the cedilla forms ş ţ that older files and
// keyboards still produce. Other marks stay: "é" is not "e".
class SearchFold {
  public:
    // The text as a search compares it. Bytes that are no valid UTF-8 stay as they are.
    static std::string fold(std::string_view text);
    // Whether `needle` occurs in `text`, both folded; the empty needle occurs in every text.
    static bool contains(std::string_view text, std::string_view needle);
};

}  // namespace quorint
