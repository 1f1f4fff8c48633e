/*
 * Reads the signed update descriptor and answers questions about its fields. read loads at most
 * one byte more than kMaxBytes from the file and passes the bytes to parse. parse finds the
 * "Update=" and "Signature=" lines and verifies the signature over the exact Update text. Only
 * then does it split that text at each "|" into fields. The accessors index that list and get an
 * empty string past its end, so a short text makes each derived value fall back to a default or a
 * refusal.
 */
#include "core/update/UpdateDescriptor.h"

#include <charconv>
#include <fstream>
#include <iterator>

#include "core/text/AsciiText.h"
#include "core/update/SignatureCheck.h"

namespace quorint {

namespace {

// Removes only the space character; tabs stay. For the banner fields this makes " 1 " count as
// "1".
std::string withoutBlanks(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c != ' ') out += c;
    }
    return out;
}

// The value of "name=" on its own line, without the line end; nullopt when no line has it.
std::optional<std::string_view> lineValue(std::string_view content, std::string_view name) {
    // Takes the first line that matches, so a later line with the same name is ignored.
    while (!content.empty()) {
        const std::size_t end = content.find('\n');
        std::string_view line = content.substr(0, end);
        // Drops a trailing carriage return, so files with CRLF line ends give the same value.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // The size test makes line[name.size()] a valid index. "Updater=x" fails because "=" must
        // follow the name directly, while "Update=" yields an empty value.
        if (line.size() > name.size() && line.substr(0, name.size()) == name &&
            line[name.size()] == '=') {
            return line.substr(name.size() + 1);
        }
        // On a last line without a newline, find gave npos and substr took the whole rest, so the
        // walk stops here.
        if (end == std::string_view::npos) break;
        content.remove_prefix(end + 1);
    }
    return std::nullopt;
}

}  // namespace

std::optional<UpdateDescriptor> UpdateDescriptor::read(const std::filesystem::path& file,
                                                       std::string_view publicKeyHex) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    // Reads one byte more than allowed so an oversized file can be told apart: with kMaxBytes
    // 65536, a 70000-byte file reads 65537 bytes and is refused.
    std::string content(kMaxBytes + 1, '\0');
    in.read(content.data(), static_cast<std::streamsize>(content.size()));
    content.resize(static_cast<std::size_t>(in.gcount()));
    if (content.size() > kMaxBytes) return std::nullopt;
    return parse(content, publicKeyHex);
}

std::optional<UpdateDescriptor> UpdateDescriptor::parse(std::string_view content,
                                                        std::string_view publicKeyHex) {
    // parse can also be called directly on content, so the limit is checked here as well.
    if (content.size() > kMaxBytes) return std::nullopt;
    const auto text = lineValue(content, "Update");
    const auto signature = lineValue(content, "Signature");
    // Nothing is split or kept unless the signature verifies over the exact text, with its
    // carriage return already removed.
    if (!text || !signature || !SignatureCheck::verify(publicKeyHex, *text, *signature)) {
        return std::nullopt;
    }
    UpdateDescriptor descriptor;
    descriptor.text_ = std::string(*text);
    std::string_view rest = *text;
    // For example "upfile|a||4" gives "upfile", "a", "" and "4"; an empty text still gives one
    // empty field.
    while (true) {
        const std::size_t bar = rest.find('|');
        descriptor.fields_.emplace_back(rest.substr(0, bar));
        if (bar == std::string_view::npos) break;
        rest.remove_prefix(bar + 1);
    }
    return descriptor;
}

const std::string& UpdateDescriptor::field(std::size_t index) const {
    // A static empty string keeps the returned reference valid for a field that does not exist.
    static const std::string kEmpty;
    return index < fields_.size() ? fields_[index] : kEmpty;
}

bool UpdateDescriptor::forThisProduct() const {
    return field(0) == "upfile" && AsciiText::equalsIgnoringCase(field(1), kProductPath);
}

std::optional<ProgramVersion> UpdateDescriptor::offeredVersion() const {
    return ProgramVersion::parse(field(3));
}

bool UpdateDescriptor::offersNewerThan(const ProgramVersion& running) const {
    const auto offered = offeredVersion();
    // A text for another product, or a version field that does not parse, never counts as newer.
    return forThisProduct() && offered && running < *offered;
}

std::string UpdateDescriptor::installerName() const {
    const std::string name = field(4).empty() ? kDefaultInstaller : field(4);
    // Refuses names that would point at a folder or read as a command-line option. front() is
    // reached only with a non-empty name, because the default replaces an empty one.
    if (name == "." || name == ".." || name.front() == '-') return {};
    for (const char c : name) {
        const auto code = static_cast<unsigned char>(c);
        // Control characters, DEL and either slash reject the name, so it can only name a file
        // directly inside the home folder.
        if (code < 32 || c == '/' || c == '\\' || code == 127) return {};
    }
    return name;
}

bool UpdateDescriptor::bannerAllowed() const { return withoutBlanks(field(7)) == "1"; }

std::string UpdateDescriptor::bannerLink() const { return withoutBlanks(field(8)); }

int UpdateDescriptor::bannerInterval() const {
    const std::string text = withoutBlanks(field(9));
    int value = 0;
    const auto [at, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // " 5 " gives 5. "5x" stops parsing before the end, and "0" or "-2" are not positive, so each
    // of these gives 3.
    if (text.empty() || error != std::errc{} || at != text.data() + text.size() || value <= 0) {
        return kDefaultBannerInterval;
    }
    return value;
}

}  // namespace quorint
