#include "cli/SpvCommand.h"

#include <nlohmann/json.hpp>

#include "cli/CliApplication.h"
#include "core/efactura/spv/SpvService.h"

namespace quorint {

SpvCommand::SpvCommand(SpvService& service, std::istream& in, std::ostream& out, std::ostream& err)
    : service_(service), in_(in), out_(out), err_(err) {}

std::optional<std::string> SpvCommand::line() {
    std::string text;
    if (!std::getline(in_, text)) return std::nullopt;
    if (text.ends_with('\r')) text.pop_back();
    return text;
}

int SpvCommand::app() {
    const auto id = line();
    const auto secret = line();
    const auto redirect = line();
    if (!id || !secret || !redirect) {
        err_ << "quorint-cli: efactura app reads three lines: client ID, client secret and the "
                "redirect address\n";
        return CliApplication::kUsage;
    }
    return service_.setApplication(*id, *secret, *redirect) ? CliApplication::kDone
                                                            : CliApplication::kRefused;
}

int SpvCommand::auth() {
    const auto address = service_.authorizationAddress();
    if (!address) return CliApplication::kRefused;
    out_ << *address << '\n' << std::flush;
    const auto answer = line();
    if (!answer) {
        err_ << "quorint-cli: efactura auth reads the address the browser ended on, or the "
                "code, from the standard input\n";
        return CliApplication::kUsage;
    }
    return service_.authorize(*answer) ? CliApplication::kDone : CliApplication::kRefused;
}

int SpvCommand::tokenSet() {
    const auto access = line();
    if (!access) {
        err_ << "quorint-cli: efactura token set reads the access token and, on a second line, "
                "the refresh token from the standard input\n";
        return CliApplication::kUsage;
    }
    const std::string refresh = line().value_or("");
    return service_.setTokens(*access, refresh) ? CliApplication::kDone : CliApplication::kRefused;
}

int SpvCommand::send(const DocumentStore::Key& key) {
    if (!service_.send(key)) return CliApplication::kRefused;
    out_ << key.TipDocument << '\t' << key.SerieDocument << '\t' << key.NumarDocument << '\t'
         << "in prelucrare\n";
    return CliApplication::kDone;
}

int SpvCommand::sendAllUnsent() {
    const SpvService::Batch batch = service_.sendAllUnsent();
    out_ << "trimise\t" << batch.sent << "\nnetrimise\t" << batch.notSent << '\n';
    return batch.notSent == 0 ? CliApplication::kDone : CliApplication::kRefused;
}

int SpvCommand::status(const std::optional<DocumentStore::Key>& key) {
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
        const auto written = service_.writeInbox(*download);
        if (!written) return CliApplication::kRefused;
    }
    if (json) {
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

}  // namespace quorint
