/*
 * Builds bank-format XML feeds for the tests, with one cube per given day. Each cube holds fixed
 * AUD and HUF rates and the caller's EUR and USD figures. The figures are pasted in as raw text,
 * so tests can inject empty or malformed values and have them reach the parser unchanged.
 */
#pragma once

#include <initializer_list>
#include <string>

namespace quorint::test {

// Feeds in the published format of the National Bank (nbrfxrates.xml and
// nbrfxrates10days.xml), with made-up rates, in the namespace the bank uses.
class BnrSample {
  public:
    // One cube's inputs; each pointer must stay valid until feed returns.
    struct Day {
        const char* date;
        const char* eur;
        const char* usd;
    };

    // The PublishingDate is the first day's date, or a fixed date when the list is empty. An empty
    // list therefore still gives a well-formed feed that has a header but no cube, which tests use
    // for "no day". Days are written in the order given, and HUF always carries multiplier="100".
    static std::string feed(const std::string& namespaceUri, std::initializer_list<Day> days) {
        std::string xml =
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
            "<DataSet xmlns=\"" +
            namespaceUri +
            "\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
            "xsi:schemaLocation=\"" +
            namespaceUri +
            " nbrfxrates.xsd\">\n"
            "  <Header>\n"
            "    <Publisher>National Bank of Romania</Publisher>\n"
            "    <PublishingDate>" +
            std::string(days.size() == 0 ? "2026-12-11" : days.begin()->date) +
            "</PublishingDate>\n"
            "    <MessageType>DR</MessageType>\n"
            "  </Header>\n"
            "  <Body>\n"
            "    <Subject>Reference rates</Subject>\n"
            "    <OrigCurrency>RON</OrigCurrency>\n";
        for (const Day& day : days) {
            xml += std::string("    <Cube date=\"") + day.date +
                   "\">\n"
                   "      <Rate currency=\"AUD\">3.0215</Rate>\n"
                   "      <Rate currency=\"EUR\">" +
                   day.eur +
                   "</Rate>\n"
                   "      <Rate currency=\"HUF\" multiplier=\"100\">1.2151</Rate>\n"
                   "      <Rate currency=\"USD\">" +
                   day.usd +
                   "</Rate>\n"
                   "    </Cube>\n";
        }
        return xml + "  </Body>\n</DataSet>\n";
    }

    // The two namespaces differ only in their scheme, http versus https.
    static constexpr const char* kOldNamespace = "http://www.bnr.ro/xsd";
    static constexpr const char* kNewNamespace = "https://www.bnr.ro/xsd";
};

}  // namespace quorint::test
