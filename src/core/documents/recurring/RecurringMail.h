#pragma once

#include <filesystem>

#include "core/documents/DocumentStore.h"

namespace quorint {

class Database;
class DocumentPdf;
class MailAccountModel;
class ProgramSettings;
class Prompter;

// A recurring invoice sent to its client as soon as it is issued, without the send dialog:
// the PDF, subject and recipient the reports window's e-mail action prepares, the supplier's
// default message, the company's active mail account.
class RecurringMail {
  public:
    // `home` is the program folder, where the default message is kept.
    RecurringMail(Database& db, MailAccountModel& account, DocumentPdf& pdf,
                  const ProgramSettings& settings, Prompter& prompter, std::filesystem::path home);

    // True when the mail server took it; otherwise the user has been told why.
    bool send(const DocumentStore::Key& key);

  private:
    Database& db_;
    MailAccountModel& account_;
    DocumentPdf& pdf_;
    const ProgramSettings& settings_;
    Prompter& prompter_;
    std::filesystem::path home_;
};

}  // namespace quorint
