/*
 * Holds the fixed field tables for client and product imports and matches a file's header row
 * against them. Each table is a function-local static built on the first call; its order has to
 * follow the Client and Product enums, because a Mapping is indexed by those enum values. Headers,
 * field names and synonyms are compared in the one form headerKey() gives, and match() hands out
 * columns field by field in table order.
 */
#include "core/nomenclators/import/ImportFields.h"

#include <algorithm>

#include "core/text/SearchFold.h"

namespace quorint {

const std::vector<ImportField>& ImportFields::clients() {
    // Synonyms are written already keyed (lowercase, no blanks or signs), since match() compares
    // them with headerKey() output without keying them again; a synonym written otherwise never
    // matches.
    static const std::vector<ImportField> fields{
        {"ClientNume",
         "Nume",
         true,
         {"nume", "denumire", "client", "numeclient", "denumireclient", "firma", "societate",
          "cumparator", "numecumparator", "partener"}},
        {"ClientCodFiscal",
         "Cod fiscal",
         false,
         {"cui", "cif", "codfiscal", "cnp", "codfiscalcnp", "cuicnp", "cifcnp",
          "codunicdeinregistrare", "codidentificarefiscala", "cuicif"}},
        {"ClientNrRegCom",
         "Nr. Reg. Com.",
         false,
         {"nrregcom", "regcom", "nrregistrulcomertului", "registrulcomertului", "nrordregcom",
          "nrinmatriculare", "nrorc"}},
        {"ClientSediu", "Sediu", false, {"sediu", "sediul", "adresa", "adresasediu", "adresa1"}},
        {"ClientJudet", "Judet", false, {"judet", "judetul", "judetsector"}},
        {"Tara", "Tara", false, {"tara", "codtara", "country"}},
        {"PersoanaFizica", "Persoana fizica (da/nu)", false, {"persoanafizica", "pf"}},
        {"ClientIban", "IBAN", false, {"iban", "cont", "contbancar", "contiban"}},
        {"ClientBanca", "Banca", false, {"banca"}},
        {"ClientTelefon", "Telefon", false, {"telefon", "tel", "nrtelefon", "mobil"}},
        {"ClientEmail", "E-mail", false, {"email", "mail", "adresaemail", "adresademail"}},
        {"ClientObservatii", "Observatii", false, {"observatii", "obs", "mentiuni", "note"}},
    };
    return fields;
}

const std::vector<ImportField>& ImportFields::products() {
    // Here "nume" and "denumire" belong to the product name, and "tva" to the VAT rate, not to the
    // includes-VAT flag.
    static const std::vector<ImportField> fields{
        {"DenumireProdus",
         "Denumire",
         true,
         {"denumire", "denumireprodus", "produs", "nume", "numeprodus", "serviciu",
          "denumireprodusserviciu", "produsserviciu", "articol", "denumirearticol"}},
        {"UM", "UM", true, {"um", "unitate", "unitatedemasura", "unitateademasura"}},
        {"PretUnitar",
         "Pret unitar",
         true,
         {"pret", "pretunitar", "pu", "pretvanzare", "pretunitarvanzare"}},
        {"PretUnitarIncExcTVA",
         "Pretul include TVA (da/nu)",
         false,
         {"pretunitarincexctva", "includetva", "pretincludetva", "pretulincludetva", "tvainclus"}},
        {"CotaTVA", "Cota TVA", false, {"cotatva", "tva", "cota", "cotadetva", "procenttva"}},
        {"Moneda", "Moneda", false, {"moneda", "valuta", "currency"}},
    };
    return fields;
}

std::string ImportFields::headerKey(std::string_view header) {
    std::string key;
    // Dots, underscores, spaces and other ASCII signs are dropped, so the caption "Nr. Reg. Com."
    // keys as "nrregcom", one of its own synonyms.
    for (const char c : SearchFold::fold(header)) {
        const auto byte = static_cast<unsigned char>(c);
        // The folded letters that keep a mark stay whole: their bytes are all above ASCII.
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || byte >= 0x80) key.push_back(c);
    }
    return key;
}

ImportFields::Mapping ImportFields::match(const std::vector<ImportField>& fields,
                                          const std::vector<std::string>& header) {
    std::vector<std::string> keys;
    keys.reserve(header.size());
    for (const std::string& cell : header) keys.push_back(headerKey(cell));
    std::vector<bool> taken(header.size(), false);
    Mapping mapping(fields.size());
    for (std::size_t f = 0; f < fields.size(); ++f) {
        const ImportField& field = fields[f];
        // The field's own name is keyed too, so a column headed with the nomenclator's column name
        // matches without a synonym.
        const std::string name = headerKey(field.name);
        // Columns are tried left to right and the search ends at the first match, so of two
        // columns both headed Nume only the first fills ClientNume; the other stays unmapped.
        for (std::size_t column = 0; column < keys.size() && !mapping[f]; ++column) {
            // A column an earlier field took is passed over, and a header that keys to nothing,
            // blank or only signs such as "---", matches no field.
            if (taken[column] || keys[column].empty()) continue;
            const bool named =
                keys[column] == name || std::find(field.synonyms.begin(), field.synonyms.end(),
                                                  keys[column]) != field.synonyms.end();
            if (named) {
                mapping[f] = column;
                taken[column] = true;
            }
        }
    }
    return mapping;
}

}  // namespace quorint
