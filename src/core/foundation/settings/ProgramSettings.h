#pragma once

#include <filesystem>
#include <string>

namespace quorint {

// Program-wide settings kept in config.ini of the home folder, section [Quorint]. Values that
// used to be built into the program (the company database password, the maker's mail relay
// and the scrambling key) live here with their old values as defaults, so an installation can
// change them without a new build. A missing or empty key reads as its default, and so does
// every key of a file that cannot be read: like every settings reader of the program, these
// getters never fail. Reading never adds a key to the file.
//
// Keys: DatabasePassword, RelayHost, RelaySender, RelayPassword (scrambled), ScrambleKey,
// MakerWebSite, RatesSource, RatesUrl, MailTrustedCertificates, PublicAddressUrl, UpdateUrl,
// UpdatePublicKey, AnafUrl, LegacyPdfFonts, SpvUrl, SpvAuthUrl, SpvEnvironment.
class ProgramSettings {
  public:
    static constexpr const char* kSection = "Quorint";
    static constexpr const char* kDefaultDatabasePassword = "86341725";
    static constexpr const char* kDefaultRatesSource = "bnr";
    static constexpr const char* kDefaultRatesUrl = "https://curs.bnr.ro/";
    static constexpr const char* kDefaultSpvUrl = "https://api.anaf.ro";
    static constexpr const char* kDefaultSpvAuthUrl = "https://logincert.anaf.ro";
    static constexpr const char* kDefaultAnafUrl =
        "https://webservicesp.anaf.ro/api/PlatitorTvaRest/v9/tva";

    explicit ProgramSettings(std::filesystem::path configIni);

    std::string databasePassword() const;
    std::string relayHost() const;
    std::string relaySender() const;
    // The relay password as stored: scrambled with scrambleKey(). The default is scrambled
    // with the default key, so an installation that changes ScrambleKey sets RelayPassword too.
    std::string relayPasswordScrambled() const;
    std::string scrambleKey() const;
    // The maker's web site, printed in the document footer.
    std::string makerWebSite() const;
    // Where exchange rates come from: "bnr", the National Bank's XML feed (the default), or
    // "dollar", a service answering "EUR$USD" texts; and the base URL of that source.
    std::string ratesSource() const;
    std::string ratesUrl() const;
    // A PEM file of certificates that mail servers may present besides those the system
    // trusts (a company's own server with a certificate of its own); empty for none.
    std::string mailTrustedCertificates() const;
    // The service that answers the public address of this computer ("My IP"); empty, the
    // default, asks nothing.
    std::string publicAddressUrl() const;
    // The tax authority's register of VAT payers, asked for a company's data by fiscal code.
    std::string anafUrl() const;
    // The e-Factura online system (SPV): its API host (SpvUrl), its authorisation host
    // (SpvAuthUrl) and which of its environments invoices go to (SpvEnvironment: "prod", the
    // default, or "test"; any other value reads as "prod").
    std::string spvUrl() const;
    std::string spvAuthUrl() const;
    std::string spvEnvironment() const;
    // The folder on the update site that holds update.file, banner.jpg and the installer;
    // empty, the default, checks nothing and shows no banner.
    std::string updateUrl() const;
    // The Ed25519 key the update descriptor must be signed with, as 64 hexadecimal digits;
    // empty, the default, trusts no descriptor.
    std::string updatePublicKey() const;

    // "1" writes PDF files with the fonts of the files of old: not embedded, Windows-1252, the
    // Romanian letters folded to their base letters, byte for byte as before. Off by default:
    // every letter printed as written.
    bool legacyPdfFonts() const;

    const std::filesystem::path& file() const { return file_; }

  private:
    std::string read(const char* key, const std::string& fallback) const;

    std::filesystem::path file_;
};

}  // namespace quorint
