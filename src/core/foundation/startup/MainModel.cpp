/*
 * Turns the company's settings file into the main window's activation decisions, reading each
 * setting afresh on every activation.
 */
#include "core/foundation/startup/MainModel.h"

#include "core/documents/parties/ClientSection.h"
#include "core/foundation/settings/Setting.h"
#include "core/foundation/startup/StartUp.h"

namespace quorint {

MainModel::MainModel(CurrentCompany company) : company_(std::move(company)) {}

MainModel::Activation MainModel::activate() {
    Activation activation;
    // Setting the flag back to true means the configuration opens on the first activation after a
    // company is created, and not on later ones.
    if (!boolNoDatabase) {
        boolNoDatabase = true;
        activation.openConfiguration = true;
    }
    activation.hideDocumentNumber =
        Setting::read(company_.settingsFile, "DbConnect", "Avansat") == "1";
    // Activation only ever widens the boxes; their own limit stands otherwise.
    const std::size_t codeLimit = ClientSection::codeLimit(company_.settingsFile);
    // A stored limit at or below ClientSection::kCodeLimit leaves clientCodeMaxLength at 0, so the
    // boxes keep their own limit.
    if (codeLimit > ClientSection::kCodeLimit) {
        activation.clientCodeMaxLength = static_cast<int>(codeLimit);
    }
    activation.versionCaption = StartUp::versionCaption();
    return activation;
}

}  // namespace quorint
