#include "core/foundation/startup/MainModel.h"

#include "core/foundation/settings/IniFile.h"
#include "core/foundation/startup/StartUp.h"

namespace quorint {

namespace {

std::string readSetting(const CurrentCompany& company, const char* section, const char* key) {
    try {
        return IniFile::INIread(company.settingsFile, section, key);
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace

MainModel::MainModel(CurrentCompany company) : company_(std::move(company)) {}

MainModel::Activation MainModel::activate() {
    Activation activation;
    if (!boolNoDatabase) {
        boolNoDatabase = true;
        activation.openConfiguration = true;
    }
    activation.hideDocumentNumber = readSetting(company_, "DbConnect", "Avansat") == "1";
    activation.clientCodeMaxLength = readSetting(company_, "Main", "Av") == "1" ? 250 : 0;
    activation.versionCaption = StartUp::versionCaption();
    return activation;
}

}  // namespace quorint
