#include "core/documents/lines/LineArithmetic.h"

#include <stdexcept>

#include "core/documents/lines/VatRateItem.h"
#include "core/text/AmountText.h"

namespace quorint {

std::optional<LineArithmetic::Values> LineArithmetic::compute(std::string_view quantity,
                                                              std::string_view price,
                                                              const Amount& ratePercent,
                                                              bool priceIncludesVat, bool payer) {
    try {
        const Amount product = AmountText::read(quantity) * AmountText::read(price);
        if (!payer) return Values{AmountText::fmt2(product), "0"};
        if (priceIncludesVat) {
            // The VAT is what the value leaves of the price paid, itself rounded first: the
            // remainder of the unrounded price would round on its own, and 14500224.975 at 0 %
            // would split into 14500224.98 and -0.01.
            const std::string value = AmountText::fmt2(product / (1 + ratePercent / 100));
            const Amount paid = AmountText::read(AmountText::fmt2(product));
            return Values{value, AmountText::fmt2(paid - AmountText::read(value))};
        }
        const std::string value = AmountText::fmt2(product);
        // The rate as a fraction first, so that a large value times the rate stays in range.
        return Values{value, AmountText::fmt2(AmountText::read(value) * (ratePercent / 100))};
    } catch (const std::overflow_error&) {
        return std::nullopt;
    } catch (const std::domain_error&) {
        // A rate of -100 % read from a hand-edited rate table.
        return std::nullopt;
    }
}

std::optional<DocumentLine> LineArithmetic::line(const Entry& entry) {
    const Amount quantity = AmountText::read(entry.quantity);
    if (quantity.isZero()) return std::nullopt;
    const auto values = compute(entry.quantity, entry.price, VatRateItem::percent(entry.rateItem),
                                entry.priceIncludesVat, entry.payer);
    if (!values) return std::nullopt;
    // value / quantity stays near the price typed, so the division always fits an amount.
    return DocumentLine{
        .NrCrt = "",
        .ProdusDenumire = std::string(entry.name),
        .ProdusUM = std::string(entry.unit),
        .ProdusCantitate = std::string(entry.quantity),
        .ProdusPretUnitar = AmountText::plain(AmountText::read(values->valoare) / quantity),
        .ProdusValoareFaraTVA = values->valoare,
        .ProdusValoareTVA = values->valoareTVA,
        .ProdusCotaTVA =
            entry.payer ? std::string(entry.rateItem) : std::string(VatRateItem::kNonPayerCell),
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
