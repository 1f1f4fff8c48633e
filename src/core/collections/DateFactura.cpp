/*
 * Builds and trims the Date_Factura text of a collection. Each paid invoice becomes an entry of
 * its series and number, " / " and its date as dd.MM.yyyy, ended by "(partial), " when its rest
 * exceeds the amount collected, else by ", ". shown() strips the last two UTF-8 characters of such
 * a text.
 */
#include "core/collections/DateFactura.h"

namespace quorint {

namespace {

constexpr std::string_view kSeparator = " / ";
constexpr std::string_view kEnd = ", ";
constexpr std::string_view kPartialEnd = "(partial), ";
constexpr std::string_view kDescriptionEnd = "  ";

// Left-pads with zeros up to width and keeps longer values whole: 7 at width 2 gives "07", while
// 12345 at width 4 stays "12345".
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

// True for a UTF-8 continuation byte, 10xxxxxx, which never starts a character.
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
    // Each pass steps back over one whole character, continuation bytes included. An entry ending
    // ", " loses that comma and space, "(partial), " leaves "(partial)", and a description's
    // two-space end is removed.
    for (int dropped = 0; dropped < 2 && end > 0; ++dropped) {
        do {
            --end;
        } while (end > 0 && continuesCharacter(dateFactura[end]));
    }
    return std::string(dateFactura.substr(0, end));
}

}  // namespace quorint
