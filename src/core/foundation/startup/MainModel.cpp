#include "core/foundation/startup/MainModel.h"

#include "core/foundation/settings/Setting.h"
#include "core/foundation/startup/StartUp.h"

namespace quorint {

MainModel::MainModel(CurrentCompany company) : company_(std::move(company)) {}

MainModel::Activation MainModel::activate() {
    Activation activation;
    if (!boolNoDatabase) {
        boolNoDatabase = true;
        activation.openConfiguration = true;
    }
    activation.hideDocumentNumber =
        Setting::read(company_.settingsFile, "DbConnect", "Avansat") == "1";
    activation.clientCodeMaxLength =
        Setting::read(company_.settingsFile, "Main", "Av") == "1" ? 250 : 0;
    activation.versionCaption = StartUp::versionCaption();
    return activation;
}

}  // namespace quorint
