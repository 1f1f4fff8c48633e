#pragma once

#include <string>

namespace quorint {

// What the advance window holds between its openings and hands to registration: the rate as a
// whole number and "%" (such as "19%"), the base and the VAT collected in advance, as texts.
struct AdvanceValues {
    std::string strCotaTVA{};
    std::string strBazaIncasata{};
    std::string strTvaIncasat{};

    friend bool operator==(const AdvanceValues&, const AdvanceValues&) = default;
};

}  // namespace quorint
