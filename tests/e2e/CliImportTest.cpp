/*
 * Drives quorint-cli's clients import and products import end to end on files written to the
 * scratch folder, then reads back what was stored through clients list --json or products list
 * --json. The fixture runs a first companies command so the demonstration company exists in the
 * home folder before any test touches it. file() writes raw bytes, so each test controls encoding,
 * byte order mark, separator and line endings exactly. The tests cover skipping duplicates,
 * refusing a whole file over one bad row, overriding the detected encoding, separator and column
 * mapping, product VAT rates, and the exit codes of wrong use.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "CliInstallation.h"
#include "Files.h"
#include "core/foundation/storage/Database.h"
#include "core/nomenclators/ClientStore.h"

namespace quorint::test {
namespace {

using Json = nlohmann::json;

class CliImportTest : public CliInstallation {
  protected:
    // The demonstration database reaches the home folder only after a first command, so running
    // companies here lets demo() and clients() find it; a nonzero exit would undermine every test.
    CliImportTest() { EXPECT_EQ(cli({"companies"}).exitCode, 0); }

    // Writes the bytes unchanged into the scratch folder and returns the path as a string, ready
    // to pass as a command argument.
    std::string file(const std::string& name, const std::string& bytes) const {
        const auto path = scratch / name;
        Files::write(path, bytes);
        return path.string();
    }

    // Parses standard output even when the command failed, so a failing exit is reported by the
    // EXPECT first, and the parse then sees whatever was printed.
    Json clients() const {
        const auto listed = cli({"--company", "Demo", "clients", "list", "--json"});
        EXPECT_EQ(listed.exitCode, 0) << listed.err;
        return Json::parse(listed.out);
    }
};

TEST_F(CliImportTest, ClientsAreAddedOnceAndTheRowsLeftOutAreListed) {
    {
        // The block ends db's lifetime before the CLI runs against the same company.
        Database db = demo();
        ClientStore(db).add({.ClientNume = "Agro Nord SRL"});
    }
    // The leading three bytes are the UTF-8 byte order mark. Records end in CR LF, Beta's address
    // is a quoted field holding its own CR LF, and Beta's country field is empty. Row numbers in
    // the report count records with the header as row 1, so the quoted line break does not push
    // AGRO NORD SRL off row 3.
    const std::string csv = file("clienti.csv",
                                 "\xEF\xBB\xBF"
                                 "Denumire;CUI;Adresă;Țara\r\n"
                                 "Beta SRL;RO18547290;\"Str. 1\r\nBloc A\";\r\n"
                                 "AGRO NORD SRL;12345674;Cluj;RO\r\n"
                                 "Müller GmbH;DE123456789;Berlin;DE\r\n");
    const auto first = cli({"--company", "Demo", "clients", "import", csv});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    // AGRO NORD SRL differs from the seeded Agro Nord SRL only in case, so the name check ignores
    // case; Beta and Müller are new, giving 2 imported and 1 skipped.
    EXPECT_EQ(first.out,
              "Clienti importati: 2; sariti ca dubluri: 1.\n"
              "Randul 3: AGRO NORD SRL - acelasi nume ca un client din nomenclator\n");
    // Standard error carries the detected encoding and separator, quoting the path as it was
    // given.
    EXPECT_EQ(first.err,
              "quorint-cli: \"" + csv + "\" citit ca UTF-8, separator punct si virgula (;)\n");
    const Json listed = clients();
    // The seeded client comes first, then the two imported rows in file order.
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[1]["ClientNume"], "Beta SRL");
    // The embedded CR LF is stored as it stands, not reduced to LF.
    EXPECT_EQ(listed[1]["ClientSediu"], "Str. 1\r\nBloc A");
    EXPECT_EQ(listed[2]["ClientNume"], "Müller GmbH");
    EXPECT_EQ(listed[2]["Tara"], "DE");

    // Importing the same file again must add nothing. Beta and Müller now match on fiscal code,
    // and that is the reason reported even though their names match too. Agro Nord, stored without
    // a fiscal code, still matches only by name. The JSON form lists every skipped row with its
    // record number.
    const auto again = cli({"--company", "Demo", "clients", "import", csv, "--json"});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(Json::parse(again.out), Json::parse(R"({
        "imported": 0, "encoding": "UTF-8", "separator": ";",
        "skipped": [
            {"row": 2, "name": "Beta SRL",
             "reason": "acelasi cod fiscal ca un client din nomenclator"},
            {"row": 3, "name": "AGRO NORD SRL",
             "reason": "acelasi nume ca un client din nomenclator"},
            {"row": 4, "name": "Müller GmbH",
             "reason": "acelasi cod fiscal ca un client din nomenclator"}]})"));
    EXPECT_EQ(clients().size(), 3u);
}

TEST_F(CliImportTest, OneFaultyRowRefusesTheFileAndNothingIsAdded) {
    // No byte order mark, LF endings and comma as the only separator. RO18547291 differs from the
    // valid RO18547290 only in its last digit, so only row 3 fails the check digit.
    const std::string csv = file("clienti.csv",
                                 "Nume,CUI\n"
                                 "Bun SRL,RO18547290\n"
                                 "Rau SRL,RO18547291\n");
    const auto result = cli({"--company", "Demo", "clients", "import", csv});
    // Exit 1 marks a refused file, unlike the usage errors with exit 2 below, and nothing is
    // printed on standard output.
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("Import clienti din CSV (atentie): Importul a fost refuzat; nu s-a "
                              "importat nimic. Corectati fisierul:\n\nRandul 3, coloana \"CUI\": "
                              "codul fiscal \"RO18547291\" nu este valid: cifra de control nu "
                              "corespunde.\n"),
              std::string::npos)
        << result.err;
    // The valid first row was not stored either, so the import is all or nothing.
    EXPECT_EQ(clients().size(), 0u);
}

TEST_F(CliImportTest, MapEncodingAndSeparatorOverrideWhatWasDetected) {
    // "Firma;Oras,Judet" splits alike on both separators; the semicolon wins unless told.
    // "Ţesătoria" and "Brăila" as Windows-1250 writes them.
    const std::string csv = file("clienti.csv",
                                 "Firma;Oras,Judet,Cod\n"
                                 "\xDE"
                                 "es\xE3toria;Turda,Br\xE3ila,18547290\n");
    // Forcing UTF-8 on Windows-1250 bytes fails at the first byte that is not valid UTF-8 and
    // names its line; the separator and map given alongside do not prevent this.
    const auto wrongEncoding = cli({"--company", "Demo", "clients", "import", csv, "--encoding",
                                    "utf-8", "--separator", ",", "--map", "ClientNume=Firma;Oras"});
    EXPECT_EQ(wrongEncoding.exitCode, 1);
    EXPECT_NE(wrongEncoding.err.find("Linia 2 nu este text UTF-8 (octetul 0xDE)"),
              std::string::npos)
        << wrongEncoding.err;

    // Without --encoding the detector settles on Windows-1250, while --separator=, forces comma,
    // so the header splits into Firma;Oras, Judet and Cod. ClientNume is mapped by header text,
    // Cod fiscal by column number 3 (Cod), and Judet reaches ClientJudet without a map. Both the
    // spaced and the = spelling of options are accepted.
    const auto result = cli({"--company", "Demo", "clients", "import", csv, "--separator=,",
                             "--map", "ClientNume=Firma;Oras", "--map=Cod fiscal=3"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "Clienti importati: 1; sariti ca dubluri: 0.\n");
    EXPECT_NE(result.err.find("citit ca Windows-1250, separator virgula (,)"), std::string::npos);
    const Json listed = clients();
    ASSERT_EQ(listed.size(), 1u);
    // The semicolon stays inside the name because comma is the separator.
    EXPECT_EQ(listed[0]["ClientNume"], "Ţesătoria;Turda");
    EXPECT_EQ(listed[0]["ClientJudet"], "Brăila");
    EXPECT_EQ(listed[0]["ClientCodFiscal"], "18547290");

    // Mapping to a field the store lacks is a refusal with exit 1, unlike a --map without = in the
    // usage cases below.
    const auto unknown = cli({"--company", "Demo", "clients", "import", csv, "--map", "Fax=2"});
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_NE(unknown.err.find("Campul \"Fax\" nu exista"), std::string::npos) << unknown.err;
}

TEST_F(CliImportTest, ProductsTakeTheCompanysRates) {
    // Tab-separated under a .txt name. The bare 21 and the 11% both resolve to the company's rate
    // labels, each price keeps the text given, and PretUnitarIncExcTVA comes out true for both
    // rows although no column supplies it.
    const std::string csv = file("produse.txt",
                                 "Denumire\tUM\tPret\tCota TVA\tMoneda\n"
                                 "Cafea\tkg\t12.50\t21\tRON\n"
                                 "Carte\tbuc\t40\t11%\tEUR\n");
    const auto result = cli({"--company", "Demo", "products", "import", csv});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "Produse importate: 2; sarite ca dubluri: 0.\n");
    const auto listed = cli({"--company", "Demo", "products", "list", "--json"});
    EXPECT_EQ(Json::parse(listed.out), Json::parse(R"([
        {"ID": 1, "DenumireProdus": "Cafea", "UM": "kg", "PretUnitar": "12.50",
         "PretUnitarIncExcTVA": true, "CotaTVA": "21% - Normala", "Moneda": "RON"},
        {"ID": 2, "DenumireProdus": "Carte", "UM": "buc", "PretUnitar": "40",
         "PretUnitarIncExcTVA": true, "CotaTVA": "11% - Redusa", "Moneda": "EUR"}])"));

    // With semicolons between fields, a decimal comma in Pret is rejected rather than read as
    // 12.50.
    const std::string comma = file("virgula.csv", "Denumire;UM;Pret;Cota TVA\nCeai;kg;12,50;21\n");
    const auto refused = cli({"--company", "Demo", "products", "import", comma});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("Randul 2, coloana \"Pret\": pretul \"12,50\" nu este un numar"),
              std::string::npos)
        << refused.err;
}

TEST_F(CliImportTest, WrongUseIsAUsageErrorAndAFileThatIsNotThereIsRefused) {
    const std::string csv = file("c.csv", "Nume\nAgro\n");
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* says;
    };
    // Each case names a fragment its message must contain. Every case except the absent file is a
    // usage error with exit 2, and standard output stays empty in all of them.
    for (const Case& c : {
             Case{{"clients", "import", csv}, 2, "comanda clients import cere --company"},
             Case{{"--company", "Demo", "clients", "import"}, 2, "clients import cere FISIER"},
             Case{{"--company", "Demo", "products", "import", csv, "--map", "UM"},
                  2,
                  "--map primeste CAMP=COLOANA, nu \"UM\""},
             Case{{"--company", "Demo", "clients", "import", csv, "--encoding", "latin1"},
                  2,
                  "--encoding este utf-8, windows-1250 sau windows-1252, nu \"latin1\""},
             Case{{"--company", "Demo", "clients", "import", csv, "--separator", "|"},
                  2,
                  "--separator este \";\", \",\" sau tab, nu \"|\""},
             Case{{"--company", "Demo", "clients", "import", csv, "--yes"},
                  2,
                  "clients import nu primeste --yes"},
             Case{{"--company", "Demo", "clients", "list", "--map", "A=B"},
                  2,
                  "clients list nu primeste --map"},
             Case{{"--company", "Demo", "clients", "import", (scratch / "lipsa.csv").string()},
                  1,
                  "nu exista sau nu poate fi citit"},
         }) {
        const auto result = cli(c.args);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.says << ": " << result.err;
        EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
        EXPECT_EQ(result.out, "");
    }
    // No case stored a client, not even the one with a valid file and a stray --yes.
    EXPECT_EQ(clients().size(), 0u);
}

}  // namespace
}  // namespace quorint::test
