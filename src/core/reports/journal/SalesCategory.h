#pragma once

#include <compare>
#include <string>
#include <string_view>

#include "core/text/Amount.h"

namespace quorint {

// The pair of sales journal columns an amount of an invoice line stands in: the taxable base and
// the VAT of its rate, or one column of the sales that carry no VAT of their own, by the rate
// item the line stores ("21% - Normala", "0% - SDD", "0% - T.Inversa", "0% - TVA inclus").
class SalesCategory {
  public:
    enum class Kind {
        // A rate above zero: base and VAT.
        Rate,
        // "SDD": exempt with the right to deduct.
        ExemptWithDeduction,
        // "SFDD": exempt without the right to deduct.
        ExemptWithoutDeduction,
        // "T.Inversa": the buyer pays the VAT.
        ReverseCharge,
        // A supplier that pays no VAT ("TVA inclus") and every other rate of zero.
        NotTaxable
    };

    SalesCategory() = default;
    static SalesCategory rate(const Amount& percent) { return SalesCategory(Kind::Rate, percent); }
    static SalesCategory of(Kind kind) { return SalesCategory(kind, Amount()); }

    // The category of a stored rate item; a rate written as a bare number ("19") counts as
    // that rate, as the printed documents read it.
    static SalesCategory of(std::string_view rateItem);

    Kind kind() const { return kind_; }
    const Amount& percent() const { return percent_; }
    // Whether the category has a VAT column beside its base.
    bool hasVat() const { return kind_ == Kind::Rate; }

    // "Baza 21%", or the caption of a column without VAT ("Scutite cu drept de deducere").
    std::string baseHeader() const;
    // "TVA 21%"; empty for a category without VAT.
    std::string vatHeader() const;

    // The order of the journal's columns: rates from the highest, then the kinds without VAT
    // in the order above.
    friend std::strong_ordering operator<=>(const SalesCategory& a, const SalesCategory& b);
    friend bool operator==(const SalesCategory& a, const SalesCategory& b) = default;

  private:
    SalesCategory(Kind kind, Amount percent) : kind_(kind), percent_(percent) {}

    Kind kind_ = Kind::NotTaxable;
    Amount percent_{};
};

}  // namespace quorint
