#pragma once

#include <string>
#include <vector>

namespace quorint {

// The three currencies of a document: the captions of the editor's list and the three-letter
// codes that documents, products and collections store.
class Currencies {
  public:
    static constexpr const char* kLei = "RON (Leu)";
    static constexpr const char* kEuro = "EURO";
    static constexpr const char* kDollar = "USD";

    // "RON (Leu)", "EURO", "USD", in the list's order.
    static const std::vector<std::string>& captions();
    static bool isCaption(const std::string& text);
    // The first three characters of the caption: "RON", "EUR", "USD".
    static std::string code(const std::string& caption);
    // Back from a stored code; any other text gives the lei caption.
    static std::string caption(const std::string& code);
};

}  // namespace quorint
