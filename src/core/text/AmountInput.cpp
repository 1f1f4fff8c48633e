#include "core/text/AmountInput.h"

#include <stdexcept>

namespace quorint {

namespace {

// Amount keeps 18 decimals; a 19th would be rounded away, reading the text as another number.
constexpr std::size_t kMaxDecimals = 18;

}  // namespace

std::optional<Amount> AmountInput::read(std::string_view text) {
    // Amount::parse also takes a "+"; the boxes' key filter lets only "-" in front.
    if (text.starts_with('+')) return std::nullopt;
    if (const std::size_t point = text.find('.');
        point != std::string_view::npos && text.size() - point - 1 > kMaxDecimals) {
        return std::nullopt;
    }
    try {
        return Amount::parse(text);
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    } catch (const std::out_of_range&) {
        return std::nullopt;
    }
}

std::optional<Amount> AmountInput::positive(std::string_view text) {
    const auto value = read(text);
    if (!value || !value->isPositive()) return std::nullopt;
    return value;
}

std::optional<Amount> AmountInput::percentage(std::string_view text) {
    const auto value = positive(text);
    if (!value || *value > Amount(100)) return std::nullopt;
    return value;
}

}  // namespace quorint
