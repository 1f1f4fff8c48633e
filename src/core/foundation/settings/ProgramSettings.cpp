/*
 * Answers each program-wide setting from config.ini by a fresh read through Setting::read, falling
 * back to a built-in default when the key reads empty. The getters share only the path given at
 * construction. Nothing is cached, so each call sees the file as it stands, and a file that cannot
 * be read gives every default.
 */
#include "core/foundation/settings/ProgramSettings.h"

#include "core/foundation/settings/Setting.h"

namespace quorint {

namespace {

constexpr const char* kDefaultRelayHost = "mail.quorint.ro";
constexpr const char* kDefaultRelaySender = "facturare@quorint.ro";
// The maker's relay password, scrambled with kDefaultScrambleKey: the program never holds it
// in the clear.
constexpr const char* kDefaultRelayPasswordScrambled = "!B)x&y!J=`!C!A5gB";
constexpr const char* kDefaultScrambleKey = "73";
constexpr const char* kDefaultMakerWebSite = "www.quorint.ro";

}  // namespace

ProgramSettings::ProgramSettings(std::filesystem::path configIni) : file_(std::move(configIni)) {}

std::string ProgramSettings::databasePassword() const {
    return read("DatabasePassword", kDefaultDatabasePassword);
}

std::string ProgramSettings::relayHost() const { return read("RelayHost", kDefaultRelayHost); }

std::string ProgramSettings::relaySender() const {
    return read("RelaySender", kDefaultRelaySender);
}

std::string ProgramSettings::relayPasswordScrambled() const {
    return read("RelayPassword", kDefaultRelayPasswordScrambled);
}

std::string ProgramSettings::scrambleKey() const {
    return read("ScrambleKey", kDefaultScrambleKey);
}

std::string ProgramSettings::makerWebSite() const {
    return read("MakerWebSite", kDefaultMakerWebSite);
}

std::string ProgramSettings::ratesSource() const {
    return read("RatesSource", kDefaultRatesSource);
}

std::string ProgramSettings::ratesUrl() const { return read("RatesUrl", kDefaultRatesUrl); }

std::string ProgramSettings::mailTrustedCertificates() const {
    return read("MailTrustedCertificates", "");
}

std::string ProgramSettings::publicAddressUrl() const { return read("PublicAddressUrl", ""); }

std::string ProgramSettings::anafUrl() const { return read("AnafUrl", kDefaultAnafUrl); }

std::string ProgramSettings::spvUrl() const { return read("SpvUrl", kDefaultSpvUrl); }

std::string ProgramSettings::spvAuthUrl() const { return read("SpvAuthUrl", kDefaultSpvAuthUrl); }

std::string ProgramSettings::spvEnvironment() const {
    // Only the exact text "test" selects the test environment. "Test", " test" (values are not
    // trimmed), any other text and a missing key all give "prod".
    return read("SpvEnvironment", "prod") == "test" ? "test" : "prod";
}

// Only exactly "1" turns it on; "true", "yes" or "1 " read as off.
bool ProgramSettings::legacyPdfFonts() const { return read("LegacyPdfFonts", "0") == "1"; }

std::string ProgramSettings::updateUrl() const { return read("UpdateUrl", ""); }

std::string ProgramSettings::updatePublicKey() const { return read("UpdatePublicKey", ""); }

// An empty value and a missing key look alike here, so a line such as "RelayHost=" still yields
// the default. Empty text comes back only from getters whose fallback is itself empty, such as
// mailTrustedCertificates or updateUrl.
std::string ProgramSettings::read(const char* key, const std::string& fallback) const {
    std::string value = Setting::read(file_, kSection, key);
    return value.empty() ? fallback : value;
}

}  // namespace quorint
