#pragma once

#include <filesystem>

#include "core/output/layouts/LayoutInputs.h"
#include "core/output/records/PrintRecords.h"

namespace quorint {

class Clock;

// Draws an invoice, advance invoice, reversal invoice, proforma or delivery note as one A4 page.
// Three arrangements share one drawing: a VAT payer with one VAT rate, a VAT payer with several
// rates ("Multipla"), and a supplier who pays no VAT. Coordinates are millimetres from the
// lower-left corner of the page.
class InvoiceLayout {
  public:
    enum class Kind { SingleRate, MultipleRates, NonPayer };

    static Kind kindOf(const DocumentRecord& record);

    // Writes the PDF to `file`. Throws std::runtime_error when the file cannot be written; a
    // partly written file may then remain.
    static void draw(const PrintRecords::Document& document, const LayoutInputs& inputs,
                     const std::filesystem::path& file, const Clock& clock);
};

}  // namespace quorint
