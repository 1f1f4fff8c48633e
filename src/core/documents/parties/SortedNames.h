#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorint {

// The item list of a sorted name combo: in Romanian order, each exact text once.
class SortedNames {
  public:
    void clear() { items_.clear(); }
    // Adds `name` in its place unless the very same text is listed already.
    void insert(const std::string& name);
    // Replaces the list with `names`, sorted and without exact repeats.
    void assign(std::vector<std::string> names);
    const std::vector<std::string>& items() const { return items_; }

    // Type-ahead: the first item that begins with `prefix` without regard to ASCII letter case.
    std::optional<std::string> completion(std::string_view prefix) const;

  private:
    std::vector<std::string> items_;
};

}  // namespace quorint
