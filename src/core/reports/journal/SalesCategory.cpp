/*
 * Maps a line's stored VAT rate item to a journal category, and gives the column captions and
 * column order for it.
 */
#include "core/reports/journal/SalesCategory.h"

#include <algorithm>

#include "core/text/AmountText.h"
#include "core/text/AsciiText.h"

namespace quorint {

SalesCategory SalesCategory::of(std::string_view rateItem) {
    const Amount percent = AmountText::read(rateItem);
    // A positive number read from the item makes it a rate, whatever name follows.
    if (percent.isPositive()) return rate(percent);
    // The rate's name follows "- ": "0% - SFDD", "0% - T.Inversa".
    const std::size_t dash = rateItem.find("- ");
    std::string name = AsciiText::lower(dash == std::string_view::npos ? std::string_view()
                                                                       : rateItem.substr(dash + 2));
    // Case, spaces, tabs and dots are ignored, so "0% - T.Inversa" gives "tinversa". An item
    // without "- " gives an empty name and so NotTaxable.
    std::erase_if(name, [](char c) { return c == ' ' || c == '\t' || c == '.'; });
    if (name == "sdd") return of(Kind::ExemptWithDeduction);
    if (name == "sfdd") return of(Kind::ExemptWithoutDeduction);
    if (name == "tinversa" || name == "taxareinversa") return of(Kind::ReverseCharge);
    return of(Kind::NotTaxable);
}

std::string SalesCategory::baseHeader() const {
    switch (kind_) {
        case Kind::Rate:
            return "Baza " + AmountText::plain(percent_) + "%";
        case Kind::ExemptWithDeduction:
            return "Scutite cu drept de deducere";
        case Kind::ExemptWithoutDeduction:
            return "Scutite fara drept de deducere";
        case Kind::ReverseCharge:
            return "Taxare inversa";
        case Kind::NotTaxable:
            break;
    }
    return "Neimpozabile";
}

std::string SalesCategory::vatHeader() const {
    return hasVat() ? "TVA " + AmountText::plain(percent_) + "%" : std::string();
}

std::strong_ordering operator<=>(const SalesCategory& a, const SalesCategory& b) {
    // Kinds compare in their declaration order, so every rate column precedes the columns without
    // VAT; among rates, 21% sorts before 9%.
    if (a.kind_ != b.kind_) return a.kind_ <=> b.kind_;
    // The higher rate comes first.
    return b.percent_ <=> a.percent_;
}

}  // namespace quorint
