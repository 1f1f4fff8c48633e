/*
 * Tests the CSV import of clients and products into the nomenclator. Each test writes a file
 * through opened(), which builds a model over the fixture's database and scripted prompter and
 * opens the file. The test then checks the detected encoding, separator, header, rows and column
 * mapping before it calls Importa. Every message the model gives the user is recorded by
 * ScriptedPrompter in shown() and messages(), and its queued answers drive the file choice. The
 * results are read back with SQL over tblDateClienti and tblNomenclator.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CompanyFile.h"
#include "Files.h"
#include "ScriptedPrompter.h"
#include "core/configuration/SupplierStore.h"
#include "core/configuration/VatRateStore.h"
#include "core/nomenclators/ClientStore.h"
#include "core/nomenclators/ProductStore.h"
#include "core/nomenclators/import/NomenclatorImportModel.h"

namespace quorint::test {
namespace {

using Kind = NomenclatorImportModel::Kind;

class NomenclatorImportModelTest : public CompanyFile {
  protected:
    NomenclatorImportModelTest() {
        // The company gets four rates: Normala 19, Redusa 9, and SFDD and SDD both at 0. Because
        // two rates share 0, a bare "0" matches more than one rate, which the refused-rate test
        // relies on.
        VatRateStore(*db_).replaceAll({
            VatRateRow{.DenumireCotaTVA = "Normala", .ValoareCotaTVA = 19, .CotaTVADefault = "x"},
            VatRateRow{.DenumireCotaTVA = "Redusa", .ValoareCotaTVA = 9, .CotaTVADefault = "x"},
            VatRateRow{.DenumireCotaTVA = "SFDD", .ValoareCotaTVA = 0, .CotaTVADefault = "x"},
            VatRateRow{.DenumireCotaTVA = "SDD", .ValoareCotaTVA = 0, .CotaTVADefault = "x"},
        });
    }

    // A model of `kind` over a file holding `bytes`.
    NomenclatorImportModel opened(Kind kind, const std::string& bytes) {
        // The running counter gives each opened file its own name, so a test that opens several
        // models never overwrites an earlier file.
        const auto file = dir_.path() / ("import" + std::to_string(++files_) + ".csv");
        Files::write(file, bytes);
        NomenclatorImportModel model(*db_, prompter_, kind);
        // EXPECT rather than ASSERT, because gtest allows fatal assertions only in functions that
        // return void.
        EXPECT_TRUE(model.Deschide(file));
        return model;
    }

    // The LEFT JOIN with IFNULL makes a client without a qxClientTara row read as country "RO" and
    // person flag "0". So every expected row has six cells, even for clients added straight
    // through ClientStore.
    std::vector<Rows::Row> clients() {
        return rows(
            "SELECT c.ClientNume, c.ClientCodFiscal, c.ClientSediu, c.ClientJudet, "
            "IFNULL(t.Tara, 'RO'), IFNULL(t.PersoanaFizica, 0) FROM tblDateClienti c LEFT JOIN "
            "qxClientTara t ON t.ClientID = c.ID ORDER BY c.ID");
    }

    // The columns are name, unit, price, the include-VAT flag, the rate label and the currency.
    // ORDER BY ID gives the rows in insertion order.
    std::vector<Rows::Row> products() {
        return rows(
            "SELECT DenumireProdus, UM, PretUnitar, PretUnitarIncExcTVA, CotaTVA, Moneda FROM "
            "tblNomenclator ORDER BY ID");
    }

    ScriptedPrompter prompter_;
    // Counts the files opened() has written, to number their names.
    int files_ = 0;
};

TEST_F(NomenclatorImportModelTest, ClientsComeInWithTheirColumnsMatchedByName) {
    // A spreadsheet's UTF-8 export: byte order mark, semicolons, headers in other words and
    // with marks, a quoted address over two lines, the columns in an order of their own.
    auto model = opened(Kind::Clienti,
                        "\xEF\xBB\xBF"
                        "Nr;Denumire;CUI;Adresă;Județ;Țara;Persoană fizică;Cont\r\n"
                        "1;Agro Nord SRL;RO18547290;\"Str. Lungă 1\r\nBloc A\";Cluj;;nu;RO49\r\n"
                        "2;Ștefănescu Ion;1900101123457;Iași;Iași;ro;da;\r\n"
                        "3;Müller GmbH;DE123456789;Berlin;;DE;;\r\n");
    EXPECT_EQ(model.encoding(), CsvEncoding::Encoding::Utf8);
    EXPECT_EQ(model.separator(), ';');
    EXPECT_EQ(model.problem(), "");
    EXPECT_EQ(model.header(), (std::vector<std::string>{"Nr", "Denumire", "CUI", "Adresă", "Județ",
                                                        "Țara", "Persoană fizică", "Cont"}));
    ASSERT_EQ(model.rows().size(), 3u);
    // row counts records with the header as 1, not physical lines. The second record is row 3 even
    // though the quoted address before it spans two lines.
    EXPECT_EQ(model.rows()[1].row, 3u);
    // The mapping is indexed in field order (ClientNume, ClientCodFiscal, ClientNrRegCom,
    // ClientSediu, ClientJudet, Tara, PersoanaFizica, ClientIban, then four more). So Denumire→1,
    // CUI→2, Adresă→3, Județ→4, Țara→5, Persoană fizică→6 and Cont→7. "Nr" (column 0) and the
    // fields with no matching header stay empty.
    const ImportFields::Mapping expected{
        1, 2, std::nullopt, 3, 4, 5, 6, 7, std::nullopt, std::nullopt, std::nullopt, std::nullopt};
    EXPECT_EQ(model.mapping(), expected);

    ASSERT_TRUE(model.Importa());
    EXPECT_EQ(prompter_.shown().size(), 0u);
    // An empty Țara is stored as "RO", and "ro" is stored upper-cased. "da" becomes 1, while "nu"
    // and an empty cell become 0. The quoted address keeps its CRLF.
    EXPECT_EQ(clients(),
              (std::vector<Rows::Row>{
                  {"Agro Nord SRL", "RO18547290", "Str. Lungă 1\r\nBloc A", "Cluj", "RO", "0"},
                  {"Ștefănescu Ion", "1900101123457", "Iași", "Iași", "RO", "1"},
                  {"Müller GmbH", "DE123456789", "Berlin", "", "DE", "0"},
              }));
    // Cont lands in ClientIban, and ClientAfisazaObservatii is stored as 0 although no column
    // feeds it.
    EXPECT_EQ(rows("SELECT ClientIban, ClientAfisazaObservatii FROM tblDateClienti WHERE ID = 1"),
              (std::vector<Rows::Row>{{"RO49", "0"}}));
    EXPECT_EQ(model.summaryLines(),
              std::vector<std::string>{"Clienti importati: 3; sariti ca dubluri: 0."});
}

TEST_F(NomenclatorImportModelTest, DuplicatesOfTheNomenclatorAndOfEarlierRowsAreLeftOutAndListed) {
    // The stored code has a space after RO, yet the file's bare "18547290" still counts as the
    // same code. Row 5's "40867800" likewise matches row 4's "RO40867800".
    ClientStore(*db_).add({.ClientNume = "Agro Nord SRL", .ClientCodFiscal = "RO 18547290"});
    auto model = opened(Kind::Clienti,
                        "Nume,Cod fiscal\n"
                        "Alt nume,18547290\n"        // the code of the nomenclator's client
                        "AGRO  nord srl,12345674\n"  // its name, folded
                        "Beta SRL,RO40867800\n"
                        "Gama SRL,40867800\n"  // row 4's code without RO
                        "beta srl,\n"          // row 4's name
                        "Delta SRL,\n"
                        "Epsilon SRL,\n");
    ASSERT_TRUE(model.Importa());
    EXPECT_EQ(clients(), (std::vector<Rows::Row>{
                             {"Agro Nord SRL", "RO 18547290", "", "", "RO", "0"},
                             {"Beta SRL", "RO40867800", "", "", "RO", "0"},
                             {"Delta SRL", "", "", "", "RO", "0"},
                             {"Epsilon SRL", "", "", "", "RO", "0"},
                         }));
    // Only 3 are imported out of 7. Delta SRL and Epsilon SRL both have empty codes and are not
    // duplicates of each other, so an empty code never matches.
    EXPECT_EQ(model.summary()->imported, 3u);
    EXPECT_EQ(model.summaryLines(),
              (std::vector<std::string>{
                  "Clienti importati: 3; sariti ca dubluri: 4.",
                  "Randul 2: Alt nume - acelasi cod fiscal ca un client din nomenclator",
                  "Randul 3: AGRO  nord srl - acelasi nume ca un client din nomenclator",
                  "Randul 5: Gama SRL - acelasi cod fiscal ca randul 4",
                  "Randul 6: beta srl - acelasi nume ca randul 4",
              }));
    // The same file again adds nothing.
    ASSERT_TRUE(model.Importa());
    // The second run skips all 7 rows: the 4 skipped before plus the 3 that the first run put into
    // the nomenclator.
    EXPECT_EQ(model.summary()->imported, 0u);
    EXPECT_EQ(model.summary()->skipped.size(), 7u);
    EXPECT_EQ(clients().size(), 4u);
}

TEST_F(NomenclatorImportModelTest, OneFaultyRowRefusesTheWholeFileNamingEveryFault) {
    // The existing client is there to show that a refused file writes nothing: it is still the
    // only row afterwards.
    ClientStore(*db_).add({.ClientNume = "Deja SRL"});
    auto model = opened(Kind::Clienti,
                        "Nume,CUI,Tara,PF,Judet\n"
                        "Bun SRL,RO18547290,RO,nu,Cluj\n"
                        "Cifra SRL,RO18547291,,,\n"
                        "Scurt SRL,1,,,\n"
                        "Litere SRL,RO12AB,,,\n"
                        "CNP Gresit,1900101123458,,,\n"
                        ",RO12345674,,,\n"
                        "Strain SRL,DE1,Germania,,\n"
                        "Persoana,,,poate,\n"
                        "Lung SRL,,,," +
                            std::string(126, 'x') +
                            "\n"
                            // A foreign client's code is not Romania's to check.
                            "Extern SRL,123,FR,,\n");
    // Every row is checked before anything is written, and any fault refuses the whole file. Rows
    // 2 ("Bun SRL") and 11 ("Extern SRL", a foreign code that is not checked) have no fault, so
    // they are missing from the list.
    EXPECT_FALSE(model.Importa());
    ASSERT_EQ(prompter_.shown().size(), 1u);
    EXPECT_EQ(prompter_.shown()[0].icon, MessageIcon::Warning);
    EXPECT_EQ(prompter_.shown()[0].title, "Import clienti din CSV");
    // Faults appear in row order, each naming the file's own header. Row 10's Judet cell holds 126
    // characters against a limit of 125.
    EXPECT_EQ(prompter_.shown()[0].text,
              "Importul a fost refuzat; nu s-a importat nimic. Corectati fisierul:\n"
              "\nRandul 3, coloana \"CUI\": codul fiscal \"RO18547291\" nu este valid: cifra de "
              "control nu corespunde."
              "\nRandul 4, coloana \"CUI\": \"1\" nu este un cod fiscal: 2-10 cifre, cu sau fara "
              "RO in fata (sau un CNP de 13 cifre)."
              "\nRandul 5, coloana \"CUI\": \"RO12AB\" nu este un cod fiscal: 2-10 cifre, cu sau "
              "fara RO in fata (sau un CNP de 13 cifre)."
              "\nRandul 6, coloana \"CUI\": CNP-ul \"1900101123458\" nu este valid: cifra de "
              "control nu corespunde."
              "\nRandul 7, coloana \"Nume\": lipseste numele clientului."
              "\nRandul 8, coloana \"Tara\": \"Germania\" nu este un cod de tara (doua litere, "
              "ISO 3166-1: RO, DE, FR)."
              "\nRandul 9, coloana \"PF\": \"poate\" nu este da sau nu."
              "\nRandul 10, coloana \"Judet\": textul are 126 caractere; campul primeste cel "
              "mult 125.");
    EXPECT_EQ(rows("SELECT ClientNume FROM tblDateClienti"),
              (std::vector<Rows::Row>{{"Deja SRL"}}));
    // A refused import leaves no summary.
    EXPECT_FALSE(model.summary());
}

TEST_F(NomenclatorImportModelTest, ManyFaultsAreCountedPastTheFirstTwenty) {
    std::string file = "Nume,CUI\n";
    // 25 faulty rows, numbered 2 to 26 in the file.
    for (int i = 0; i < 25; ++i) file += "Firma " + std::to_string(i) + ",RO1\n";
    auto model = opened(Kind::Clienti, file);
    EXPECT_FALSE(model.Importa());
    const std::string& text = prompter_.shown().at(0).text;
    EXPECT_NE(text.find("Randul 21, coloana \"CUI\""), std::string::npos);
    EXPECT_EQ(text.find("Randul 22,"), std::string::npos);
    // Only the first 20 faults are listed, rows 2 to 21. The other 5 (rows 22 to 26) are counted
    // in the last line.
    EXPECT_TRUE(text.ends_with("\n... si inca 5.")) << text;
}

TEST_F(NomenclatorImportModelTest, AFailedWriteLeavesNoRowOfTheImport) {
    // The engine refuses the fourth row, after three were written in the same import.
    db_->execute(
        "CREATE TRIGGER refuz BEFORE INSERT ON tblDateClienti WHEN NEW.ClientNume = 'Patru' "
        "BEGIN SELECT RAISE(ABORT, 'refuzat'); END");
    // The trigger aborts at "Patru", the fourth record, after Unu, Doi and Trei have already been
    // inserted by the same Importa.
    auto model = opened(Kind::Clienti, "Nume\nUnu\nDoi\nTrei\nPatru\nCinci\n");
    EXPECT_FALSE(model.Importa());
    EXPECT_EQ(prompter_.messages(),
              std::vector<std::string>{"Importul nu a putut fi salvat; nu s-a importat nimic."});
    EXPECT_EQ(prompter_.shown()[0].icon, MessageIcon::Error);
    // A count of 0 shows the three earlier inserts were undone along with the failed one.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM tblDateClienti"), (std::vector<Rows::Row>{{"0"}}));
    db_->execute("DROP TRIGGER refuz");
    // The same model imports again without being reopened, so a failed write leaves its rows
    // loaded.
    EXPECT_TRUE(model.Importa());
    EXPECT_EQ(rows("SELECT COUNT(*) FROM tblDateClienti"), (std::vector<Rows::Row>{{"5"}}));
}

TEST_F(NomenclatorImportModelTest, ProductsAreReadStrictlyAndTheirRatesMatchedToTheCompanys) {
    auto model = opened(Kind::Produse,
                        "Denumire produs\tU.M.\tPret unitar\tCota TVA\tMoneda\tInclude TVA\n"
                        "Cafea\tkg\t12.50\t19\tlei\tnu\n"
                        "Paine\tbuc\t3\t9 %\t\t\n"
                        "Consultanta\tora\t-150.5\t0% - sfdd\tEUR\tda\n"
                        "Carte\tbuc\t40\t9% - Redusa\tusd\t0\n");
    EXPECT_EQ(model.separator(), '\t');
    ASSERT_TRUE(model.Importa()) << prompter_.messages().front();
    // The include-VAT column maps "nu" and "0" to 0, and "da" and an empty cell to -1. Rates match
    // by value or by full label, ignoring case and spaces: "9 %" becomes "9% - Redusa" and "sfdd"
    // becomes "SFDD". "lei" and an empty cell become RON, and "usd" becomes USD. The price is kept
    // as written ("12.50"), and negative prices are accepted.
    EXPECT_EQ(products(), (std::vector<Rows::Row>{
                              {"Cafea", "kg", "12.50", "0", "19% - Normala", "RON"},
                              {"Paine", "buc", "3", "-1", "9% - Redusa", "RON"},
                              {"Consultanta", "ora", "-150.5", "-1", "0% - SFDD", "EUR"},
                              {"Carte", "buc", "40", "0", "9% - Redusa", "USD"},
                          }));
    EXPECT_EQ(model.summaryLines(),
              std::vector<std::string>{"Produse importate: 4; sarite ca dubluri: 0."});
}

TEST_F(NomenclatorImportModelTest, APriceOrRateThatIsNotExactlyOneIsRefused) {
    auto model = opened(Kind::Produse,
                        "Denumire;UM;Pret;TVA;Moneda\n"
                        "Cafea;kg;12,50;19;RON\n"
                        "Ceai;kg;1e3;19;RON\n"
                        "Zahar;kg; ;19;RON\n"
                        "Sare;kg;2;0;RON\n"
                        "Piper;kg;2;24;RON\n"
                        "Orez;kg;2;normala;RON\n"
                        "Faina;kg;2;;GBP\n"
                        "Ulei;litru si ceva;1234567890123456;19;RON\n");
    EXPECT_FALSE(model.Importa());
    ASSERT_EQ(prompter_.shown().size(), 1u);
    // Within row 8 the currency fault is listed before the rate fault, even though the TVA column
    // comes first. Row 9 shows the length limits: 7 for UM and 15 for the price.
    EXPECT_EQ(prompter_.shown()[0].text,
              "Importul a fost refuzat; nu s-a importat nimic. Corectati fisierul:\n"
              "\nRandul 2, coloana \"Pret\": pretul \"12,50\" nu este un numar: cifre, cu \".\" "
              "pentru zecimale (12.50), fara separator de mii."
              "\nRandul 3, coloana \"Pret\": pretul \"1e3\" nu este un numar: cifre, cu \".\" "
              "pentru zecimale (12.50), fara separator de mii."
              "\nRandul 4, coloana \"Pret\": lipseste pretul unitar."
              "\nRandul 5, coloana \"TVA\": cota TVA \"0\" se potriveste cu mai multe cote ale "
              "firmei (0% - SFDD, 0% - SDD): scrieti cota intreaga, de exemplu \"0% - SFDD\"."
              "\nRandul 6, coloana \"TVA\": cota TVA \"24\" nu este intre cotele firmei (19% - "
              "Normala, 9% - Redusa, 0% - SFDD, 0% - SDD)."
              "\nRandul 7, coloana \"TVA\": \"normala\" nu este o cota TVA a firmei (19% - "
              "Normala, 9% - Redusa, 0% - SFDD, 0% - SDD)."
              "\nRandul 8, coloana \"Moneda\": moneda \"GBP\" nu este RON, EUR sau USD."
              "\nRandul 8, coloana \"TVA\": lipseste cota TVA."
              "\nRandul 9, coloana \"UM\": textul are 13 caractere; campul primeste cel mult 7."
              "\nRandul 9, coloana \"Pret\": textul are 16 caractere; campul primeste cel mult "
              "15.");
    EXPECT_EQ(products().size(), 0u);
}

TEST_F(NomenclatorImportModelTest, ACompanyThatPaysNoVatStoresNoRate) {
    SupplierStore suppliers(*db_);
    // The supplier row is loaded, changed and saved back, so only FurnizorPlatitorTVA changes.
    SupplierRow supplier = suppliers.load();
    supplier.FurnizorPlatitorTVA = true;
    suppliers.save(supplier);
    // A product added with no price stores an empty price and a NULL include-VAT flag, as the
    // first expected row shows.
    ProductStore(*db_).add({.DenumireProdus = "Cafea", .UM = "kg", .Moneda = "RON"});
    auto model = opened(Kind::Produse,
                        "Denumire,UM,Pret,Moneda\n"
                        "cafea,kg,10,RON\n"    // the nomenclator's, in the same currency
                        "Cafea,kg,2,EUR\n"     // another currency: another product
                        "CAFEA ,kg,3,eur\n");  // row 3's
    // With FurnizorPlatitorTVA set to true, the rate is not a required field. The imported product
    // then stores "0" as its rate.
    EXPECT_FALSE(model.required(ImportFields::CotaTVA));
    ASSERT_TRUE(model.Importa());
    EXPECT_EQ(products(), (std::vector<Rows::Row>{{"Cafea", "kg", "", std::nullopt, "", "RON"},
                                                  {"Cafea", "kg", "2", "-1", "0", "EUR"}}));
    // Duplicates are judged on name and currency together, ignoring case and trailing spaces.
    // "Cafea"/EUR is new, but "CAFEA "/"eur" repeats it.
    EXPECT_EQ(model.summaryLines(),
              (std::vector<std::string>{
                  "Produse importate: 1; sarite ca dubluri: 2.",
                  "Randul 2: cafea - aceeasi denumire si moneda ca un produs din nomenclator",
                  "Randul 4: CAFEA - aceeasi denumire si moneda ca randul 3"}));
}

TEST_F(NomenclatorImportModelTest, AWindows1250FileReadsItsRomanianLetters) {
    // "Denumire;Judet\nŢesătoria Brăila;Brăila\nŞcoala;Mureş" as an older program wrote it.
    auto model = opened(Kind::Clienti,
                        "Denumire;Judet\r\n\xDE"
                        "es\xE3toria Br\xE3ila;Br\xE3ila\r\n\xAA"
                        "coala;Mure\xBA\r\n");
    // Windows-1250 is chosen from the bytes alone, with no byte order mark.
    EXPECT_EQ(model.encoding(), CsvEncoding::Encoding::Windows1250);
    EXPECT_EQ(model.rows()[0].cells, (std::vector<std::string>{"Ţesătoria Brăila", "Brăila"}));
    // The user may read it otherwise; then UTF-8 does not read it at all.
    model.setEncoding(CsvEncoding::Encoding::Windows1252);
    EXPECT_EQ(model.rows()[1].cells, (std::vector<std::string>{"ªcoala", "Mureº"}));
    model.setEncoding(CsvEncoding::Encoding::Utf8);
    // When UTF-8 fails, the problem names the first line and byte it cannot read, and the rows are
    // cleared.
    EXPECT_EQ(model.problem(),
              "Linia 2 nu este text UTF-8 (octetul 0xDE): alegeti codificarea Windows-1250 sau "
              "Windows-1252.");
    EXPECT_TRUE(model.rows().empty());
    EXPECT_FALSE(model.mapByName("ClientNume", "Denumire"));
    EXPECT_FALSE(model.Importa());
    // Both mapByName and Importa refuse while the problem stands, and each shows it once.
    EXPECT_EQ(prompter_.messages(), std::vector<std::string>(2, model.problem()));
    model.setEncoding(CsvEncoding::Encoding::Windows1250);
    ASSERT_TRUE(model.Importa());
    EXPECT_EQ(rows("SELECT ClientNume, ClientJudet FROM tblDateClienti"),
              (std::vector<Rows::Row>{{"Ţesătoria Brăila", "Brăila"}, {"Şcoala", "Mureş"}}));
}

TEST_F(NomenclatorImportModelTest, ASeparatorChosenByTheUserReadsTheTableAgain) {
    auto model = opened(Kind::Clienti, "Nume;Oras,Judet\nAgro;Turda,Cluj\n");
    EXPECT_EQ(model.separator(), ';');
    EXPECT_EQ(model.header(), (std::vector<std::string>{"Nume", "Oras,Judet"}));
    // Setting the separator splits the table again and redoes the mapping. "Judet" now matches
    // ClientJudet, while "Nume;Oras" matches no field.
    model.setSeparator(',');
    EXPECT_EQ(model.header(), (std::vector<std::string>{"Nume;Oras", "Judet"}));
    // The columns are matched again: no header is a name now.
    EXPECT_FALSE(model.mapping()[ImportFields::ClientNume]);
    EXPECT_EQ(model.mapping()[ImportFields::ClientJudet], 1u);
    EXPECT_FALSE(model.Importa());
    EXPECT_EQ(prompter_.messages(),
              std::vector<std::string>{"Alegeti coloana campului \"Nume\" !"});
}

TEST_F(NomenclatorImportModelTest, FieldsAreMappedByTheNamesAScriptGives) {
    // Two headers read "Cod", so that name cannot pick one column.
    auto model = opened(Kind::Clienti, "Firma client,Cod,Cod,Oras\nAgro,1,18547290,Cluj\n");
    EXPECT_FALSE(model.mapping()[ImportFields::ClientNume]);
    // Header names match case-insensitively. Fields also match case-insensitively, and by a short
    // name such as "Sediu".
    EXPECT_TRUE(model.mapByName("ClientNume", "firma CLIENT"));
    // A number picks a column counting from 1, so "4" is index 3.
    EXPECT_TRUE(model.mapByName("Sediu", "4"));
    EXPECT_TRUE(model.mapByName("clientsediu", "Oras"));
    EXPECT_EQ(model.mapping()[ImportFields::ClientNume], 0u);
    EXPECT_EQ(model.mapping()[ImportFields::ClientSediu], 3u);
    EXPECT_EQ(prompter_.shown().size(), 0u);

    EXPECT_FALSE(model.mapByName("ClientCodFiscal", "Cod"));
    // Choosing by number resolves the duplicate: "3" is the second "Cod", index 2.
    EXPECT_TRUE(model.mapByName("ClientCodFiscal", "3"));
    EXPECT_EQ(model.mapping()[ImportFields::ClientCodFiscal], 2u);
    EXPECT_FALSE(model.mapByName("Fax", "Cod"));
    EXPECT_FALSE(model.mapByName("ClientNume", "Denumire"));
    EXPECT_FALSE(model.mapByName("ClientNume", "5"));
    EXPECT_EQ(prompter_.messages(),
              (std::vector<std::string>{
                  "Mai multe coloane se numesc \"Cod\"; alegeti-o dupa numar (1 pentru prima).",
                  "Campul \"Fax\" nu exista; campurile sunt: ClientNume, ClientCodFiscal, "
                  "ClientNrRegCom, ClientSediu, ClientJudet, Tara, PersoanaFizica, ClientIban, "
                  "ClientBanca, ClientTelefon, ClientEmail, ClientObservatii.",
                  "Fisierul nu are coloana \"Denumire\"; coloanele sunt: Firma client, Cod, Cod, "
                  "Oras.",
                  "Fisierul nu are coloana \"5\"; coloanele sunt: Firma client, Cod, Cod, Oras.",
              }));
    // None of the failed calls changed the mapping already made.
    EXPECT_EQ(model.mapping()[ImportFields::ClientNume], 0u);
    // An empty column leaves the field without one.
    EXPECT_TRUE(model.mapByName("ClientSediu", ""));
    EXPECT_FALSE(model.mapping()[ImportFields::ClientSediu]);
    ASSERT_TRUE(model.Importa());
    // Sediu was cleared, so the client has no address, and its code comes from the second "Cod"
    // column.
    EXPECT_EQ(clients(), (std::vector<Rows::Row>{{"Agro", "18547290", "", "", "RO", "0"}}));
}

TEST_F(NomenclatorImportModelTest, TheFileIsChosenThroughThePrompter) {
    // Built without a file, so Importa can only ask for one.
    NomenclatorImportModel model(*db_, prompter_, Kind::Produse);
    EXPECT_EQ(model.caption(), "Import produse din CSV");
    EXPECT_FALSE(model.Importa());
    EXPECT_EQ(prompter_.messages(), std::vector<std::string>{"Alegeti fisierul de importat !"});
    prompter_.answerCancel();
    // A cancelled choice leaves nothing loaded.
    EXPECT_FALSE(model.Alege_Fisier());
    EXPECT_FALSE(model.loaded());
    prompter_.answerPath((dir_.path() / "lipsa.csv").string());
    EXPECT_FALSE(model.Alege_Fisier());
    EXPECT_EQ(prompter_.messages().back(), "Fisierul \"" + (dir_.path() / "lipsa.csv").string() +
                                               "\" nu exista sau nu poate fi citit.");
    Files::write(dir_.path() / "gol.csv", "Denumire,UM,Pret,Cota TVA\n");
    prompter_.answerPath((dir_.path() / "gol.csv").string());
    // A file with only a header opens; the refusal comes later, at Importa.
    EXPECT_TRUE(model.Alege_Fisier());
    EXPECT_EQ(model.file(), dir_.path() / "gol.csv");
    EXPECT_FALSE(model.Importa());
    EXPECT_EQ(prompter_.messages().back(), "Fisierul nu are niciun rand sub antet.");
    // Checks that the cancel and both queued paths were all consumed.
    EXPECT_TRUE(prompter_.allAnswersUsed());
}

}  // namespace
}  // namespace quorint::test
