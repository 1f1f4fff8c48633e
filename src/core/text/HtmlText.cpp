/*
 * Prepares text for an HTML mail body. escape() replaces the four markup characters byte by byte,
 * and link() turns a site into a link target.
 */
#include "core/text/HtmlText.h"

namespace quorint {

std::string HtmlText::escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                // Every other byte, UTF-8 sequences included, is copied unchanged, so multibyte
                // text survives.
                out += c;
        }
    }
    return out;
}

std::string HtmlText::link(std::string_view site) {
    const bool hasScheme = site.starts_with("http://") || site.starts_with("https://");
    return hasScheme ? std::string(site) : "https://" + std::string(site);
}

}  // namespace quorint
