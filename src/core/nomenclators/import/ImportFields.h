#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorint {

// A field of the nomenclator a column of an imported file may fill.
struct ImportField {
    // The nomenclator's column, which the command line names fields by ("ClientNume").
    std::string_view name;
    // What the import window calls it.
    std::string_view caption;
    // A row cannot do without it.
    bool required = false;
    // The headers other programs give such a column, as headerKey() writes them.
    std::vector<std::string_view> synonyms{};
};

// The fields an import fills and the columns that fill them by name.
class ImportFields {
  public:
    // The fields of a client, in the order of clients().
    enum Client : std::size_t {
        ClientNume,
        ClientCodFiscal,
        ClientNrRegCom,
        ClientSediu,
        ClientJudet,
        Tara,
        PersoanaFizica,
        ClientIban,
        ClientBanca,
        ClientTelefon,
        ClientEmail,
        ClientObservatii
    };
    // The fields of a product, in the order of products().
    enum Product : std::size_t {
        DenumireProdus,
        UM,
        PretUnitar,
        PretUnitarIncExcTVA,
        CotaTVA,
        Moneda
    };

    // The column of each field, or nullopt when none fills it.
    using Mapping = std::vector<std::optional<std::size_t>>;

    static const std::vector<ImportField>& clients();
    static const std::vector<ImportField>& products();

    // A header as it is compared: letter case and the marks of Romanian letters left out
    // (SearchFold), then every character that is no letter or digit, so "Cod fiscal",
    // "COD_FISCAL" and "Cod  fiscal:" are one header.
    static std::string headerKey(std::string_view header);

    // For each field, the first column whose header is its name or one of its synonyms and
    // that no field before it took.
    static Mapping match(const std::vector<ImportField>& fields,
                         const std::vector<std::string>& header);
};

}  // namespace quorint
