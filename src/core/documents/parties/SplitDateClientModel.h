#pragma once

#include <filesystem>
#include <string_view>

namespace quorint {

class ClientSection;

// The window "Split date client": one pasted line of client data, pieces separated by "*|\",
// spread over the client fields.
class SplitDateClientModel {
  public:
    static constexpr std::string_view kSeparator = "*|\\";
    static constexpr std::string_view kCaption = "Split date client";

    // The window is offered when the company settings file holds "1" under Main / Split.
    static bool isAvailable(const std::filesystem::path& companySettingsFile);

    explicit SplitDateClientModel(ClientSection& client);

    // The button "Split". By position: name, fiscal code, register number, address (pieces 3
    // and 4 joined by ", "), county, IBAN, bank, telephone, e-mail; a missing piece leaves its
    // field as it was. The name comes first, so its match does not wipe the pasted details.
    void Split(std::string_view line);

  private:
    ClientSection& client_;
};

}  // namespace quorint
