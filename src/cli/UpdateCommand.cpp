/*
 * Both commands build an UpdateCheck on the UpdateUrl site and ask it for an offer, with the
 * prompter for its messages. install then downloads the offered installer through UpdateDownload,
 * using an HTTP client with the installer limits. It then starts the detached companion `up`. Exit
 * codes are 0 for done and 1 for refused.
 */
#include "cli/UpdateCommand.h"

#include <nlohmann/json.hpp>

#include "core/foundation/settings/ProgramSettings.h"
#include "core/platform/DetachedProcess.h"
#include "core/update/UpdateCheck.h"
#include "core/update/UpdateDownload.h"
#include "core/update/Updater.h"

namespace quorint {

UpdateCommand::UpdateCommand(HomeFolder home, const ProgramSettings& settings, Prompter& prompter,
                             std::ostream& out, std::ostream& err)
    : home_(std::move(home)), settings_(settings), prompter_(prompter), out_(out), err_(err) {}

int UpdateCommand::check(bool json) {
    UpdateCheck update(home_, settings_, UpdateSite(settings_.updateUrl(), HttpClient()));
    const UpdateCheck::Offer offer = update.Check_Update(false, &prompter_);
    // An unsigned descriptor stops the command here, before anything is printed on the output
    // stream.
    if (offer.notSigned) return 1;
    // The version is read from the descriptor only when an update is offered; otherwise it stays
    // empty, and the JSON "version" is "".
    const std::string version = offer.update ? update.descriptor()->field(3) : std::string();
    if (json) {
        nlohmann::json object{{"update", offer.update},        {"version", version},
                              {"caption", offer.caption},      {"heading", offer.heading},
                              {"notes", offer.notesHtml},      {"banner", offer.banner},
                              {"bannerLink", offer.bannerLink}};
        out_ << object.dump(2) << '\n';
    } else {
        out_ << (offer.update ? "update\t" + version : std::string("none")) << '\n';
    }
    return 0;
}

int UpdateCommand::install() {
    UpdateCheck update(home_, settings_, UpdateSite(settings_.updateUrl(), HttpClient()));
    const UpdateCheck::Offer offer = update.Check_Update(false, &prompter_);
    if (offer.notSigned) return 1;
    if (!offer.update) {
        err_ << "quorint-cli: nu este oferita nicio versiune mai noua\n";
        return 1;
    }
    // The progress callback does nothing. Captions go to the error stream, which keeps the output
    // stream for the installer's path alone.
    UpdateDownload download(
        home_, *update.descriptor(),
        UpdateSite(settings_.updateUrl(), HttpClient(UpdateSite::installerLimits())), prompter_,
        [](std::chrono::milliseconds) {},
        [this](const std::string& caption) { err_ << caption << '\n'; });
    if (!download.Auto_Update()) return 1;
    // A process id of zero or below counts as a failed start.
    const pid_t up = Updater::launch(DetachedProcess::companion("up"), home_);
    if (up <= 0) {
        err_ << "quorint-cli: actualizarea nu a putut fi pornita\n";
        return 1;
    }
    // Printed only after `up` has started.
    out_ << download.installer().string() << '\n';
    return 0;
}

std::vector<CommandDeclaration> UpdateCommand::declarations() {
    std::vector<CommandDeclaration> commands;
    commands.emplace_back(std::vector<std::string>{"update", "check"},
                          "intreaba situl de actualizari (UpdateUrl din config.ini) de o versiune "
                          "mai noua: \"update\", tab, versiunea, sau \"none\"");
    commands.back().json("scrie oferta ca obiect");
    commands.emplace_back(std::vector<std::string>{"update", "install"},
                          "descarca si verifica programul de instalare oferit si porneste up, "
                          "care il ruleaza dupa ce acest program s-a oprit");
    return commands;
}

}  // namespace quorint
