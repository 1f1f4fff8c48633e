#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/efactura/UnitCodeRow.h"

namespace quorint {

class Database;

// The SQL of qxCoduriUM, the company's units and their UN/ECE Recommendation 20/21 codes.
// Units are stored and found by key(): "Buc.", "BUC" and "buc" are one unit.
class UnitCodeStore {
  public:
    explicit UnitCodeStore(Database& db);

    // The code of a unit as typed on a line; empty when the company has none for it. A unit
    // the line's box cut ("servici", "persoan") has the code of the units it begins, when of
    // at least four letters and all those units share one code.
    std::optional<std::string> codeOf(std::string_view unit);
    // Every unit, ordered by unit.
    std::vector<UnitCodeRow> all();
    // Adds the unit or gives it a new code. Throws std::invalid_argument for an empty unit or
    // a code that is not two or three capital letters and digits.
    void set(std::string_view unit, std::string_view code);
    // False when the company had no such unit.
    bool remove(std::string_view unit);

    // The unit as it is compared: without blanks at the ends and a final ".", Romanian letters
    // folded and letters lowered.
    static std::string key(std::string_view unit);
    // Two or three capital letters and digits, as the UN/ECE codes are.
    static bool isCode(std::string_view code);

  private:
    std::optional<std::string> codeOfCut(const std::string& wanted);

    Database& db_;
};

}  // namespace quorint
