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

constexpr int kBlankLinesBeforeLink = 15;

// CR LF, a lone LF and a lone CR are each one line break.
std::string withBreaks(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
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

std::filesystem::path SendMailModel::defaultMessageFile() const {
    std::string name = "eml";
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
    const auto file = defaultMessageFile();
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        std::ofstream(file, std::ios::binary) << kDefaultMessage;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    message = in ? text.str() : std::string(kDefaultMessage);
    ip_ = publicAddress_.fetch();
}

std::string SendMailModel::attachmentLine() const {
    std::error_code error;
    const auto bytes = std::filesystem::file_size(attachment_, error);
    const auto kilobytes = error ? 0 : (bytes + 512) / 1024;
    return attachment_.filename().string() + " (" + std::to_string(kilobytes) + " Kb)";
}

bool SendMailModel::recipientValid() const { return EmailValidator::EmailValidator_mdl(recipient); }

void SendMailModel::cmdOpenFile_Click() { prompter_.openWithSystemViewer(attachment_.string()); }

bool SendMailModel::cmdSend_Click() {
    focusRecipient_ = false;
    if (recipient.empty()) {
        prompter_.showMessage(MessageIcon::Information, kNoRecipient, kNoRecipientTitle);
        focusRecipient_ = true;
        return false;
    }
    // The text sent becomes the next default; a file that cannot be written keeps the old one.
    std::ofstream(defaultMessageFile(), std::ios::binary | std::ios::trunc) << message;
    ip_ = publicAddress_.fetch();
    return mail_.Send_Mail(subject, recipient, attachment_.string(),
                           body(message, ip_, makerWebSite_), false, true, true, supplierName_);
}

std::string SendMailModel::body(const std::string& text, const std::string& ip,
                                const std::string& makerWebSite) {
    std::string html = "<html><body>" + withBreaks(HtmlText::escape(text));
    for (int i = 0; i < kBlankLinesBeforeLink; ++i) html += "<br>";
    html += "<a href=\"" + HtmlText::escape(HtmlText::link(makerWebSite)) +
            "\" style=\"color:#b50000;\">Email transmis cu programul de facturare - Quorint</a>";
    html += "<br><font size=2><sub><i>Trimis de la IP: " + HtmlText::escape(ip) +
            "</i></sub></font><br><br><br><br><br>.</body></html>";
    return html;
}

}  // namespace quorint
