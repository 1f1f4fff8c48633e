/*
 * Backs the dialog that mails one document as a PDF attachment. Deschide fills in the subject,
 * recipient, attachment, default message and public address, and send hands an escaped HTML body
 * to MailAccountModel::Send_Mail. The default message is a text file in the program folder, named
 * from a prefix and the supplier's fiscal code. Each send rewrites that file with the text just
 * sent. useDefaultMessage must come before Deschide to change the file.
 */
#include "core/mail/SendMailModel.h"

#include <cctype>
#include <fstream>
#include <sstream>
#include <system_error>

#include "core/mail/EmailValidator.h"
#include "core/mail/MailAccountModel.h"
#include "core/platform/Prompter.h"
#include "core/text/HtmlText.h"

namespace quorint {

namespace {

// These empty lines push the program's link and the IP line below the user's text.
constexpr int kBlankLinesBeforeLink = 15;

// CR LF, a lone LF and a lone CR are each one line break.
std::string withBreaks(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            // The LF after a CR is skipped, so CR LF gives one break rather than two:
            // "a\r\nb\rc\nd" becomes "a<br>b<br>c<br>d".
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out += "<br>";
        } else if (text[i] == '\n') {
            out += "<br>";
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

SendMailModel::SendMailModel(MailAccountModel& mail, Prompter& prompter,
                             PublicAddress publicAddress, std::filesystem::path programFolder,
                             std::string supplierName, std::string supplierFiscalCode,
                             std::string makerWebSite)
    : mail_(mail),
      prompter_(prompter),
      publicAddress_(std::move(publicAddress)),
      programFolder_(std::move(programFolder)),
      supplierName_(std::move(supplierName)),
      supplierFiscalCode_(std::move(supplierFiscalCode)),
      makerWebSite_(std::move(makerWebSite)) {}

void SendMailModel::useDefaultMessage(std::string filePrefix, std::string text) {
    messageFilePrefix_ = std::move(filePrefix);
    initialMessage_ = std::move(text);
}

void SendMailModel::onSent(std::function<void(const std::string& recipient)> sent) {
    sent_ = std::move(sent);
}

std::filesystem::path SendMailModel::defaultMessageFile() const {
    std::string name = messageFilePrefix_;
    // Only letters and digits of the fiscal code are kept: prefix "eml" and code "RO 123-45" give
    // "emlRO12345.txt". The unsigned char cast keeps isalnum defined for bytes above 127.
    for (const char c : supplierFiscalCode_) {
        if (std::isalnum(static_cast<unsigned char>(c)) != 0) name += c;
    }
    return programFolder_ / (name + ".txt");
}

void SendMailModel::Deschide(const std::string& subjectText, const std::string& recipientText,
                             const std::filesystem::path& pdf) {
    subject = subjectText;
    recipient = recipientText;
    attachment_ = pdf;
    focusRecipient_ = false;
    message = defaultMessage();
    ip_ = publicAddress_.fetch();
}

std::string SendMailModel::defaultMessage() const {
    const auto file = defaultMessageFile();
    std::error_code error;
    // A missing file is first written with initialMessage_. If the file still cannot be opened,
    // the read below fails and initialMessage_ is returned instead.
    if (!std::filesystem::exists(file, error)) {
        std::ofstream(file, std::ios::binary) << initialMessage_;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return in ? text.str() : initialMessage_;
}

bool SendMailModel::keepDefaultMessage(const std::string& text) const {
    std::ofstream out(defaultMessageFile(), std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    return static_cast<bool>(out);
}

std::string SendMailModel::attachmentLine() const {
    std::error_code error;
    const auto bytes = std::filesystem::file_size(attachment_, error);
    // Rounds to the nearest kilobyte: 35000 bytes give (35000 + 512) / 1024 = 34. A file that
    // cannot be sized shows 0.
    const auto kilobytes = error ? 0 : (bytes + 512) / 1024;
    return attachment_.filename().string() + " (" + std::to_string(kilobytes) + " Kb)";
}

bool SendMailModel::recipientValid() const { return EmailValidator::EmailValidator_mdl(recipient); }

void SendMailModel::cmdOpenFile_Click() { prompter_.openWithSystemViewer(attachment_.string()); }

bool SendMailModel::cmdSend_Click() { return send(true); }

bool SendMailModel::sendQuietly() { return send(false); }

// An empty recipient stops before anything is written or fetched. Otherwise Send_Mail always
// attaches the PDF and names the sender after the supplier, and its test flag is !tellSuccess.
bool SendMailModel::send(bool tellSuccess) {
    focusRecipient_ = false;
    if (recipient.empty()) {
        prompter_.showMessage(MessageIcon::Information, kNoRecipient, kNoRecipientTitle);
        focusRecipient_ = true;
        return false;
    }
    // The text sent becomes the next default; a file that cannot be written keeps the old one.
    keepDefaultMessage(message);
    // The address is fetched again at send time rather than reused from Deschide, so the body
    // carries the address in effect when the mail goes.
    ip_ = publicAddress_.fetch();
    // Send_Mail's test flag leaves out only the message of success.
    const bool went =
        mail_.Send_Mail(subject, recipient, attachment_.string(), body(message, ip_, makerWebSite_),
                        !tellSuccess, true, true, supplierName_);
    // The callback runs only when Send_Mail reports that the server took the mail and a callback
    // was set.
    if (went && sent_) sent_(recipient);
    return went;
}

std::string SendMailModel::body(const std::string& text, const std::string& ip,
                                const std::string& makerWebSite) {
    // Escaping comes before withBreaks, so the inserted <br> tags stay markup while user text such
    // as "<b>" shows literally.
    std::string html = "<html><body>" + withBreaks(HtmlText::escape(text));
    for (int i = 0; i < kBlankLinesBeforeLink; ++i) html += "<br>";
    // The website passes through HtmlText::link and then escape before it goes inside the quoted
    // href attribute.
    html += "<a href=\"" + HtmlText::escape(HtmlText::link(makerWebSite)) +
            "\" style=\"color:#b50000;\">Email transmis cu programul de facturare - Quorint</a>";
    html += "<br><font size=2><sub><i>Trimis de la IP: " + HtmlText::escape(ip) +
            "</i></sub></font><br><br><br><br><br>.</body></html>";
    return html;
}

}  // namespace quorint
