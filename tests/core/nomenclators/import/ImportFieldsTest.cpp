/*
 * Checks how ImportFields reduces import header texts to comparison keys and maps header columns
 * onto client and product fields.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/nomenclators/import/ImportFields.h"

namespace quorint::test {
namespace {

// Case, spaces, underscores, dots and colons are dropped, and only the Romanian marks are
// stripped, so "é" survives.
TEST(ImportFieldsTest, HeadersAreComparedWithoutCaseMarksAndPunctuation) {
    EXPECT_EQ(ImportFields::headerKey("Cod fiscal"), "codfiscal");
    EXPECT_EQ(ImportFields::headerKey(" COD_FISCAL: "), "codfiscal");
    EXPECT_EQ(ImportFields::headerKey("Adresă"), "adresa");
    EXPECT_EQ(ImportFields::headerKey("ȚARA"), "tara");
    EXPECT_EQ(ImportFields::headerKey("U.M."), "um");
    EXPECT_EQ(ImportFields::headerKey("Nr. Reg. Com."), "nrregcom");
    // Letters outside the Romanian marks keep theirs.
    EXPECT_EQ(ImportFields::headerKey("Préț"), "prét");
}

// A Mapping holds, for each field in order, the index of the header column that names it, or
// nullopt when none does. Clients have 12 fields.
TEST(ImportFieldsTest, EachFieldTakesTheFirstColumnThatNamesIt) {
    struct Case {
        const char* what;
        std::vector<std::string> header;
        ImportFields::Mapping expected;
    };
    const auto none = std::nullopt;
    // In the third case, "Nume" at 0 takes the name and "CNP" at 2 the fiscal code, so "Denumire"
    // and "CUI" stay unused.
    const Case cases[] = {
        {"usual words",
         {"Denumire", "CIF", "Reg. Com.", "Sediul", "Judet", "Tara", "PF", "IBAN", "Banca", "Tel.",
          "E-mail", "Obs."},
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"the nomenclator's own names",
         {"ClientEmail", "ClientNume", "ClientCodFiscal"},
         {1, 2, none, none, none, none, none, none, none, none, 0, none}},
        {"first of two names wins, the second stays free",
         {"Nume", "Denumire", "CNP", "CUI"},
         {0, 2, none, none, none, none, none, none, none, none, none, none}},
        {"nothing known", {"Coloana A", "", "Fax"}, ImportFields::Mapping(12)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ImportFields::match(ImportFields::clients(), c.header), c.expected) << c.what;
    }
    // "Produs" at index 3 fills the first product field, and the fourth field stays empty because
    // no header names it.
    EXPECT_EQ(ImportFields::match(ImportFields::products(),
                                  {"Cota", "Pret", "Valuta", "Produs", "Unitate de măsură"}),
              (ImportFields::Mapping{3, 4, 1, std::nullopt, 0, 2}));
}

}  // namespace
}  // namespace quorint::test
