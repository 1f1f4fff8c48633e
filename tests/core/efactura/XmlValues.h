#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quorint::test {

// A written invoice read back as a parser reads it, element values whole: the tests compare
// the value of an element, never look for a piece of text in the file.
class XmlValues {
  public:
    // Empty when the text is not well-formed XML.
    static std::optional<XmlValues> parse(const std::string& xml);

    // The text of every node `xpath` selects, in document order; the prefixes cbc and cac are
    // the UBL ones. An expression that is not XPath fails the running test.
    std::vector<std::string> all(const std::string& xpath) const;
    // The text of the one node `xpath` selects; "<none>" or "<2 nodes>" when it selects none or
    // several, so a comparison names what went wrong.
    std::string one(const std::string& xpath) const;

  private:
    explicit XmlValues(std::string xml) : xml_(std::move(xml)) {}
    std::string xml_;
};

}  // namespace quorint::test
