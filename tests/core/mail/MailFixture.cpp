/*
 * Builds a company database in a temporary directory whose maker's relay account points at a host
 * the test runs, and hands out mail account models bound to that database, the fixture's settings
 * and its scripted prompter. The header declares dir_ before settings_, so the directory for
 * config.ini exists when settings_ is built. An empty relay host leaves the relay's sender and
 * password empty.
 */
#include "MailFixture.h"

#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/RelayAccount.h"
#include "core/mail/CryptPassEmail.h"

namespace quorint::test {

using namespace std::chrono_literals;

MailFixture::MailFixture(const std::string& relayHost) : settings_(dir_.path() / "config.ini") {
    const RelayAccount relay{
        relayHost, relayHost.empty() ? "" : kRelaySender,
        relayHost.empty() ? "" : CryptPassEmail::scramble(kRelayPassword, settings_.scrambleKey())};
    CompanySchema::Creaza_Baza_Date_Firma(dir_.path() / "RO1.db", "pw", "Firma", "RO1", relay);
    db_.emplace(Database::open(dir_.path() / "RO1.db", "pw"));
}

// The short timeouts keep a test from hanging on a server that never answers, and the empty
// address URL makes the IP read 0.0.0.0.
MailAccountModel MailFixture::model(const std::filesystem::path& trusted) {
    return MailAccountModel(
        *db_, settings_, prompter_,
        SmtpClient({.connectTimeout = 2000ms, .responseTimeout = 1s, .totalTimeout = 10000ms},
                   trusted),
        PublicAddress("", HttpClient()));
}

void MailFixture::pointAt(MailAccountModel& model, MailKind kind, int port,
                          const std::string& email) {
    model.Alege(kind);
    auto& f = model.fields();
    f.server = "127.0.0.1";
    f.port = std::to_string(port);
    f.email = email;
    f.authenticate = false;
}

}  // namespace quorint::test
