/*
 * Strips the label caption that a stored supplier value begins with, looking the caption up by
 * column in a fixed table.
 */
#include "core/documents/parties/SupplierCaptions.h"

#include <array>
#include <utility>

#include "core/text/AsciiText.h"

namespace quorint {

namespace {

// The captions of the header's labels; the mirror of the configuration window spells the
// trade register with a full stop more.
constexpr std::array<std::pair<std::string_view, std::string_view>, 12> kCaptions{{
    {"FurnizorSediu", "Sediu:"},
    {"FurnizorJudet", "Judet:"},
    {"FurnizorCodFiscal", "Cod fiscal:"},
    {"FurnizorNrRegCom", "Nr.reg.com.:"},
    {"FurnizorNrRegCom", "Nr.reg.com:"},
    {"FurnizorIban", "IBAN:"},
    {"FurnizorBanca", "Banca:"},
    {"FurnizorCapitalSoc", "Capital social:"},
    {"FurnizorTelefon", "Telefon:"},
    {"FurnizorEmail", "Email:"},
    {"FurnizorWeb", "web:"},
    {"FurnizorPunctLucru", "Punct de lucru:"},
}};

}  // namespace

// Example: column FurnizorCodFiscal with "  Cod fiscal:  RO123 " gives "RO123", and a bare
// "Sediu:" gives an empty text. A column absent from the table gives the trimmed text. At most one
// caption is removed.
std::string SupplierCaptions::valueOf(std::string_view column, std::string_view stored) {
    std::string_view value = AsciiText::trimWhitespace(stored);
    for (const auto& [name, caption] : kCaptions) {
        if (name != column || value.size() < caption.size()) continue;
        if (AsciiText::equalsIgnoringCase(value.substr(0, caption.size()), caption)) {
            value = AsciiText::trimWhitespace(value.substr(caption.size()));
            break;
        }
    }
    return std::string(value);
}

}  // namespace quorint
