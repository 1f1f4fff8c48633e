#pragma once

#include <string>
#include <string_view>

#include "core/platform/MailMessage.h"

namespace quorint {

// The text of a message as it travels (RFC 5322 headers, MIME parts, CR LF line ends): an
// HTML part and, when there is one, an attachment of the message's media type, both in
// base64. Header texts outside
// plain ASCII go as UTF-8 encoded words; line breaks inside a header value become spaces, so
// no text of the user can add a header of its own.
class MimeMessage {
  public:
    // `date` is an RFC 5322 date; `unique` makes the boundary and the Message-ID.
    // The attachment's file name is taken from message.attachmentPath.
    static std::string build(const MailMessage& message, std::string_view attachmentBytes,
                             const std::string& date, const std::string& unique);

    // "Sun, 13 Dec 2026 05:18:37 +0000" for now, in UTC.
    static std::string currentDate();

    // The text as is when it is printable ASCII, else one or more "=?UTF-8?B?…?=" words of at
    // most 52 characters on lines of their own, never splitting a character.
    static std::string encodedWords(std::string_view text);

    static std::string base64(std::string_view bytes);

    // True for a bare address that may stand in a header and an SMTP command: no blanks,
    // control characters, angle brackets or commas.
    static bool safeAddress(std::string_view address);
};

}  // namespace quorint
