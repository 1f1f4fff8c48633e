/*
 * Maps the stored type names to their series type and to the editor's title; a name outside the
 * table yields no series type and an empty title.
 */
#include "core/documents/series/DocumentTypes.h"

namespace quorint {

std::optional<std::string> DocumentTypes::seriesTypeOf(std::string_view type) {
    if (type == kFactura || type == kFacturaStorno || type == kFacturaAvans) return kFactura;
    if (type == kProforma || type == kAviz || type == kChitanta) return std::string(type);
    return std::nullopt;
}

std::string DocumentTypes::titleOf(std::string_view type) {
    if (type == kFactura || type == kFacturaStorno || type == kProforma) return std::string(type);
    if (type == kAviz) return "Aviz de Insotire a Marfii";
    return {};
}

bool DocumentTypes::isInvoice(std::string_view type) {
    // substr clamps to the view's length, so a type shorter than seven characters fails the
    // comparison, while "Factura storno" and "Factura avans" match.
    return type.substr(0, 7) == std::string_view(kFactura);
}

}  // namespace quorint
