#pragma once

#include <string>

#include "core/efactura/ElectronicInvoice.h"

namespace quorint {

// Writes an ElectronicInvoice as a UBL 2.1 Invoice following the Romanian national rules
// (CIUS-RO), the XML that the tax authority's e-Factura system takes.
class UblWriter {
  public:
    static constexpr const char* kCustomizationId =
        "urn:cen.eu:en16931:2017#compliant#urn:efactura.mfinante.ro:CIUS-RO:1.0.1";

    // The whole document, UTF-8, with its XML declaration.
    static std::string write(const ElectronicInvoice& invoice);
};

}  // namespace quorint
