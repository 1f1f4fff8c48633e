#pragma once

#include <cstdint>
#include <string_view>

namespace quorint {

class Database;
class DocumentEditor;
class Prompter;

// Documents made from one already issued, and issued documents opened again. The source's
// lines always travel through the entry row and "Adauga", so every check and rounding of a
// typed line applies; a copied line keeps its value and VAT to the ban.
class DerivedDocuments {
  public:
    DerivedDocuments(Database& db, DocumentEditor& editor, Prompter& prompter);

    // The action of the selection window (`cmdStorno`): the editor was just opened by the
    // entry point for "Factura storno" or "Factura"; `strTipDocument` is the type chosen from,
    // "Factura" for a reversal, "Proforma" or "Aviz" for an invoice. The source's currency at
    // its own rate, its client and its lines come into the editor, for a reversal with
    // opposite quantities and names beginning with "Stornare ": a reversal at another rate
    // than its invoice's would leave lei in the books after cancelling the whole invoice.
    // False when the source is gone or the user keeps an invoice with collections.
    bool cmdStorno_Click(std::int64_t sourceId, std::string_view strTipDocument);

    // The action of `frmSelDocModificat`: the document comes into the editor, currency and
    // rate, lines, parties, dates and stored totals, in modification mode. False, nothing loaded,
    // when it is gone or the user keeps an invoice with collections as it is.
    bool Modifica(std::int64_t documentId);

  private:
    Database& db_;
    DocumentEditor& editor_;
    Prompter& prompter_;
};

}  // namespace quorint
