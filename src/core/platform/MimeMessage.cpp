#include "core/platform/MimeMessage.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <filesystem>
#include <vector>

namespace quorint {

namespace {

constexpr std::string_view kBase64 =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// The base64 of one encoded word: 52 characters in all, so that a header name and a word
// stay within the 78 characters a line should keep to.
constexpr std::size_t kWordPayload = 40;
// One segment of a long RFC 2231 file name.
constexpr std::size_t kSegment = 60;
constexpr std::size_t kBodyLine = 76;

unsigned byteAt(std::string_view bytes, std::size_t i) {
    return static_cast<unsigned char>(bytes[i]);
}

bool printableAscii(std::string_view text) {
    for (const char c : text) {
        const auto code = static_cast<unsigned char>(c);
        if (code < 0x20 || code > 0x7e) return false;
    }
    return true;
}

// A media type as "type/subtype" of token characters; anything else travels as plain bytes.
std::string mediaType(std::string_view type) {
    const auto token = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '.' || c == '+' || c == '-';
    };
    const std::size_t slash = type.find('/');
    const bool valid =
        slash != std::string_view::npos && slash > 0 && slash + 1 < type.size() &&
        std::all_of(type.begin(), type.begin() + static_cast<std::ptrdiff_t>(slash), token) &&
        std::all_of(type.begin() + static_cast<std::ptrdiff_t>(slash) + 1, type.end(), token);
    return valid ? std::string(type) : std::string("application/octet-stream");
}

std::string oneLine(std::string_view text) {
    std::string line(text);
    for (char& c : line) {
        if (c == '\r' || c == '\n') c = ' ';
    }
    return line;
}

// A display name as a quoted string, or encoded words when it is not plain ASCII.
std::string displayName(std::string_view name) {
    const std::string line = oneLine(name);
    if (!printableAscii(line)) return MimeMessage::encodedWords(line);
    std::string quoted = "\"";
    for (const char c : line) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

std::string mailbox(std::string_view name, std::string_view address) {
    if (name.empty()) return "<" + std::string(address) + ">";
    const std::string shown = displayName(name);
    // Encoded words fill their line: the address goes on the next one.
    const char* gap = shown.starts_with("=?") ? "\r\n " : " ";
    return shown + gap + "<" + std::string(address) + ">";
}

std::string wrapped(const std::string& encoded) {
    std::string out;
    for (std::size_t at = 0; at < encoded.size(); at += kBodyLine) {
        out += encoded.substr(at, kBodyLine);
        out += "\r\n";
    }
    return out;
}

bool plainParameterChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '.' ||
           c == '-' || c == '_';
}

// A file name as RFC 2231 parameters `name*0*=UTF-8''…; name*1*=…`: percent-escapes of
// everything but letters, digits and a few marks, in segments of at most kSegment
// characters, each on its own line, an escape never split.
std::string extendedParameters(std::string_view parameter, std::string_view text) {
    static constexpr std::string_view kHex = "0123456789ABCDEF";
    std::vector<std::string> segments{"UTF-8''"};
    for (const char c : text) {
        std::string token(1, c);
        if (!plainParameterChar(c)) {
            const auto code = static_cast<unsigned char>(c);
            token = {'%', kHex[static_cast<std::size_t>(code >> 4)],
                     kHex[static_cast<std::size_t>(code & 0x0f)]};
        }
        if (segments.back().size() + token.size() > kSegment) segments.emplace_back();
        segments.back() += token;
    }
    std::string out;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        out += ";\r\n " + std::string(parameter) + "*" + std::to_string(i) + "*=" + segments[i];
    }
    return out;
}

// The name for readers without RFC 2231: the ASCII of the name, anything else as "_".
std::string asciiName(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const auto code = static_cast<unsigned char>(c);
        if (code >= 0x80) {
            // One "_" per character, not per byte.
            if ((code & 0xc0) != 0x80) out += '_';
        } else {
            out += c;
        }
    }
    return out;
}

std::string quotedParameter(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string domainOf(std::string_view address) {
    const auto at = address.rfind('@');
    return at == std::string_view::npos ? "localhost" : std::string(address.substr(at + 1));
}

}  // namespace

std::string MimeMessage::base64(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned triple =
            (byteAt(bytes, i) << 16) | (byteAt(bytes, i + 1) << 8) | byteAt(bytes, i + 2);
        out += kBase64[(triple >> 18) & 0x3f];
        out += kBase64[(triple >> 12) & 0x3f];
        out += kBase64[(triple >> 6) & 0x3f];
        out += kBase64[triple & 0x3f];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        unsigned triple = byteAt(bytes, i) << 16;
        if (rest == 2) triple |= byteAt(bytes, i + 1) << 8;
        out += kBase64[(triple >> 18) & 0x3f];
        out += kBase64[(triple >> 12) & 0x3f];
        out += rest == 2 ? kBase64[(triple >> 6) & 0x3f] : '=';
        out += '=';
    }
    return out;
}

std::string MimeMessage::encodedWords(std::string_view text) {
    if (printableAscii(text)) return std::string(text);
    // Whole characters per word: 40 characters of base64 carry 30 bytes of text.
    constexpr std::size_t kBytesPerWord = kWordPayload / 4 * 3;
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = std::min(text.size(), at + kBytesPerWord);
        // Back off continuation bytes so that a character stays in one word.
        while (end < text.size() && end > at &&
               (static_cast<unsigned char>(text[end]) & 0xc0) == 0x80) {
            --end;
        }
        if (!out.empty()) out += "\r\n ";
        out += "=?UTF-8?B?" + base64(text.substr(at, end - at)) + "?=";
        at = end;
    }
    return out;
}

bool MimeMessage::safeAddress(std::string_view address) {
    if (address.empty()) return false;
    for (const char c : address) {
        const auto code = static_cast<unsigned char>(c);
        if (code <= 0x20 || code == 0x7f || c == '<' || c == '>' || c == ',') return false;
    }
    return true;
}

std::string MimeMessage::currentDate() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::array<char, 64> text{};
    // %a and %b follow the C locale, which is the English that RFC 5322 asks for.
    const std::size_t length =
        std::strftime(text.data(), text.size(), "%a, %d %b %Y %H:%M:%S +0000", &utc);
    return std::string(text.data(), length);
}

std::string MimeMessage::build(const MailMessage& message, std::string_view attachmentBytes,
                               const std::string& date, const std::string& unique) {
    const std::string boundary = "=_quorint_" + unique;
    std::string out;
    out += "Date: " + date + "\r\n";
    out += "From: " + mailbox(message.fromName, message.fromAddress) + "\r\n";
    out += "To: <" + message.to + ">\r\n";
    if (!message.replyTo.empty()) out += "Reply-To: <" + message.replyTo + ">\r\n";
    out += "Subject: " + encodedWords(oneLine(message.subject)) + "\r\n";
    out += "Message-ID: <" + unique + "@" + domainOf(message.fromAddress) + ">\r\n";
    out += "MIME-Version: 1.0\r\n";
    const bool attached = !message.attachmentPath.empty();
    if (attached) {
        out += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
        out += "This is a multi-part message in MIME format.\r\n";
        out += "--" + boundary + "\r\n";
    }
    out += "Content-Type: text/html; charset=UTF-8\r\n";
    out += "Content-Transfer-Encoding: base64\r\n\r\n";
    out += wrapped(base64(message.html));
    if (attached) {
        const std::string name =
            oneLine(std::filesystem::path(message.attachmentPath).filename().string());
        const bool ascii = printableAscii(name);
        const std::string plainName = quotedParameter(ascii ? name : asciiName(name));
        out += "--" + boundary + "\r\n";
        out += "Content-Type: " + mediaType(message.attachmentType) + ";\r\n name=" + plainName +
               "\r\n";
        out += "Content-Transfer-Encoding: base64\r\n";
        out += "Content-Disposition: attachment";
        out += ascii ? ";\r\n filename=" + plainName : extendedParameters("filename", name);
        out += "\r\n\r\n";
        out += wrapped(base64(attachmentBytes));
        out += "--" + boundary + "--\r\n";
    }
    return out;
}

}  // namespace quorint
