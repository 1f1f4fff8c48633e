#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorint {

class AgeingList;
class Clock;
class Database;
class Prompter;
class ReportPdf;
class SendMailModel;

// Payment reminders (memento de plata) to the clients with invoices past due: the client's
// statement, with its unpaid invoices, as a PDF attached to a mail sent through the send
// dialog's model over the company's mail account, with a text of its own that the user edits
// (kept as the next default, apart from the documents' one). The day a reminder went is kept per
// client (ReminderStore) and shown by the ageing list.
//
// The statement covers the client's history from the first day of the year its oldest unpaid
// invoice was issued in to today, its balance before that day at its head.
class PaymentReminders {
  public:
    static constexpr const char* kTitle = "Memento de plata";
    static constexpr const char* kMessageFilePrefix = "memento";
    static constexpr const char* kDefaultText =
        "Buna ziua,\r\n\r\n"
        "Va transmitem atasat fisa dumneavoastra de client. Conform evidentelor noastre, "
        "facturile enumerate la sfarsitul fisei au depasit termenul de plata.\r\n"
        "Va rugam sa efectuati plata sau, daca ati facut-o deja, sa ne trimiteti dovada "
        "platii.\r\n\r\n"
        "Va multumim !";
    static constexpr const char* kSubject = "Memento de plata - ";
    static constexpr const char* kNothingOverdue = "Clientul nu are facturi cu scadenta depasita !";
    static constexpr const char* kNoOverdueClients =
        "Niciun client nu are facturi cu scadenta depasita !";
    static constexpr const char* kNoPdf = "Fisa clientului nu a putut fi scrisa !";

    // A mail of the send dialog, not yet opened, over the company's account.
    using MailOf = std::function<std::unique_ptr<SendMailModel>()>;

    struct Prepared {
        std::string client;
        std::string subject;
        std::string recipient;
        std::filesystem::path pdf;
    };

    // What sending to every overdue client came to.
    struct Outcome {
        bool asked = false;
        std::size_t sent = 0;
        std::vector<std::string> withoutAddress{};
        // The client whose mail failed, after which none was tried.
        std::optional<std::string> stoppedAt{};
    };

    PaymentReminders(Database& db, Prompter& prompter, const Clock& clock, ReportPdf& pdf,
                     MailOf mailOf);

    // The client's statement written for the mail, its subject and its recipient (the
    // client's address, possibly empty). Empty, having told why, when the client has nothing
    // past due or the PDF could not be written.
    std::optional<Prepared> prepare(const std::string& client);
    // The mail of a prepared reminder, opened with the reminders' default text; once it goes,
    // the day is kept as the client's last reminder.
    std::unique_ptr<SendMailModel> open(const Prepared& prepared);

    // Every client of `list` with something past due, after one question naming how many
    // they are: each is sent its reminder with the default text, without a dialog. A client
    // without an address is passed over; a failed mail (told) ends the sending. The outcome
    // is told at the end.
    Outcome sendAll(const AgeingList& list);

    // The reminders' default text, and keeping another one (told when it cannot be kept).
    std::string defaultText();
    bool setDefaultText(const std::string& text);

  private:
    std::unique_ptr<SendMailModel> mail();

    Database& db_;
    Prompter& prompter_;
    const Clock& clock_;
    ReportPdf& pdf_;
    MailOf mailOf_;
};

}  // namespace quorint
