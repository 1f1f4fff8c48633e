/*
 * Maps between the editor's currency captions and the three-letter codes stored with documents.
 */
#include "core/documents/currency/Currencies.h"

#include <algorithm>

namespace quorint {

const std::vector<std::string>& Currencies::captions() {
    static const std::vector<std::string> all{kLei, kEuro, kDollar};
    return all;
}

bool Currencies::isCaption(const std::string& text) {
    const auto& all = captions();
    return std::find(all.begin(), all.end(), text) != all.end();
}

// "EURO" gives "EUR"; the other two captions already begin with their code.
std::string Currencies::code(const std::string& caption) { return caption.substr(0, 3); }

// "RON" and any unknown code both fall through to the lei caption.
std::string Currencies::caption(const std::string& code) {
    if (code == "EUR") return kEuro;
    if (code == "USD") return kDollar;
    return kLei;
}

}  // namespace quorint
