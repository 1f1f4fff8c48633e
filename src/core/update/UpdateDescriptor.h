#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/update/ProgramVersion.h"

namespace quorint {

// The update descriptor update.file, as the update site publishes it: two lines of text,
//
//   Update=<the "Update" text: fields separated by "|">
//   Signature=<Ed25519 signature of the exact bytes of that text, 128 hexadecimal digits>
//
// Fields: 0 "upfile"; 1 the product path "Quorint/standard/2016" (any letter case); 3 the
// offered version; 4 the installer's file name (empty: "update.exe"); 5 the installer's MD5 as
// 32 upper-case hexadecimal digits, or empty; 6 the release notes (HTML); 7 the banner flag;
// 8 the banner link; 9 the banner interval; 10 the installer's SHA-256 as 64 upper-case
// hexadecimal digits, which decides whether a downloaded installer is the one described (MD5
// can be forged to match another file). A descriptor is read only when its signature verifies
// with the program's public key: unsigned text from the network never drives an update.
class UpdateDescriptor {
  public:
    static constexpr std::size_t kMaxBytes = 64 * 1024;
    static constexpr const char* kProductPath = "Quorint/standard/2016";
    static constexpr const char* kDefaultInstaller = "update.exe";
    static constexpr int kDefaultBannerInterval = 3;

    // nullopt when the file is missing, larger than kMaxBytes, not of the form above, or its
    // signature does not verify with `publicKeyHex`.
    static std::optional<UpdateDescriptor> read(const std::filesystem::path& file,
                                                std::string_view publicKeyHex);
    static std::optional<UpdateDescriptor> parse(std::string_view content,
                                                 std::string_view publicKeyHex);

    // Field `index`, empty when the text has fewer fields.
    const std::string& field(std::size_t index) const;
    const std::string& text() const { return text_; }

    // Fields 0 and 1 name this product.
    bool forThisProduct() const;
    // Field 3 as a version; nullopt when it is not one.
    std::optional<ProgramVersion> offeredVersion() const;
    // True when this product is offered at a version newer than `running`.
    bool offersNewerThan(const ProgramVersion& running) const;
    // Field 4, or update.exe when empty; empty text when it is not a plain file name (it
    // names a file in the program folder, never elsewhere).
    std::string installerName() const;
    const std::string& checksum() const { return field(5); }
    const std::string& sha256() const { return field(10); }
    const std::string& releaseNotes() const { return field(6); }
    // Field 7 without blanks is "1".
    bool bannerAllowed() const;
    // Field 8 without blanks.
    std::string bannerLink() const;
    // Field 9 without blanks when a positive whole number, else 3.
    int bannerInterval() const;

  private:
    std::string text_;
    std::vector<std::string> fields_;
};

}  // namespace quorint
