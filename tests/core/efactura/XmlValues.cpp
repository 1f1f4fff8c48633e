/*
 * Test helper that keeps an XML text and answers XPath queries on it with libxml2. parse checks
 * once that the text is well formed. Each query parses the text again, registers the ubl, cac and
 * cbc prefixes, and returns the text content of every matched node. The deleters hand each libxml
 * object to its own free function through unique_ptr.
 */
#include "XmlValues.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <memory>

namespace quorint::test {

namespace {

const xmlChar* x(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

struct DocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
struct ContextFree {
    void operator()(xmlXPathContext* context) const { xmlXPathFreeContext(context); }
};
struct ObjectFree {
    void operator()(xmlXPathObject* object) const { xmlXPathFreeObject(object); }
};

// Network access and error and warning output are turned off; a failed parse gives a null pointer.
std::unique_ptr<xmlDoc, DocFree> read(const std::string& xml) {
    return std::unique_ptr<xmlDoc, DocFree>(
        xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "invoice.xml", nullptr,
                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
}

}  // namespace

std::optional<XmlValues> XmlValues::parse(const std::string& xml) {
    // The parsed document is dropped at once; only the text is kept, and each query parses it
    // again.
    if (!read(xml)) return std::nullopt;
    return XmlValues(xml);
}

std::vector<std::string> XmlValues::all(const std::string& xpath) const {
    const auto doc = read(xml_);
    std::unique_ptr<xmlXPathContext, ContextFree> context(xmlXPathNewContext(doc.get()));
    // ubl is bound only to the Invoice-2 namespace, so ubl: paths do not match a CreditNote root.
    xmlXPathRegisterNs(context.get(), x("ubl"),
                       x("urn:oasis:names:specification:ubl:schema:xsd:Invoice-2"));
    xmlXPathRegisterNs(
        context.get(), x("cac"),
        x("urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2"));
    xmlXPathRegisterNs(context.get(), x("cbc"),
                       x("urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2"));
    std::unique_ptr<xmlXPathObject, ObjectFree> found(
        xmlXPathEvalExpression(x(xpath.c_str()), context.get()));
    std::vector<std::string> values;
    // An expression libxml cannot evaluate fails the running test but still returns an empty list.
    if (!found) {
        ADD_FAILURE() << "not an XPath expression: " << xpath;
        return values;
    }
    // A result that is not a node set, such as a number or a string, gives no values.
    if (found->nodesetval == nullptr) return values;
    for (int i = 0; i < found->nodesetval->nodeNr; ++i) {
        // xmlNodeGetContent allocates the text, which is freed right after copying; a null becomes
        // an empty string.
        xmlChar* text = xmlNodeGetContent(found->nodesetval->nodeTab[i]);
        values.emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "");
        xmlFree(text);
    }
    return values;
}

std::string XmlValues::one(const std::string& xpath) const {
    const std::vector<std::string> values = all(xpath);
    // Zero or several matches return a marker instead of a value, so an equality check fails
    // showing how many nodes were found.
    if (values.empty()) return "<none>";
    if (values.size() > 1) return "<" + std::to_string(values.size()) + " nodes>";
    return values.front();
}

}  // namespace quorint::test
