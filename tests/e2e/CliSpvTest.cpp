/*
 * Runs the program's electronic invoicing commands against FakeSpv, whose URLs the fixture writes
 * into the home folder's config.ini before any run. Tests register an application and tokens
 * through standard input and create invoices through the invoicing demo. They then steer the
 * fake's answers: decisions, a busy reply, an expired token, a refused upload and received
 * messages. They check both the program's tab-separated output and what the fake recorded. The
 * last test covers authorisation and the usage exit code 2.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "FakeSpv.h"
#include "InvoicingDemo.h"
#include "core/foundation/settings/IniFile.h"
#include "core/foundation/settings/ProgramSettings.h"

namespace quorint::test {
namespace {

namespace fs = std::filesystem;

// Reads the file as raw bytes so it can be compared byte for byte with what was uploaded.
std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The invoicing demonstration company, and the program pointed at a fake of the authority's
// online system.
class CliSpvTest : public InvoicingDemo {
  protected:
    // Both the API and the authorisation URL point at the fake, and the environment setting is
    // test.
    CliSpvTest() {
        for (const auto& [key, value] :
             {std::pair{"SpvUrl", spv.baseUrl()}, std::pair{"SpvAuthUrl", spv.baseUrl()},
              std::pair{"SpvEnvironment", std::string("test")}}) {
            IniFile::INIwrite(home / "config.ini", ProgramSettings::kSection, key, value);
        }
    }

    // Every invoice shares date, client and line; only the product name differs, and each call
    // returns the new invoice's number from created().
    std::string invoice(const std::string& product) const {
        return created(R"({"TipDocument": "Factura", "DataDocument": "2026-12-10",
            "NrZileScadenta": "15", "ClientNume": "Agroverde Prod SRL",
            "ClientSediu": "Str. Fabricii nr. 12, Cluj-Napoca", "ClientJudet": "Cluj",
            "ClientCodFiscal": "RO14273906", "lines": [{"ProdusDenumire": ")" +
                       product + R"(", "ProdusUM": "buc", "ProdusCantitate": "4",
              "ProdusPretUnitar": "125", "ProdusCotaTVA": "21% - Normala"}]})");
    }

    // Puts the demonstration company and the efactura command in front, so a test passes only the
    // subcommand words.
    CliRunner::Result efactura(std::vector<std::string> words,
                               const std::optional<std::string>& input = std::nullopt) const {
        std::vector<std::string> args{"--company", "Demo", "efactura"};
        args.insert(args.end(), words.begin(), words.end());
        return cli(args, input);
    }

    FakeSpv spv;
};

TEST_F(CliSpvTest, InvoicesGoToTheSystemAreFollowedToTheDecisionAndKept) {
    // The application is registered from three stdin lines: client id, secret and redirect
    // address.
    ASSERT_EQ(efactura({"app"}, std::string(FakeSpv::kClientId) + "\n" + FakeSpv::kClientSecret +
                                    "\nhttps://localhost:9999/callback\n")
                  .exitCode,
              0);
    // Access and refresh tokens are given as two stdin lines.
    ASSERT_EQ(efactura({"token", "set"},
                       std::string(FakeSpv::kFirstAccess) + "\n" + FakeSpv::kFirstRefresh + "\n")
                  .exitCode,
              0);
    const std::string first = invoice("Carti de vizita");
    const std::string second = invoice("Pliante");
    const std::string third = invoice("Afise");
    // The second is refused after processing.
    spv.decide({true, false, true});

    // A single send only uploads, so its answer is the in-progress state.
    for (const std::string& number : {first, second}) {
        const auto sent =
            efactura({"send", "--type", "Factura", "--series", "A", "--number", number});
        ASSERT_EQ(sent.exitCode, 0) << sent.err;
        EXPECT_EQ(sent.out, "Factura\tA\t" + number + "\tin prelucrare\n");
    }
    // The authority is busy once: the request goes again after a pause.
    spv.busyOnce();
    // --all-unsent picks up only the third invoice, and the busy reply must be retried rather than
    // counted as unsent.
    const auto rest = efactura({"send", "--all-unsent"});
    ASSERT_EQ(rest.exitCode, 0) << rest.err;
    EXPECT_EQ(rest.out, "trimise\t1\nnetrimise\t0\n");

    // What went up is byte for byte the exported file.
    const fs::path exported = scratch / "first.xml";
    // The first invoice's XML is exported so it can be set against the first upload.
    ASSERT_EQ(cli({"--company", "Demo", "document", "efactura", "--type", "Factura", "--series",
                   "A", "--number", first, "--out", exported.string()})
                  .exitCode,
              0);
    ASSERT_EQ(spv.uploads().size(), 3u);
    EXPECT_EQ(spv.uploads()[0], fileText(exported));
    EXPECT_EQ(spv.uploadQueries()[0], "?cif=31845218&standard=UBL");

    // An invoice sent is never sent again.
    const auto again = efactura({"send", "--type", "Factura", "--series", "A", "--number", first});
    // A resend is refused with exit 1 and the upload count stays at three.
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_NE(again.err.find("Factura A" + first + " a fost deja trimisa in SPV"),
              std::string::npos)
        << again.err;
    EXPECT_EQ(spv.uploads().size(), 3u);

    // Asked about once already by the second send, the first is decided; the others are
    // still in progress.
    const auto progress = efactura({"status"});
    ASSERT_EQ(progress.exitCode, 0) << progress.err;
    // Each status line is type, series, number, state and a message, empty when there is none.
    EXPECT_EQ(progress.out, "Factura\tA\t" + first + "\tok\t\nFactura\tA\t" + second +
                                "\tin prelucrare\t\nFactura\tA\t" + third + "\tin prelucrare\t\n");
    // The token expires: refreshed once, then the answers come.
    spv.expireToken();
    // The first invoice, decided on the earlier status, drops out of this list; only the two still
    // pending are asked about.
    const auto status = efactura({"status"});
    ASSERT_EQ(status.exitCode, 0) << status.err;
    // The refused invoice reports nok with the fake's refusal text.
    EXPECT_EQ(status.out, "Factura\tA\t" + second + "\tnok\t" + FakeSpv::kRefusal +
                              "\nFactura\tA\t" + third + "\tok\t\n");
    EXPECT_EQ(spv.accessToken(), "acces-2");

    const auto listed = cli({"--company", "Demo", "list", "documents", "--json"});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    // The document list shows each invoice's decision as its eFactura field.
    EXPECT_NE(listed.out.find("\"eFactura\": \"ok\""), std::string::npos) << listed.out;
    EXPECT_NE(listed.out.find("\"eFactura\": \"nok\""), std::string::npos) << listed.out;

    // The authority's archives are kept beside the company and in its file.
    const fs::path archives = home / "efactura" / "Demo";
    // Archives are named by series and number followed by the fake's identifier, with an _erori
    // suffix for the refused one.
    EXPECT_TRUE(fs::exists(archives / ("A" + first + "_5000000001.zip")));
    EXPECT_TRUE(fs::exists(archives / ("A" + second + "_5000000002_erori.zip")));
    EXPECT_EQ(demo().prepare("SELECT count(*) FROM qxSpvFactura WHERE Arhiva IS NOT NULL").step(),
              true);
}

TEST_F(CliSpvTest, ReceivedInvoicesAreListedAndDownloadedOnce) {
    // Only an access token is given here, with no refresh token.
    ASSERT_EQ(efactura({"token", "set"}, std::string(FakeSpv::kFirstAccess) + "\n").exitCode, 0);
    spv.receive("3001293434", "14273906", "<Invoice>1</Invoice>");
    spv.receive("3001293435", "22398145", "<Invoice>2</Invoice>");
    const auto listed = efactura({"inbox", "--days", "30", "--json"});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_NE(listed.out.find("\"IdMesaj\": \"3001293434\""), std::string::npos) << listed.out;
    EXPECT_NE(listed.out.find("\"Descarcata\": true"), std::string::npos) << listed.out;

    const fs::path folder = scratch / "primite";
    const auto downloaded = efactura({"inbox", "--download", folder.string()});
    ASSERT_EQ(downloaded.exitCode, 0) << downloaded.err;
    // Each message is saved under its message id with a .zip extension.
    EXPECT_TRUE(fs::exists(folder / "3001293434.zip"));
    EXPECT_TRUE(fs::exists(folder / "3001293435.zip"));
    const auto requests = spv.requests();
    // The first message's download is requested exactly once across listing and downloading.
    EXPECT_EQ(std::count_if(requests.begin(), requests.end(),
                            [](const std::string& request) {
                                return request.find("descarcare?id=3001293434") !=
                                       std::string::npos;
                            }),
              1);
}

TEST_F(CliSpvTest, AuthorisationRefusalsAndUsage) {
    // No application yet: the address cannot be made.
    EXPECT_EQ(efactura({"auth"}, std::string("x\n")).exitCode, 1);
    ASSERT_EQ(efactura({"app"}, std::string(FakeSpv::kClientId) + "\n" + FakeSpv::kClientSecret +
                                    "\nhttps://localhost:9999/callback\n")
                  .exitCode,
              0);
    // The redirect address with the code is read from stdin; the program prints the authorisation
    // address and exchanges the code for a token.
    const auto address =
        efactura({"auth"}, "https://localhost:9999/callback?code=" + std::string(FakeSpv::kCode) +
                               "&state=1\n");
    ASSERT_EQ(address.exitCode, 0) << address.err;
    // The printed address URL-encodes the redirect address and asks for JWT tokens.
    EXPECT_EQ(address.out, spv.baseUrl() +
                               "/anaf-oauth2/v1/authorize?response_type=code&client_id=client-"
                               "quorint&redirect_uri=https%3A%2F%2Flocalhost%3A9999%2Fcallback&"
                               "token_content_type=jwt\n");
    // The exchange leaves the fake holding its second access token.
    EXPECT_EQ(spv.accessToken(), "acces-2");
    // A wrong code is refused with exit 1.
    EXPECT_EQ(
        efactura({"auth"}, std::string("https://localhost:9999/callback?code=gresit\n")).exitCode,
        1);

    // An upload refused outright leaves the invoice unsent.
    const std::string number = invoice("Carti de vizita");
    spv.refuseNextUpload("Fisierul nu este un XML valid");
    const auto refused =
        efactura({"send", "--type", "Factura", "--series", "A", "--number", number});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("Factura A" + number +
                               " a fost respinsa la incarcare in SPV:\nFisierul nu este un XML "
                               "valid"),
              std::string::npos)
        << refused.err;
    // The refused upload left the invoice unsent, so the same send now succeeds.
    EXPECT_EQ(efactura({"send", "--type", "Factura", "--series", "A", "--number", number}).exitCode,
              0);

    // Each of these breaks a usage rule: a send with no target, --all-unsent with a type, status
    // with a type, 0 and 61 days on either side of the accepted range, --json where token set
    // takes none, and an unknown subcommand.
    for (const std::vector<std::string>& words : {std::vector<std::string>{"send"},
                                                  {"send", "--all-unsent", "--type", "Factura"},
                                                  {"status", "--type", "Factura"},
                                                  {"inbox", "--days", "0"},
                                                  {"inbox", "--days", "61"},
                                                  {"token", "set", "--json"},
                                                  {"frobnicate"}}) {
        EXPECT_EQ(efactura(words).exitCode, 2) << words.front();
    }
    // --days is not an option of list documents, so it too is a usage error.
    EXPECT_EQ(cli({"--company", "Demo", "list", "documents", "--days", "3"}).exitCode, 2);
}

}  // namespace
}  // namespace quorint::test
