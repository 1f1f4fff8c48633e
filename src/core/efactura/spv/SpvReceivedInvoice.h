#pragma once

#include <optional>
#include <string>

namespace quorint {

// An invoice a supplier sent through the e-Factura online system, as the list of received
// invoices names it: read from the UBL file of the authority's archive by the elements' local
// names, every text made printable, a field the file does not hold (or holds in a form it may
// not take) left empty.
class SpvReceivedInvoice {
  public:
    struct Summary {
        std::string supplier;
        std::string number;
        // dd.MM.yyyy
        std::string issueDate;
        // The amount to pay as the file writes it, with its currency: "1234.50 RON".
        std::string total;
        bool creditNote = false;
    };

    // The invoice of an archive: its XML file that is not the authority's signature.
    static std::optional<std::string> xmlOf(const std::string& archive);
    // Empty when the text is no UBL invoice or credit note.
    static std::optional<Summary> summary(const std::string& xml);
};

}  // namespace quorint
