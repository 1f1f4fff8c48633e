#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorint {

// The item list of a sorted name combo: in Romanian order, each exact text once.
//
// Sorting thousands of names in Romanian order takes milliseconds even by sort key, and the
// editor fills its lists at every opening, so the list remembers the names it was last given:
// the same names again cost no sort, and names appended since (new rows of the nomenclator) are
// only put in their places.
class SortedNames {
  public:
    void clear();
    // Adds `name` in its place unless the very same text is listed already; for a row just
    // appended to the nomenclator.
    void insert(const std::string& name);
    // Replaces the list with `names` (in table order), sorted and without exact repeats.
    void assign(std::vector<std::string> names);
    const std::vector<std::string>& items() const { return items_; }

    // Type-ahead: the first item that begins with `prefix` without regard to ASCII letter case.
    std::optional<std::string> completion(std::string_view prefix) const;

  private:
    std::vector<std::string> items_;
    // The names of the last assign() in the order given, followed by those inserted since.
    std::vector<std::string> given_;
};

}  // namespace quorint
