/*
 * Reads the bank's rate XML with libxml2 into a list of dated rate tables. parse() loads the text
 * without network access and checks that the root is a DataSet. It then gathers the Cube elements
 * under the root and reads each Cube's date and its direct Rate children. libxml allocations are
 * held by unique_ptr with the deleters below, so they are freed on every path, including the
 * exceptions readRate catches.
 */
#include "core/documents/currency/BnrFeed.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <charconv>
#include <climits>
#include <memory>
#include <stdexcept>

#include "core/text/AsciiText.h"

namespace quorint {

namespace {

// Lets unique_ptr release a parsed document with libxml's own call.
struct DocumentFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

// Releases strings that xmlGetProp and xmlNodeGetContent allocate.
struct TextFree {
    void operator()(xmlChar* text) const { xmlFree(text); }
};

// libxml keeps the namespace apart from `name`, so comparing `name` matches an element whatever
// namespace or prefix it carries.
std::string_view localName(const xmlNode* node) {
    return reinterpret_cast<const char*>(node->name);
}

bool isElement(const xmlNode* node, std::string_view name) {
    return node->type == XML_ELEMENT_NODE && localName(node) == name;
}

// An absent attribute and an empty one both give "", so callers treat the two alike.
std::string attribute(xmlNode* node, const char* name) {
    const std::unique_ptr<xmlChar, TextFree> value(
        xmlGetProp(node, reinterpret_cast<const xmlChar*>(name)));
    return value ? std::string(reinterpret_cast<const char*>(value.get())) : std::string();
}

// The content is all descendant text joined together, with surrounding whitespace trimmed, so "
// 4.9750\n" reads as "4.9750".
std::string content(xmlNode* node) {
    const std::unique_ptr<xmlChar, TextFree> value(xmlNodeGetContent(node));
    if (!value) return {};
    return std::string(AsciiText::trimWhitespace(reinterpret_cast<const char*>(value.get())));
}

bool readNumber(std::string_view text, int& number) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text must be consumed: "12a" fails, as do "", " 12" and anything beyond int.
    return error == std::errc() && end == text.data() + text.size();
}

// "YYYY-MM-DD" and nothing else.
std::optional<std::chrono::year_month_day> readDate(std::string_view text) {
    int year = 0;
    int month = 0;
    int day = 0;
    // Only the fixed 4-2-2 layout passes: "2024-1-05" fails on its length before any number is
    // read.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-' ||
        !readNumber(text.substr(0, 4), year) || !readNumber(text.substr(5, 2), month) ||
        !readNumber(text.substr(8, 2), day)) {
        return std::nullopt;
    }
    const std::chrono::year_month_day date{std::chrono::year{year},
                                           std::chrono::month{static_cast<unsigned>(month)},
                                           std::chrono::day{static_cast<unsigned>(day)}};
    // ok() rejects dates that have the right shape but do not exist, such as month 13 or February
    // 30.
    if (!date.ok()) return std::nullopt;
    return date;
}

// The lei for one unit, or nothing when the figure or its multiplier cannot be read.
std::optional<Amount> readRate(xmlNode* rate) {
    try {
        const Amount figure = Amount::parse(content(rate));
        const std::string multiplierText = attribute(rate, "multiplier");
        int multiplier = 1;
        // An absent multiplier means 1. A multiplier of "0", "-5" or "1x" makes the rate unusable.
        // A figure of 1.2345 with multiplier 100 gives 1.2345 / 100 per unit.
        if (!multiplierText.empty() &&
            (!readNumber(multiplierText, multiplier) || multiplier < 1)) {
            return std::nullopt;
        }
        // A zero or negative figure is no rate; it is also checked before the division.
        if (!figure.isPositive()) return std::nullopt;
        return figure / Amount(multiplier);
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    } catch (const std::out_of_range&) {
        return std::nullopt;
    }
}

// Cubes are collected at any depth in document order. The walk does not descend into a Cube it has
// taken, so its Rate children are never mistaken for further Cubes.
void collectCubes(xmlNode* parent, std::vector<xmlNode*>& cubes) {
    for (xmlNode* node = parent->children; node != nullptr; node = node->next) {
        if (node->type != XML_ELEMENT_NODE) continue;
        if (isElement(node, "Cube")) {
            cubes.push_back(node);
        } else {
            collectCubes(node, cubes);
        }
    }
}

}  // namespace

std::optional<std::vector<BnrFeed::Cube>> BnrFeed::parse(std::string_view xml) {
    // xmlReadMemory takes the length as int, so longer input cannot be passed at all.
    if (xml.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
    // No network, no entity substitution, no DTD loading: the feed is outside input.
    const std::unique_ptr<xmlDoc, DocumentFree> doc(
        xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "nbrfxrates.xml", nullptr,
                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    // Text that is not well-formed gives no document.
    if (!doc) return std::nullopt;
    xmlNode* root = xmlDocGetRootElement(doc.get());
    if (root == nullptr || !isElement(root, "DataSet")) return std::nullopt;

    std::vector<xmlNode*> cubeNodes;
    collectCubes(root, cubeNodes);
    std::vector<Cube> cubes;
    for (xmlNode* node : cubeNodes) {
        const auto date = readDate(attribute(node, "date"));
        // One Cube with a missing or bad date fails the whole feed, whereas one bad Rate only
        // drops that currency.
        if (!date) return std::nullopt;
        Cube cube{.date = *date, .rates = {}};
        // Only direct Rate children count; elements nested deeper inside a Cube are ignored.
        for (xmlNode* rate = node->children; rate != nullptr; rate = rate->next) {
            if (!isElement(rate, "Rate")) continue;
            const std::string currency = attribute(rate, "currency");
            // A currency listed twice in one Cube keeps its first value, because emplace does not
            // overwrite.
            if (const auto value = readRate(rate); value && !currency.empty()) {
                cube.rates.emplace(currency, *value);
            }
        }
        cubes.push_back(std::move(cube));
    }
    // A DataSet with no Cube gives an empty list rather than nothing.
    return cubes;
}

}  // namespace quorint
