#include "core/documents/lines/VatRateItem.h"

#include "core/text/AmountText.h"

namespace quorint {

std::string VatRateItem::text(const VatRateRow& rate) {
    return std::to_string(rate.ValoareCotaTVA) + "% - " + rate.DenumireCotaTVA;
}

Amount VatRateItem::percent(std::string_view item) {
    return AmountText::read(item.substr(0, item.find('%')));
}

}  // namespace quorint
