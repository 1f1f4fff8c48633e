#pragma once

#include <string>

namespace quorint {

// One message to send: addresses bare ("name@host"), texts in UTF-8, the body as HTML.
struct MailMessage {
    std::string fromName;
    std::string fromAddress;
    std::string to;
    // Empty for none.
    std::string replyTo;
    std::string subject;
    std::string html;
    // Empty for no attachment.
    std::string attachmentPath;
    // The attachment's media type.
    std::string attachmentType = "application/pdf";
};

}  // namespace quorint
