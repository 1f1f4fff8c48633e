/*
 * Takes the invoice XML out of an authority archive and reads a few display fields from it with
 * libxml2. summary parses the text with network access and diagnostics off, requires an Invoice or
 * CreditNote root, and reaches values by walking child elements by local name with along. Each
 * value then passes through a form check (shownDate, amountOf, currencyOf) that returns empty when
 * the text does not fit, so a malformed field blanks only that field instead of failing the
 * summary. Element text goes through PrintableText::of; the currency attribute does not, but
 * currencyOf accepts only three capital letters.
 */
#include "core/efactura/spv/SpvReceivedInvoice.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <initializer_list>
#include <memory>

#include "core/efactura/spv/SpvArchive.h"
#include "core/text/PrintableText.h"

namespace quorint {

namespace {

// Deleter for unique_ptr so the parsed document is freed on every return path of summary.
struct DocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

// node->name holds the local name, with any namespace prefix kept apart, so an element written
// "cbc:ID" matches "ID"; null, text and comment nodes never match.
bool named(const xmlNode* node, const char* name) {
    return node != nullptr && node->type == XML_ELEMENT_NODE &&
           xmlStrcmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

// The element down the path of local names from `node`, each step the first child so named.
xmlNode* along(xmlNode* node, std::initializer_list<const char*> path) {
    // A missing step leaves node null and every later step then finds nothing, so the result is
    // null: {"AccountingSupplierParty", "Party"} on a file without AccountingSupplierParty gives
    // null.
    for (const char* step : path) {
        xmlNode* found = nullptr;
        for (xmlNode* child = node == nullptr ? nullptr : node->children; child != nullptr;
             child = child->next) {
            // Only the first child with that name is taken; later siblings of the same name are
            // ignored.
            if (named(child, step)) {
                found = child;
                break;
            }
        }
        node = found;
    }
    return node;
}

std::string textOf(xmlNode* node) {
    if (node == nullptr) return {};
    // xmlNodeGetContent joins the text of all descendants, so an element with child elements
    // yields their concatenated text.
    xmlChar* content = xmlNodeGetContent(node);
    if (content == nullptr) return {};
    std::string text(reinterpret_cast<const char*>(content));
    xmlFree(content);
    return PrintableText::of(text);
}

std::string attributeOf(xmlNode* node, const char* name) {
    if (node == nullptr) return {};
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    if (value == nullptr) return {};
    std::string text(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return text;
}

// Empty text counts as not digits, which makes "12." and ".5" fail in amountOf.
bool digits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "YYYY-MM-DD" as dd.MM.yyyy; empty for anything else.
std::string shownDate(const std::string& text) {
    // Requires exactly 10 characters with dashes at positions 4 and 7 and digits elsewhere; a date
    // with a time-zone suffix is longer and so gives empty.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-' ||
        !digits(std::string_view(text).substr(0, 4)) ||
        !digits(std::string_view(text).substr(5, 2)) ||
        !digits(std::string_view(text).substr(8, 2))) {
        return {};
    }
    // Reorders the parts as day, month, year: substr(8, 2) is the day, substr(0, 4) the year.
    return text.substr(8, 2) + "." + text.substr(5, 2) + "." + text.substr(0, 4);
}

// A decimal number as UBL writes amounts ("-12.50"); empty for anything else.
std::string amountOf(const std::string& text) {
    std::string_view number(text);
    // One leading minus is allowed; it stays in the returned text because the original is
    // returned.
    if (number.starts_with('-')) number.remove_prefix(1);
    const std::size_t point = number.find('.');
    const bool whole = point == std::string_view::npos;
    // Example: "-12.50" leaves "12.50", point 2, and both "12" and "50" are digits, so it is
    // valid; "12." fails on the empty fraction, "1e3" and "1.2.3" on non-digits.
    const bool valid = whole ? digits(number)
                             : digits(number.substr(0, point)) && digits(number.substr(point + 1));
    // Text longer than 24 characters is dropped even when its form is valid.
    return valid && text.size() <= 24 ? text : std::string();
}

// A currency code: three capital letters.
std::string currencyOf(const std::string& text) {
    const bool valid = text.size() == 3 && std::all_of(text.begin(), text.end(),
                                                       [](char c) { return c >= 'A' && c <= 'Z'; });
    return valid ? text : std::string();
}

}  // namespace

// SpvArchive::read giving nothing means the archive could not be read, and no XML is returned.
std::optional<std::string> SpvReceivedInvoice::xmlOf(const std::string& archive) {
    const auto entries = SpvArchive::read(archive);
    if (!entries) return std::nullopt;
    for (const SpvArchive::Entry& entry : *entries) {
        // The first entry, in archive order, ending ".xml" whose name does not start with
        // "semnatura" is taken.
        if (entry.name.ends_with(".xml") && !entry.name.starts_with("semnatura")) {
            return entry.content;
        }
    }
    return std::nullopt;
}

std::optional<SpvReceivedInvoice::Summary> SpvReceivedInvoice::summary(const std::string& xml) {
    // XML_PARSE_NONET blocks fetching external resources, and the other two flags keep libxml from
    // printing diagnostics; a text that does not parse leaves doc null, so root is null and
    // nullopt is returned.
    const std::unique_ptr<xmlDoc, DocFree> doc(
        xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr,
                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    if (!named(root, "Invoice") && !named(root, "CreditNote")) return std::nullopt;
    Summary summary;
    summary.creditNote = named(root, "CreditNote");
    // Only a direct child of the root named ID is read, not the IDs nested in parties or lines.
    summary.number = textOf(along(root, {"ID"}));
    summary.issueDate = shownDate(textOf(along(root, {"IssueDate"})));
    xmlNode* party = along(root, {"AccountingSupplierParty", "Party"});
    summary.supplier = textOf(along(party, {"PartyLegalEntity", "RegistrationName"}));
    // Falls back to the party's trading name when the legal registration name is absent or empty.
    if (summary.supplier.empty()) summary.supplier = textOf(along(party, {"PartyName", "Name"}));
    xmlNode* payable = along(root, {"LegalMonetaryTotal", "PayableAmount"});
    const std::string amount = amountOf(textOf(payable));
    // Without a valid amount the total stays empty even if a currency is given; a bad currency
    // with a valid amount leaves the bare number, e.g. "100.00" instead of "100.00 RON".
    if (!amount.empty()) {
        const std::string currency = currencyOf(attributeOf(payable, "currencyID"));
        summary.total = currency.empty() ? amount : amount + " " + currency;
    }
    return summary;
}

}  // namespace quorint
