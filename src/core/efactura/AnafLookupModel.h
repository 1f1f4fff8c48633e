#pragma once

#include <optional>
#include <string_view>

#include "core/efactura/AnafClient.h"

namespace quorint {

class Clock;
class Prompter;

// The "ANAF" button beside a fiscal code: asks the register for the company as of today and
// tells the user what stands out (inactive, struck off, VAT on collection) or why nothing came.
class AnafLookupModel {
  public:
    static constexpr const char* kTitle = "ANAF";

    AnafLookupModel(AnafClient& client, Prompter& prompter, const Clock& clock);

    // The company to fill the fields with; empty, having told the user why, when there is none.
    std::optional<AnafCompany> Cauta(std::string_view fiscalCode);

  private:
    AnafClient& client_;
    Prompter& prompter_;
    const Clock& clock_;
};

}  // namespace quorint
