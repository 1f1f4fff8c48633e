#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/nomenclators/import/CsvReader.h"
#include "core/nomenclators/import/ImportFields.h"

namespace quorint {

class ImportSource;

// One data row of an imported file as the checks read it: the cell of each field, and what is
// wrong with them, each fault naming the row and the column as the user sees them in the file.
class ImportRow {
  public:
    ImportRow(const ImportSource& source, const CsvRecord& record,
              const ImportFields::Mapping& mapping, std::vector<std::string>& problems);

    // The row's number in the file, the header being row 1.
    std::size_t number() const { return record_.row; }
    // The cell that fills `field`, without blanks at the ends; empty when no column does.
    std::string text(std::size_t field) const;
    // text(field) when it has at most `characters` characters; otherwise refused, never cut,
    // and nullopt.
    std::optional<std::string> limited(std::size_t field, std::size_t characters);
    // A cell of "da" or "nu" (also "1"/"0", "yes"/"no", "true"/"false", any letter case);
    // `empty` for an empty cell; anything else is refused.
    bool yesNo(std::size_t field, bool empty);
    // Adds "Randul N, coloana "X": `why`" to the problems; `field` is one a column fills.
    void refuse(std::size_t field, const std::string& why);
    // Whether a cell of this row was refused.
    bool refused() const { return refused_; }

  private:
    const ImportSource& source_;
    const CsvRecord& record_;
    const ImportFields::Mapping& mapping_;
    std::vector<std::string>& problems_;
    bool refused_ = false;
};

}  // namespace quorint
