/*
 * Drives the mail-account settings for three kinds of server, each kept as its own
 * MailAccountStore row keyed by the kind's number. Incarca() shows the active kind. Alege()
 * switches kinds by clearing the passwords and laying that kind's non-empty stored columns over
 * the shown fields, and controls() tells the form what to show and enable. Aplica() sends a test
 * through Send_Mail(), which builds the connection from the fields via server(), and then saves
 * the shown kind and makes it active in one transaction. Failures reach the user through prompter_
 * and leave their text in lastError_.
 */
#include "core/mail/MailAccountModel.h"

#include <charconv>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "core/configuration/SupplierStore.h"
#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/Transaction.h"
#include "core/mail/CryptPassEmail.h"
#include "core/mail/EmailValidator.h"
#include "core/mail/MailAccountStore.h"
#include "core/platform/Prompter.h"

namespace quorint {

namespace {

// An empty stored column leaves the field as it was, so after a switch the shown server, for
// example, can remain from the kind shown before when the new kind's row has none.
void keepUnlessEmpty(std::string& field, const std::string& column) {
    if (!column.empty()) field = column;
}

// The whole text must be the number: "587" gives 587, while "", "587 ", "+587", "0" and "70000"
// give no port.
std::optional<int> portNumber(const std::string& text) {
    int port = 0;
    const auto* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, port);
    if (error != std::errc{} || at != end || port < 1 || port > 65535) return std::nullopt;
    return port;
}

}  // namespace

MailAccountModel::MailAccountModel(Database& db, const ProgramSettings& settings,
                                   Prompter& prompter, SmtpClient smtp, PublicAddress publicAddress)
    : db_(db),
      settings_(settings),
      prompter_(prompter),
      smtp_(std::move(smtp)),
      publicAddress_(std::move(publicAddress)) {}

const char* MailAccountModel::caption(MailKind kind) {
    switch (kind) {
        case MailKind::Quorint:
            return "Server Quorint";
        case MailKind::Smtp:
            return "Server FURNIZOR";
        case MailKind::Gmail:
            return "Gmail FURNIZOR";
    }
    // Reached only for a value outside the three named kinds, such as one cast from a stored
    // number.
    throw std::logic_error("unknown mail kind");
}

const char* MailAccountModel::tipServer(MailKind kind) {
    switch (kind) {
        case MailKind::Quorint:
            return "Quorint";
        case MailKind::Smtp:
            return "SMTP";
        case MailKind::Gmail:
            return "Gmail";
    }
    throw std::logic_error("unknown mail kind");
}

void MailAccountModel::Incarca() {
    try {
        const auto active = MailAccountStore(db_).activeId();
        // Only a stored id from 1 to 3 is cast to a kind; a missing active id or any other value
        // shows the Quorint kind.
        Alege(active && *active >= 1 && *active <= 3 ? static_cast<MailKind>(*active)
                                                     : MailKind::Quorint);
    } catch (const std::runtime_error&) {
        // A file that cannot be read leaves the fields as they are, like every load.
    }
}

void MailAccountModel::Alege(MailKind kind) {
    kind_ = kind;
    // A password belongs to its own account: it is never carried over to another kind, where
    // it would be sent to another server.
    fields_.password.clear();
    fields_.loginPassword.clear();
    try {
        load(kind);
    } catch (const std::runtime_error&) {
        // As above: what cannot be read stays as it was.
    }
}

void MailAccountModel::load(MailKind kind) {
    const auto row = MailAccountStore(db_).load(static_cast<int>(kind));
    if (!row) return;
    keepUnlessEmpty(fields_.server, row->ServerSMTP);
    keepUnlessEmpty(fields_.port, row->Port);
    keepUnlessEmpty(fields_.userName, row->NumeUtilizator);
    keepUnlessEmpty(fields_.email, row->Email);
    // The authentication flag is optional in the row; when it is absent, the shown flag stays as
    // it was.
    if (row->CheckAutentificare) fields_.authenticate = *row->CheckAutentificare;
    keepUnlessEmpty(fields_.login, row->NumeCont);
    // The relay's passwords are kept exactly as stored. saveShownKind() writes ParolaCont back
    // unchanged for this kind, and server() unscrambles it only when sending.
    if (kind == MailKind::Quorint) {
        keepUnlessEmpty(fields_.password, row->Parola);
        keepUnlessEmpty(fields_.loginPassword, row->ParolaCont);
        // Mail through the maker's relay goes to its submission port.
        fields_.port = kQuorintPort;
        return;
    }
    const std::string key = settings_.scrambleKey();
    // Both columns share one try block, so a damaged Parola also skips ParolaCont, which then
    // stays empty as Alege() left it.
    try {
        if (!row->Parola.empty()) fields_.password = CryptPassEmail::unscramble(row->Parola, key);
        if (!row->ParolaCont.empty()) {
            fields_.loginPassword = CryptPassEmail::unscramble(row->ParolaCont, key);
        }
    } catch (const std::invalid_argument&) {
        // A damaged stored password shows as none rather than as a wrong one.
    }
    // The stored flag is not shown for Gmail; server() always authenticates for this kind whatever
    // the field holds.
    if (kind == MailKind::Gmail) fields_.authenticate = false;
}

MailControls MailAccountModel::controls() const {
    switch (kind_) {
        case MailKind::Quorint:
            return MailControls{
                .emailCaption = "Email:", .authenticateVisible = true, .loginVisible = true};
        case MailKind::Smtp:
            // loginEditable follows the authenticate flag at the moment of the call, so the form
            // must ask again after the flag changes.
            return MailControls{.serverEditable = true,
                                .portEditable = true,
                                .emailEditable = true,
                                .emailCaption = "Email:",
                                .authenticateVisible = true,
                                .authenticateEnabled = true,
                                .loginVisible = true,
                                .loginEditable = fields_.authenticate};
        case MailKind::Gmail:
            return MailControls{.serverEditable = true,
                                .portEditable = true,
                                .emailEditable = true,
                                .emailCaption = "Email (Gmail):",
                                .passwordVisible = true,
                                .passwordEditable = true};
    }
    throw std::logic_error("unknown mail kind");
}

bool MailAccountModel::emailValid() const {
    return EmailValidator::EmailValidator_mdl(fields_.email);
}

bool MailAccountModel::Aplica() {
    // The test goes to the relay sender address with test set, so a success shows no message of
    // its own. Nothing is saved unless the test succeeds.
    if (!Send_Mail(kTestSubject, settings_.relaySender(), "", kTestBody, true, false, false, "")) {
        return false;
    }
    if (!prompter_.askYesNo(MessageIcon::Question, kMakeActive, kTitle)) return false;
    try {
        // Saving the row and activating it share one transaction; if either throws, commit() is
        // never reached.
        Transaction transaction(db_);
        saveShownKind();
        MailAccountStore(db_).activate(static_cast<int>(kind_));
        transaction.commit();
    } catch (const std::runtime_error& e) {
        lastError_ = e.what();
        prompter_.showMessage(MessageIcon::Error, kSendError, kTitle);
        return false;
    }
    // Reloads the kind that is now active, which clears the passwords and rereads the saved row,
    // so the form shows what was stored.
    Incarca();
    return true;
}

void MailAccountModel::saveShownKind() {
    MailAccountStore store(db_);
    // Starts from the stored row, so columns this kind does not write, such as Parola for the SMTP
    // kind or the login columns for Gmail, keep their stored values. A missing row starts blank
    // with the kind's id.
    auto row = store.load(static_cast<int>(kind_)).value_or(MailAccountRow{});
    row.ID = static_cast<int>(kind_);
    row.ServerSMTP = fields_.server;
    row.Port = fields_.port;
    row.NumeUtilizator = fields_.userName;
    row.Email = fields_.email;
    const std::string key = settings_.scrambleKey();
    switch (kind_) {
        case MailKind::Quorint:
            row.CheckAutentificare = fields_.authenticate;
            row.NumeCont = fields_.login;
            // Written back exactly as shown. For this kind the field holds the text as stored,
            // which server() unscrambles only when sending.
            row.ParolaCont = fields_.loginPassword;
            break;
        case MailKind::Smtp:
            // The flag is written either way, so the account stored is the one just tested.
            row.CheckAutentificare = fields_.authenticate;
            // With authentication off, the stored login and login-password columns are left as
            // they were.
            if (fields_.authenticate) {
                row.NumeCont = fields_.login;
                row.ParolaCont = CryptPassEmail::scramble(fields_.loginPassword, key);
            }
            break;
        case MailKind::Gmail:
            row.Parola = CryptPassEmail::scramble(fields_.password, key);
            break;
    }
    store.save(row);
}

std::optional<SmtpClient::Server> MailAccountModel::server() {
    // A port that fails portNumber() stops the send here, with the reason in lastError_.
    const auto port = portNumber(fields_.port);
    if (!port) {
        lastError_ = "the port is not a number from 1 to 65535";
        return std::nullopt;
    }
    // Gmail uses implicit TLS and always authenticates as the e-mail address. The other kinds
    // authenticate only when the flag is set, and then they log in with the login name.
    SmtpClient::Server server{.host = fields_.server,
                              .port = *port,
                              .implicitTls = kind_ == MailKind::Gmail,
                              .authenticate = kind_ == MailKind::Gmail || fields_.authenticate,
                              .user = fields_.email,
                              .password = {}};
    if (kind_ == MailKind::Gmail) {
        server.password = fields_.password;
        return server;
    }
    if (!fields_.authenticate) return server;
    server.user = fields_.login;
    if (kind_ == MailKind::Smtp) {
        server.password = fields_.loginPassword;
        return server;
    }
    // Only the Quorint kind reaches this point, and its loginPassword is still in its stored,
    // scrambled form.
    try {
        server.password =
            CryptPassEmail::unscramble(fields_.loginPassword, settings_.scrambleKey());
    } catch (const std::invalid_argument&) {
        lastError_ = "the relay's stored password cannot be unscrambled";
        return std::nullopt;
    }
    return server;
}

bool MailAccountModel::Send_Mail(const std::string& subject, const std::string& to,
                                 const std::string& attachmentPath, const std::string& html,
                                 bool test, bool attach, bool useSenderName,
                                 const std::string& senderName) {
    // Cleared first so that a failure reports only its own text.
    lastError_.clear();
    // The relay kind needs both a server and a sender address before anything is tried.
    if (kind_ == MailKind::Quorint && (fields_.server.empty() || fields_.email.empty())) {
        lastError_ = "no relay is configured";
        prompter_.showMessage(MessageIcon::Warning, kRelayMissing, kTitle);
        return false;
    }
    const auto server = this->server();
    // server() has already put the reason in lastError_.
    if (!server) {
        prompter_.showMessage(MessageIcon::Error, kSendError, kTitle);
        return false;
    }
    std::string replyTo;
    try {
        // The supplier's address becomes the reply-to only if it passes the same check as the
        // account's address; an invalid address is dropped without a message.
        const std::string supplierEmail = SupplierStore(db_).load().FurnizorEmail;
        if (EmailValidator::EmailValidator_mdl(supplierEmail)) replyTo = supplierEmail;
    } catch (const std::runtime_error&) {
        // Without the supplier's address the message goes without a reply-to.
    }
    // Unless useSenderName is set, senderName is ignored and the test sender name is used. The
    // attachment path is used only when attach is set.
    const MailMessage message{.fromName = useSenderName ? senderName : kTestSenderName,
                              .fromAddress = fields_.email,
                              .to = to,
                              .replyTo = replyTo,
                              .subject = subject,
                              .html = html,
                              .attachmentPath = attach ? attachmentPath : std::string{}};
    const auto result = smtp_.send(*server, message);
    if (!result.ok) {
        lastError_ = result.error;
        // A failure flagged withoutTls gets its own message; every other failure gets the general
        // send error.
        prompter_.showMessage(MessageIcon::Error, result.withoutTls ? kWithoutTls : kSendError,
                              kTitle);
        return false;
    }
    if (!test) {
        // The public address is fetched only after a successful real send and is shown in the
        // confirmation.
        prompter_.showMessage(
            MessageIcon::Information,
            "Emailul a fost transmis cu succes ! \r\n(My IP: " + publicAddress_.fetch() + ")",
            kTitle);
    }
    return true;
}

}  // namespace quorint
