/*
 * Runs the e-Factura SPV commands: storing the application's credentials, authorizing, setting
 * tokens, uploading invoices, following their state and reading the inbox. SpvService does every
 * action; this class reads answers line by line from the input stream and prints tab-separated or
 * JSON results. Success maps to kDone, a false or empty answer from the service to kRefused, and
 * missing input to kUsage. Secrets and tokens arrive on standard input rather than as arguments.
 */
#include "cli/SpvCommand.h"

#include <nlohmann/json.hpp>

#include "cli/CliApplication.h"
#include "core/efactura/spv/SpvService.h"

namespace quorint {

SpvCommand::SpvCommand(SpvService& service, std::istream& in, std::ostream& out, std::ostream& err)
    : service_(service), in_(in), out_(out), err_(err) {}

// A trailing carriage return is dropped, so CRLF input gives the same value as LF. End of input
// gives nullopt, which the required reads treat as a usage error.
std::optional<std::string> SpvCommand::line() {
    std::string text;
    if (!std::getline(in_, text)) return std::nullopt;
    if (text.ends_with('\r')) text.pop_back();
    return text;
}

int SpvCommand::app() {
    // All three reads happen before any check, so all three lines must be present; a blank line is
    // still a value and is passed on to setApplication.
    const auto id = line();
    const auto secret = line();
    const auto redirect = line();
    if (!id || !secret || !redirect) {
        err_ << "quorint-cli: efactura app citeste trei linii: ID-ul de client, secretul si "
                "adresa de redirectare\n";
        return CliApplication::kUsage;
    }
    return service_.setApplication(*id, *secret, *redirect) ? CliApplication::kDone
                                                            : CliApplication::kRefused;
}

int SpvCommand::auth() {
    const auto address = service_.authorizationAddress();
    if (!address) return CliApplication::kRefused;
    // The address is flushed before the blocking read so it is visible before an answer is
    // awaited.
    out_ << *address << '\n' << std::flush;
    const auto answer = line();
    if (!answer) {
        err_ << "quorint-cli: efactura auth citeste de la intrarea standard adresa la care a "
                "ajuns browserul, sau codul\n";
        return CliApplication::kUsage;
    }
    // The answer may be the whole address the browser reached or just the code, as the usage
    // message says.
    return service_.authorize(*answer) ? CliApplication::kDone : CliApplication::kRefused;
}

int SpvCommand::tokenSet() {
    const auto access = line();
    if (!access) {
        err_ << "quorint-cli: efactura token set citeste de la intrarea standard tokenul de "
                "acces si, pe a doua linie, tokenul de reimprospatare\n";
        return CliApplication::kUsage;
    }
    // The refresh token is optional: a missing second line becomes an empty string.
    const std::string refresh = line().value_or("");
    return service_.setTokens(*access, refresh) ? CliApplication::kDone : CliApplication::kRefused;
}

int SpvCommand::send(const DocumentStore::Key& key) {
    if (!service_.send(key)) return CliApplication::kRefused;
    // Success only means the upload was accepted, hence "in prelucrare"; efactura status reports
    // what follows.
    out_ << key.TipDocument << '\t' << key.SerieDocument << '\t' << key.NumarDocument << '\t'
         << "in prelucrare\n";
    return CliApplication::kDone;
}

int SpvCommand::sendAllUnsent() {
    const SpvService::Batch batch = service_.sendAllUnsent();
    out_ << "trimise\t" << batch.sent << "\nnetrimise\t" << batch.notSent << '\n';
    // Any unsent invoice makes the whole run refuse after both counts are printed: 3 sent and 1
    // not sent gives kRefused.
    return batch.notSent == 0 ? CliApplication::kDone : CliApplication::kRefused;
}

int SpvCommand::status(const std::optional<DocumentStore::Key>& key) {
    // Messages are flattened so each document stays on one tab-separated line. The command returns
    // kDone even when nothing is followed.
    for (const SpvService::Followed& followed : service_.follow(key)) {
        std::string message = followed.message;
        for (char& c : message) {
            if (c == '\n' || c == '\t') c = ' ';
        }
        out_ << followed.key.TipDocument << '\t' << followed.key.SerieDocument << '\t'
             << followed.key.NumarDocument << '\t' << followed.stare << '\t' << message << '\n';
    }
    return CliApplication::kDone;
}

int SpvCommand::inbox(int days, bool json, const std::optional<std::filesystem::path>& download) {
    const auto received = service_.inbox(days);
    if (!received) return CliApplication::kRefused;
    if (download) {
        // The archives are written before anything is printed, so a failed write refuses without
        // listing the inbox.
        const auto written = service_.writeInbox(*download);
        if (!written) return CliApplication::kRefused;
    }
    if (json) {
        // ordered_json keeps the keys in insertion order. Descarcata appears only in JSON; the
        // tab-separated output has four columns.
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const auto& one : *received) {
            list.push_back({{"IdMesaj", one.IdMesaj},
                            {"DataCreare", one.DataCreare},
                            {"CifEmitent", one.CifEmitent},
                            {"Detalii", one.Detalii},
                            {"Descarcata", one.downloaded}});
        }
        out_ << list.dump(2) << '\n';
        return CliApplication::kDone;
    }
    for (const auto& one : *received) {
        out_ << one.IdMesaj << '\t' << one.DataCreare << '\t' << one.CifEmitent << '\t'
             << one.Detalii << '\n';
    }
    return CliApplication::kDone;
}

std::vector<CommandDeclaration> SpvCommand::declarations() {
    std::vector<CommandDeclaration> commands;
    commands.emplace_back(std::vector<std::string>{"efactura", "app"},
                          "citeste de la intrarea standard, cate o linie, ID-ul de client, "
                          "secretul si adresa de redirectare ale aplicatiei inregistrate la ANAF "
                          "pentru SPV");
    commands.back().onCompany();
    commands.emplace_back(std::vector<std::string>{"efactura", "auth"},
                          "afiseaza adresa la care browserul autorizeaza aplicatia cu "
                          "certificatul, apoi citeste adresa la care a ajuns browserul (sau "
                          "codul) si pastreaza tokenurile");
    commands.back().onCompany();
    commands.emplace_back(std::vector<std::string>{"efactura", "token", "set"},
                          "citeste un token de acces si, pe a doua linie, un token de "
                          "reimprospatare de la intrarea standard");
    commands.back().onCompany();
    commands.emplace_back(std::vector<std::string>{"efactura", "send"},
                          "exporta factura si o incarca in SPV, niciodata de doua ori; afiseaza "
                          "tipul, seria, numarul si \"in prelucrare\"");
    commands.back().onCompany().documentKey().yes(
        "trimite din nou o factura al carei raspuns la incarcare s-a pierdut");
    // This second efactura send is picked by --all-unsent through chosenBy; the first names one
    // invoice by its document key.
    commands.emplace_back(std::vector<std::string>{"efactura", "send"},
                          "trimite fiecare factura neanulata netrimisa inca");
    commands.back()
        .onCompany()
        .option({.name = "--all-unsent", .help = "toate facturile netrimise", .required = true})
        .yes("raspunde Da la intrebari")
        .chosenBy("--all-unsent");
    commands.emplace_back(std::vector<std::string>{"efactura", "status"},
                          "intreaba starea facturilor in prelucrare (sau a celei date): tipul, "
                          "seria, numarul, starea si mesajele autoritatii");
    commands.back()
        .onCompany()
        .optional("--type", "TIP", "tipul facturii")
        .optional("--series", "SERIE", "seria facturii")
        .optional("--number", "NR", "numarul facturii")
        .together({"--type", "--series", "--number"});
    commands.emplace_back(std::vector<std::string>{"efactura", "inbox"},
                          "facturile trimise de furnizori in ultimele zile, fiecare descarcata o "
                          "data: ID-ul mesajului, data, codul furnizorului, detalii");
    commands.back()
        .onCompany()
        .optional("--days", "N", "cate zile, de la 1 la 60 (implicit 60)",
                  [](const std::string& option, const std::string& days) -> std::string {
                      // Allowing at most two digits before stoi keeps stoi from throwing: "7",
                      // "07" and "60" pass; "0", "61" and "100" fail.
                      const bool digits = !days.empty() && days.size() <= 2 &&
                                          days.find_first_not_of("0123456789") == std::string::npos;
                      if (digits && std::stoi(days) >= 1 && std::stoi(days) <= 60) return {};
                      return option + " este un numar de zile de la 1 la 60, nu \"" + days + "\"";
                  })
        .json()
        .optional("--download", "DOSAR", "scrie arhivele facturilor in DOSAR");
    return commands;
}

}  // namespace quorint
