#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "core/mail/PublicAddress.h"

namespace quorint {

class MailAccountModel;
class Prompter;

// The "Trimite email" dialog (frmSendMail): one issued document as a PDF attachment to the
// client, with the supplier's default message, kept in the program folder, as the text.
class SendMailModel {
  public:
    static constexpr const char* kNoRecipient = "Introduceti adresa de email !";
    static constexpr const char* kNoRecipientTitle = "Email";
    static constexpr const char* kDefaultMessage =
        "Buna ziua\r\nVa trimit atasat documentul\r\n\r\nVa multumesc !";

    // `supplierName` and `supplierFiscalCode` are the company's (tblDateFurnizor); the
    // default message file lives in `programFolder`.
    SendMailModel(MailAccountModel& mail, Prompter& prompter, PublicAddress publicAddress,
                  std::filesystem::path programFolder, std::string supplierName,
                  std::string supplierFiscalCode, std::string makerWebSite);

    // Another kind of mail keeps its own default message: in "<prefix>" + the fiscal code's
    // letters and digits + ".txt", starting as `text`. Set before Deschide.
    void useDefaultMessage(std::string filePrefix, std::string text);
    // Called after each send that went, with the address it went to.
    void onSent(std::function<void(const std::string& recipient)> sent);

    // Prefills the dialog: subject, recipient and the PDF; reads (or first creates) the
    // default message and fetches the public address.
    void Deschide(const std::string& subject, const std::string& recipient,
                  const std::filesystem::path& pdf);
    // The default message as kept, written first when there is none yet.
    std::string defaultMessage() const;
    // Keeps `text` as the default message; false when the file refuses it.
    bool keepDefaultMessage(const std::string& text) const;

    std::string subject;
    std::string recipient;
    std::string message;

    // txtAttach: "Factura 12.pdf (34 Kb)".
    std::string attachmentLine() const;
    const std::filesystem::path& attachment() const { return attachment_; }
    // lblIp: "My IP: " and the public address.
    std::string ipLine() const { return "My IP: " + ip_; }
    // False paints the recipient red; it can still be sent to.
    bool recipientValid() const;
    // "eml" (or the prefix given) + the fiscal code's letters and digits + ".txt" in the
    // program folder.
    std::filesystem::path defaultMessageFile() const;

    // The view button and a double click on the attachment: the PDF in the system's viewer.
    void cmdOpenFile_Click();

    // "Trimite": true when the mail went. An empty recipient is told and asks for the focus
    // on the recipient (focusRecipient()).
    bool cmdSend_Click();
    // The same send without the message that it went, for a caller that tells the outcome of
    // many mails at once; a failure is still told.
    bool sendQuietly();
    bool focusRecipient() const { return focusRecipient_; }

    // The HTML around the user's text: the text escaped, its line breaks as "<br>", the
    // program's link and the sender's address.
    static std::string body(const std::string& text, const std::string& ip,
                            const std::string& makerWebSite);

  private:
    bool send(bool tellSuccess);

    MailAccountModel& mail_;
    Prompter& prompter_;
    PublicAddress publicAddress_;
    std::filesystem::path programFolder_;
    std::string supplierName_;
    std::string supplierFiscalCode_;
    std::string makerWebSite_;
    std::string messageFilePrefix_ = "eml";
    std::string initialMessage_ = kDefaultMessage;
    std::function<void(const std::string&)> sent_;
    std::filesystem::path attachment_;
    std::string ip_ = PublicAddress::kUnknown;
    bool focusRecipient_ = false;
};

}  // namespace quorint
