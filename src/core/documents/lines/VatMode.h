#pragma once

namespace quorint {

// How VAT shows on a document: it decides the columns of the line list, the label beside the
// series and the rate stored with the document.
enum class VatMode {
    // The supplier does not pay VAT.
    NonPayer,
    // A payer whose lines all carry one rate item (or no line yet).
    SingleRate,
    // A payer whose lines carry two or more rate items.
    MultipleRates,
};

}  // namespace quorint
