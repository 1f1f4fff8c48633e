#include "core/collections/DateFactura.h"

#include <algorithm>

#include "core/text/AsciiText.h"

namespace quorint {

namespace {

constexpr std::string_view kSeparator = " / ";
constexpr std::string_view kEnd = ", ";
constexpr std::string_view kPartialEnd = "(partial), ";
constexpr std::string_view kDescriptionEnd = "  ";

void appendDigits(std::string& out, int value, int width) {
    const std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width) {
        out.append(static_cast<std::size_t>(width) - digits.size(), '0');
    }
    out += digits;
}

void appendDate(std::string& out, const std::chrono::year_month_day& date) {
    appendDigits(out, static_cast<int>(static_cast<unsigned>(date.day())), 2);
    out += '.';
    appendDigits(out, static_cast<int>(static_cast<unsigned>(date.month())), 2);
    out += '.';
    appendDigits(out, static_cast<int>(date.year()), 4);
}

std::string keyOf(std::string_view text) { return AsciiText::lower(AsciiText::trimBlanks(text)); }

bool continuesCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

}  // namespace

std::string DateFactura::forInvoices(const std::vector<PaidInvoice>& invoices) {
    std::string out;
    for (const PaidInvoice& invoice : invoices) {
        out += invoice.series;
        out += invoice.number;
        out += kSeparator;
        appendDate(out, invoice.date);
        out += invoice.rest > invoice.collected ? kPartialEnd : kEnd;
    }
    return out;
}

std::string DateFactura::withoutInvoice(std::string_view description) {
    std::string out(description);
    out += kDescriptionEnd;
    return out;
}

std::string DateFactura::shown(std::string_view dateFactura) {
    std::size_t end = dateFactura.size();
    for (int dropped = 0; dropped < 2 && end > 0; ++dropped) {
        do {
            --end;
        } while (end > 0 && continuesCharacter(dateFactura[end]));
    }
    return std::string(dateFactura.substr(0, end));
}

std::string DateFactura::invoiceKey(std::string_view series, std::string_view number) {
    return keyOf(series) + keyOf(number);
}

std::vector<std::string> DateFactura::invoiceKeys(std::string_view dateFactura) {
    std::vector<std::string> keys;
    // A description is typed freely: one that reads like an entry, such as "FCT1 / 01.03.2024",
    // would otherwise count its amount as paid on that invoice.
    if (dateFactura.ends_with(kDescriptionEnd)) return keys;
    std::size_t start = 0;
    while (start < dateFactura.size()) {
        auto end = dateFactura.find(kEnd, start);
        if (end == std::string_view::npos) end = dateFactura.size();
        const std::string_view entry = dateFactura.substr(start, end - start);
        if (const auto separator = entry.find(kSeparator); separator != std::string_view::npos) {
            std::string key = keyOf(entry.substr(0, separator));
            if (!key.empty() && std::find(keys.begin(), keys.end(), key) == keys.end()) {
                keys.push_back(std::move(key));
            }
        }
        start = end + kEnd.size();
    }
    return keys;
}

bool DateFactura::paysSeveralInvoices(std::string_view dateFactura) {
    return std::count(dateFactura.begin(), dateFactura.end(), ',') >= 2;
}

}  // namespace quorint
