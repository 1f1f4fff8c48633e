#pragma once

#include <string>
#include <string_view>

namespace quorint {

// The search of the lists: a typed text found anywhere in a name or a series and number,
// whatever the letter case. Texts are UTF-8; the Romanian capitals (Ă Â Î Ș Ț) find their small
// letters, and the cedilla forms ş ţ, which older files and keyboards still produce, are the
// comma forms ș ț.
class SearchText {
  public:
    // SQL name of fold(), usable in any statement of a database that install() prepared.
    static constexpr const char* kFold = "qxSearchFold";

    // The text as the search compares it: letters small, cedilla forms as comma forms. Bytes
    // that are no valid UTF-8 stay as they are.
    static std::string fold(std::string_view text);
    // Whether `needle` occurs in `text`, both folded; the empty needle occurs in every text.
    static bool contains(std::string_view text, std::string_view needle);
};

}  // namespace quorint
