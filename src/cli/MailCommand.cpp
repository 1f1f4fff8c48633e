/*
 * Implements the three mail commands on the company's e-mail account. accountShow reads the active
 * row from MailAccountStore and prints its columns with passwords masked; accountSet loads the row
 * for a kind, applies COLUMN=VALUE assignments with passwords read from standard input, then saves
 * it and makes it active; test runs the configuration window's model to send its test message.
 * Failures go through refused, which writes to the error stream and returns the refused exit code.
 * accountSet relies on the declaration's check having vetted each assignment's form.
 */
#include "cli/MailCommand.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "cli/CliApplication.h"
#include "cli/CommandArguments.h"
#include "core/foundation/settings/ProgramSettings.h"
#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/Transaction.h"
#include "core/mail/CryptPassEmail.h"
#include "core/mail/MailAccountModel.h"
#include "core/mail/MailAccountStore.h"

namespace quorint {

namespace {

using Json = nlohmann::json;

// The columns a script may assign; the declaration's check refuses any other name.
constexpr std::array<std::string_view, 8> kColumns{"ServerSMTP", "Port",      "NumeUtilizator",
                                                   "Email",      "Parola",    "CheckAutentificare",
                                                   "NumeCont",   "ParolaCont"};

bool isPassword(std::string_view column) { return column == "Parola" || column == "ParolaCont"; }

// The name must equal a kind's TipServer text exactly; anything else gives no kind.
std::optional<MailKind> kindNamed(const std::string& name) {
    for (const MailKind kind : {MailKind::Quorint, MailKind::Smtp, MailKind::Gmail}) {
        if (name == MailAccountModel::tipServer(kind)) return kind;
    }
    return std::nullopt;
}

// An unset value prints empty; true and false print as -1 and 0, the same texts accountSet accepts
// for CheckAutentificare.
std::string yesNo(std::optional<bool> value) {
    if (!value) return "";
    return *value ? "-1" : "0";
}

// A stored password is shown only as being there.
std::string hidden(const std::string& stored) { return stored.empty() ? "" : "***"; }

}  // namespace

MailCommand::MailCommand(Database& db, const ProgramSettings& settings, Prompter& prompter,
                         std::istream& in, std::ostream& out, std::ostream& err)
    : db_(db), settings_(settings), prompter_(prompter), in_(in), out_(out), err_(err) {}

int MailCommand::refused(const std::string& reason) {
    err_ << "quorint-cli: " << reason << '\n';
    return CliApplication::kRefused;
}

int MailCommand::accountShow(bool json) {
    MailAccountStore store(db_);
    const auto id = store.activeId();
    // Without an active id no load is tried; either absence gives the same refusal.
    const auto row = id ? store.load(*id) : std::nullopt;
    if (!row) return refused("firma nu are niciun cont de email activ");
    const std::vector<std::pair<std::string, std::string>> columns{
        {"TipServer", row->TipServer},
        {"ServerSMTP", row->ServerSMTP},
        {"Port", row->Port},
        {"NumeUtilizator", row->NumeUtilizator},
        {"Email", row->Email},
        {"Parola", hidden(row->Parola)},
        {"CheckAutentificare", yesNo(row->CheckAutentificare)},
        {"NumeCont", row->NumeCont},
        {"ParolaCont", hidden(row->ParolaCont)},
        {"Activ", yesNo(row->Activ)}};
    // The JSON object's keys come out in nlohmann's sorted order, while the text form keeps the
    // order listed above.
    if (json) {
        Json object = Json::object();
        for (const auto& [name, value] : columns) object[name] = value;
        out_ << object.dump(2) << '\n';
    } else {
        for (const auto& [name, value] : columns) out_ << name << '\t' << value << '\n';
    }
    return CliApplication::kDone;
}

int MailCommand::accountSet(const std::string& kindName,
                            const std::vector<std::string>& assignments) {
    const auto kind = kindNamed(kindName);
    if (!kind) return refused("--kind este Quorint, SMTP sau Gmail");
    try {
        MailAccountStore store(db_);
        // The row is looked up with the kind's numeric value as its ID.
        auto row = store.load(static_cast<int>(*kind));
        if (!row) return refused("contul de email " + kindName + " lipseste din baza de date");
        // The key is read once and used for both passwords.
        const std::string key = settings_.scrambleKey();
        for (const std::string& assignment : assignments) {
            // The check guarantees an '=' after at least one character, so eq is a real position
            // here.
            const auto eq = assignment.find('=');
            const std::string name = assignment.substr(0, eq);
            const std::string value = assignment.substr(eq + 1);
            if (isPassword(name)) {
                std::string password;
                // Each password assignment takes the next line of standard input in the order
                // given: with Parola=- ParolaCont=- the first line is Parola and the second
                // ParolaCont. A trailing carriage return from CRLF input is dropped.
                std::getline(in_, password);
                if (!password.empty() && password.back() == '\r') password.pop_back();
                (name == "Parola" ? row->Parola : row->ParolaCont) =
                    CryptPassEmail::scramble(password, key);
            } else if (name == "CheckAutentificare") {
                // Values are validated here, not in the check; a refused value stops before
                // anything is saved.
                if (value != "-1" && value != "0") {
                    return refused("CheckAutentificare este -1 (da) sau 0 (nu)");
                }
                row->CheckAutentificare = value == "-1";
            } else if (name == "ServerSMTP") {
                row->ServerSMTP = value;
            } else if (name == "Port") {
                row->Port = value;
            } else if (name == "NumeUtilizator") {
                row->NumeUtilizator = value;
            } else if (name == "Email") {
                row->Email = value;
            } else {
                // Any name reaching this branch is NumeCont, the one column of kColumns not
                // handled above; a column assigned twice keeps its last value.
                row->NumeCont = value;
            }
        }
        // Saving and activating run inside one transaction, committed only after both return.
        Transaction transaction(db_);
        store.save(*row);
        store.activate(row->ID);
        transaction.commit();
    } catch (const std::runtime_error& e) {
        // Store failures become a refusal carrying their message.
        return refused(e.what());
    }
    return CliApplication::kDone;
}

int MailCommand::test() {
    MailAccountModel model(db_, settings_, prompter_,
                           SmtpClient(SmtpClient::Limits{}, settings_.mailTrustedCertificates()),
                           PublicAddress(settings_.publicAddressUrl(), HttpClient()));
    // The account is loaded before Aplica, which sends the test message; a failure it records in
    // lastError becomes the refusal.
    model.Incarca();
    model.Aplica();
    if (!model.lastError().empty()) return refused(model.lastError());
    return CliApplication::kDone;
}

std::vector<CommandDeclaration> MailCommand::declarations() {
    std::vector<CommandDeclaration> commands;
    commands.emplace_back(std::vector<std::string>{"mail", "account", "show"},
                          "contul de e-mail activ, o coloana din tblMailAcount pe linie; parolele "
                          "apar doar ca *** cand sunt puse");
    commands.back().onCompany().json();
    commands.emplace_back(std::vector<std::string>{"mail", "account", "set"},
                          "scrie coloanele contului de felul dat si il face contul activ; o "
                          "parola nu sta pe linia de comanda: Parola=- si ParolaCont=- o citesc "
                          "de la intrarea standard, cate o linie");
    commands.back()
        .onCompany()
        .required("--kind", "Quorint|SMTP|Gmail", "felul contului")
        .argument({.name = "COLOANA=VALOARE",
                   .help = "ServerSMTP, Port, NumeUtilizator, Email, CheckAutentificare (-1 / "
                           "0), NumeCont, Parola=-, ParolaCont=-",
                   .repeated = true})
        .check([](const CommandArguments& arguments) -> std::string {
            // Runs before accountSet: each argument needs an '=' after at least one character, a
            // name from kColumns, and for a password only "-".
            for (const std::string& assignment : arguments.arguments()) {
                const auto eq = assignment.find('=');
                if (eq == std::string::npos || eq == 0) {
                    return "\"" + assignment + "\" nu este COLOANA=VALOARE";
                }
                const std::string name = assignment.substr(0, eq);
                if (std::find(kColumns.begin(), kColumns.end(), name) == kColumns.end()) {
                    return "coloana necunoscuta \"" + name + "\"";
                }
                if (isPassword(name) && assignment.substr(eq + 1) != "-") {
                    return name + " se citeste de la intrarea standard: scrieti " + name + "=-";
                }
            }
            return {};
        });
    commands.emplace_back(std::vector<std::string>{"mail", "test"},
                          "trimite mesajul de test al ferestrei de configurare cu contul activ");
    // The yes answer goes to the window's question about remembering the account.
    commands.back().onCompany().yes("raspunde la intrebarea ei (memorarea contului)");
    return commands;
}

}  // namespace quorint
