#pragma once

#include <string>
#include <string_view>

namespace quorint {

// The ISO 3166-1 alpha-2 country codes an electronic invoice may state, and which of them are
// members of the European Union, where an exempt supply of goods to a business with a VAT id
// is an intra-community supply.
class CountryCodes {
  public:
    static constexpr std::string_view kRomania = "RO";

    // The code as typed, without blanks at the ends, in capitals; empty when it is none.
    static std::string read(std::string_view typed);
    static bool inEuropeanUnion(std::string_view code);
    // The prefix of the country's VAT ids: the code, except "EL" for Greece.
    static std::string vatPrefix(std::string_view code);
};

}  // namespace quorint
