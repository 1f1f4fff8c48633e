#pragma once

#include <string>
#include <string_view>

namespace quorint {

// Reads a Romanian address typed freely (the "Sediul" and "Judet" fields of the supplier, a
// client or a document) into what an electronic invoice states: the street part, the city and
// the county as its ISO 3166-2:RO code. Texts are UTF-8; the Romanian letters are recognised
// with comma below and with cedilla, in either case, and without diacritics.
class AddressReader {
  public:
    struct Read {
        // The address without the parts that named the city, the county or the sector; the
        // whole address when nothing else is left.
        std::string street;
        // As typed, without a prefix such as "Mun." or "Oras"; for Bucharest "SECTOR1" to
        // "SECTOR6". Empty when it cannot be read.
        std::string city;
        // "RO-CJ", "RO-B"…; empty when it cannot be read.
        std::string county;
    };

    // The county comes from `county` when that field names one ("Cluj", "jud. Cluj", "CJ",
    // "Municipiul Bucuresti"), else from a part of the address that names one ("Jud. Prahova").
    // The city is the part of the address marked as a locality ("Mun. Ploiesti", "Com. Ciugud"),
    // else its last part that is not a street, number, building or postal code. In Bucharest
    // the city is the sector the address names ("Sector 3", "sectorul 3", "Sect. 3").
    static Read read(std::string_view address, std::string_view county);

    // The ISO 3166-2:RO code of a county named in one field, empty when it names none.
    static std::string countyCode(std::string_view county);

    // `text` with the Romanian letters folded to their base letters and A-Z lowered: "Iași"
    // and "IAŞI" both give "iasi".
    static std::string folded(std::string_view text);
};

}  // namespace quorint
