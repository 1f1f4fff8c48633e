#include "core/documents/lines/LineArithmetic.h"

#include <stdexcept>

#include "core/documents/lines/VatRateItem.h"
#include "core/text/AmountText.h"

namespace quorint {

namespace {

// Value without VAT and VAT of a line, each already rounded to the two decimals its box shows.
struct Split {
    Amount value;
    Amount vat;
};

std::optional<Split> split(std::string_view quantity, std::string_view price,
                           const Amount& ratePercent, bool priceIncludesVat, bool payer) {
    try {
        const Amount product = AmountText::read(quantity) * AmountText::read(price);
        if (!payer) return Split{AmountText::rounded(product, "0.00"), Amount()};
        if (priceIncludesVat) {
            // The VAT is what the value leaves of the price paid, itself rounded first: the
            // remainder of the unrounded price would round on its own, and 14500224.975 at 0 %
            // would split into 14500224.98 and -0.01.
            const Amount value = AmountText::rounded(product / (1 + ratePercent / 100), "0.00");
            const Amount paid = AmountText::rounded(product, "0.00");
            return Split{value, AmountText::rounded(paid - value, "0.00")};
        }
        const Amount value = AmountText::rounded(product, "0.00");
        // The rate as a fraction first, so that a large value times the rate stays in range.
        return Split{value, AmountText::rounded(value * (ratePercent / 100), "0.00")};
    } catch (const std::overflow_error&) {
        return std::nullopt;
    } catch (const std::domain_error&) {
        // A rate of -100 % read from a hand-edited rate table.
        return std::nullopt;
    }
}

}  // namespace

std::optional<LineArithmetic::Values> LineArithmetic::compute(std::string_view quantity,
                                                              std::string_view price,
                                                              const Amount& ratePercent,
                                                              bool priceIncludesVat, bool payer) {
    const auto amounts = split(quantity, price, ratePercent, priceIncludesVat, payer);
    if (!amounts) return std::nullopt;
    // A non-payer's VAT box shows a bare "0", not a value.
    return Values{AmountText::fmt2(amounts->value), payer ? AmountText::fmt2(amounts->vat) : "0"};
}

std::optional<DocumentLine> LineArithmetic::line(const Entry& entry) {
    const Amount quantity = AmountText::read(entry.quantity);
    if (quantity.isZero()) return std::nullopt;
    const auto amounts = split(entry.quantity, entry.price, VatRateItem::percent(entry.rateItem),
                               entry.priceIncludesVat, entry.payer);
    if (!amounts) return std::nullopt;
    // value / quantity stays near the price typed, so the division always fits an amount.
    return DocumentLine{.NrCrt = "",
                        .ProdusDenumire = std::string(entry.name),
                        .ProdusUM = std::string(entry.unit),
                        .ProdusCantitate = std::string(entry.quantity),
                        .ProdusPretUnitar = AmountText::plain(amounts->value / quantity),
                        .ProdusValoareFaraTVA = AmountText::fmt2(amounts->value),
                        .ProdusValoareTVA = entry.payer ? AmountText::fmt2(amounts->vat) : "0",
                        .ProdusCotaTVA = entry.payer ? std::string(entry.rateItem)
                                                     : std::string(VatRateItem::kNonPayerCell),
                        .ProdusPretUnitarIncExcTVA = entry.priceIncludesVat ? "da" : "nu"};
}

std::string LineArithmetic::typedUnitPrice(const DocumentLine& line) {
    const Amount quantity = AmountText::read(line.ProdusCantitate);
    if (line.ProdusPretUnitarIncExcTVA != "da" || quantity.isZero()) {
        return AmountText::plain(AmountText::read(line.ProdusPretUnitar));
    }
    return AmountText::plain(
        (AmountText::read(line.ProdusValoareFaraTVA) + AmountText::read(line.ProdusValoareTVA)) /
        quantity);
}

}  // namespace quorint
