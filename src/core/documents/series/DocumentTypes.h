#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorint {

// The document types as they are stored in TipDocument, and the series types under which
// their series are defined.
class DocumentTypes {
  public:
    static constexpr const char* kFactura = "Factura";
    static constexpr const char* kFacturaStorno = "Factura storno";
    static constexpr const char* kFacturaAvans = "Factura avans";
    static constexpr const char* kProforma = "Proforma";
    static constexpr const char* kAviz = "Aviz";
    static constexpr const char* kChitanta = "Chitanta";

    // The three invoice types share the series type "Factura" and so one sequence per
    // series; empty for a type outside the table (compared exactly).
    static std::optional<std::string> seriesTypeOf(std::string_view type);
    // The title the editor shows above a document of the type; empty for the types the
    // editor never opens.
    static std::string titleOf(std::string_view type);
    // An invoice of any kind: the type begins with "Factura".
    static bool isInvoice(std::string_view type);
};

}  // namespace quorint
