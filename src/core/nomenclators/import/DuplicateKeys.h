#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

namespace quorint {

// The names or codes an import has met, each with where it was met first, so a row that
// repeats one is left out and told why.
class DuplicateKeys {
  public:
    // How the nomenclator is named in reasons ("un client din nomenclator").
    explicit DuplicateKeys(std::string nomenclator);

    // A name as duplicates are told by: SearchFold, blanks at the ends left out and runs of
    // blanks inside taken as one, so "Agro  Nord SRL" and "agro nord srl" are one name.
    static std::string name(std::string_view text);
    // A fiscal code as duplicates are told by: a Romanian code by its digits ("RO 123" is
    // "123"), any other as name() gives it without blanks; empty for an empty code.
    static std::string fiscalCode(std::string_view code);

    // Where `key` was met first: "un client din nomenclator" or "randul N", after `what`
    // ("acelasi cod fiscal ca "); empty when it was not, or `key` is empty.
    std::string seen(const std::string& key, std::string_view what) const;
    // Row 0 is the nomenclator. A key met before keeps its first place; an empty one is none.
    void add(std::string key, std::size_t row);

  private:
    std::string nomenclator_;
    std::unordered_map<std::string, std::size_t> rows_;
};

}  // namespace quorint
