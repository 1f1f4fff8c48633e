#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Files.h"
#include "LocalSmtpServer.h"
#include "PdfText.h"
#include "Receivables.h"
#include "ScriptedPrompter.h"
#include "core/foundation/settings/ProgramSettings.h"
#include "core/mail/MailAccountModel.h"
#include "core/mail/SendMailModel.h"
#include "core/output/files/ReportPdf.h"
#include "core/platform/HttpClient.h"
#include "core/platform/LocalDate.h"
#include "core/reports/ageing/AgeingList.h"
#include "core/reports/ageing/PaymentReminders.h"
#include "core/reports/ageing/ReminderStore.h"

namespace quorint::test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The receivables of Receivables, mailed through a local server by the company's SMTP account.
class PaymentRemindersTest : public ::testing::Test {
  protected:
    explicit PaymentRemindersTest(LocalSmtpServer::Mode mode = LocalSmtpServer::Mode::Plain)
        : server(mode) {
        account.Alege(MailKind::Smtp);
        MailFields& fields = account.fields();
        fields.server = "127.0.0.1";
        fields.port = std::to_string(server.port());
        fields.email = "office@firma.ro";
        fields.authenticate = false;
    }

    std::unique_ptr<SendMailModel> mail() {
        return std::make_unique<SendMailModel>(account, prompter, PublicAddress("", HttpClient()),
                                               fixture.company.home(), "Firma Test SRL", "RO1",
                                               "www.quorint.ro");
    }

    std::optional<std::string> lastReminder(const std::string& client) {
        const auto days = ReminderStore(fixture.db()).lastDays();
        const auto day = days.find(ReminderStore::keyOf(client));
        if (day == days.end()) return std::nullopt;
        return day->second;
    }

    Receivables fixture;
    LocalSmtpServer server;
    ScriptedPrompter prompter;
    ProgramSettings settings{fixture.company.home() / "config.ini"};
    MailAccountModel account{
        fixture.db(), settings, prompter,
        SmtpClient({.connectTimeout = 2000ms, .responseTimeout = 1s, .totalTimeout = 10000ms}, {}),
        PublicAddress("", HttpClient())};
    ReportPdf pdf{prompter, fixture.clock,
                  DocumentPdf::Place{fixture.company.home(), "RO1", fixture.company.settingsFile(),
                                     "Quorint", true}};
    PaymentReminders reminders{fixture.db(), prompter, fixture.clock, pdf,
                               [this] { return mail(); }};
};

// Alfa owes A5 since 01.07.2026 and A2 since 01.10.2026: its statement from 1 January of the
// year of A5 to today goes to the nomenclator's address with the reminders' own text, and the
// day is kept.
TEST_F(PaymentRemindersTest, AClientsReminderCarriesItsStatementAndKeepsTheDay) {
    const auto prepared = reminders.prepare("alfa srl");
    ASSERT_TRUE(prepared.has_value());
    EXPECT_EQ(prepared->subject, "Memento de plata - Firma Test SRL");
    EXPECT_EQ(prepared->recipient, "contabil@alfa.ro");
    EXPECT_EQ(prepared->pdf.parent_path(), fixture.company.home() / "temp");
    const std::string text = PdfText::of(prepared->pdf);
    for (const char* shown :
         {"FISA CLIENT", "Client: Alfa SRL", "CUI: RO111", "Perioada: 01.01.2026 - 10.12.2026",
          "Facturi neachitate la 10.12.2026", "scadenta depasita cu 162 de zile",
          "Sold final la 10.12.2026"}) {
        EXPECT_NE(text.find(shown), std::string::npos) << shown;
    }
    EXPECT_TRUE(prompter.opened().empty());

    const std::unique_ptr<SendMailModel> opened = reminders.open(*prepared);
    EXPECT_EQ(opened->message, PaymentReminders::kDefaultText);
    EXPECT_FALSE(lastReminder("Alfa SRL").has_value());
    ASSERT_TRUE(opened->cmdSend_Click());

    const auto received = server.received(1);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].header("Subject"), "Memento de plata - Firma Test SRL");
    EXPECT_EQ(received[0].envelopeTo, std::vector<std::string>{"contabil@alfa.ro"});
    EXPECT_EQ(received[0].attachmentType, "application/pdf");
    EXPECT_EQ(received[0].attachmentBytes, Files::read(prepared->pdf));
    EXPECT_NE(received[0].html.find("au depasit termenul de plata"), std::string::npos);
    EXPECT_EQ(lastReminder("Alfa SRL"), "2026-12-10 00:00:00");
}

TEST_F(PaymentRemindersTest, AClientWithNothingPastDueGetsNoReminder) {
    EXPECT_FALSE(reminders.prepare("Gama SRL").has_value());
    EXPECT_EQ(prompter.messages(), std::vector<std::string>{PaymentReminders::kNothingOverdue});
    EXPECT_FALSE(reminders.prepare("Nimeni SRL").has_value());
}

// One question for all; Alfa is sent its reminder with the default text, Beta has no address
// and is named at the end; Gama owes nothing past due and is not asked about.
TEST_F(PaymentRemindersTest, EveryOverdueClientAfterOneQuestion) {
    ASSERT_TRUE(reminders.setDefaultText("Text memento comun"));
    AgeingList list(fixture.db());
    list.load(LocalDate::today(fixture.clock));
    prompter.answerYes();

    const PaymentReminders::Outcome outcome = reminders.sendAll(list);

    EXPECT_TRUE(outcome.asked);
    EXPECT_EQ(outcome.sent, 1u);
    EXPECT_EQ(outcome.withoutAddress, std::vector<std::string>{"BETA SRL"});
    EXPECT_FALSE(outcome.stoppedAt.has_value());
    ASSERT_EQ(prompter.shown().size(), 2u);
    EXPECT_TRUE(prompter.shown()[0].question);
    EXPECT_NE(prompter.shown()[0].text.find("celor 2 clienti"), std::string::npos);
    EXPECT_NE(prompter.shown()[0].text.find("Alfa SRL\r\nBETA SRL\r\n"), std::string::npos);
    EXPECT_EQ(prompter.shown()[1].text,
              "Memento de plata trimis la 1 client.\r\n"
              "Fara adresa de email (netrimis): BETA SRL.");
    const auto received = server.received(1);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_NE(received[0].html.find("Text memento comun"), std::string::npos);
    EXPECT_EQ(lastReminder("Alfa SRL"), "2026-12-10 00:00:00");
    EXPECT_FALSE(lastReminder("Beta SRL").has_value());
}

TEST_F(PaymentRemindersTest, NoSendsWhenTheQuestionIsAnsweredNo) {
    AgeingList list(fixture.db());
    list.load(LocalDate::today(fixture.clock));
    prompter.answerNo();
    const PaymentReminders::Outcome outcome = reminders.sendAll(list);
    EXPECT_TRUE(outcome.asked);
    EXPECT_EQ(outcome.sent, 0u);
    EXPECT_TRUE(server.received(0, 200ms).empty());
    EXPECT_FALSE(lastReminder("Alfa SRL").has_value());
}

class PaymentRemindersRefusedTest : public PaymentRemindersTest {
  protected:
    PaymentRemindersRefusedTest() : PaymentRemindersTest(LocalSmtpServer::Mode::ClosesAtOnce) {}
};

// A server that refuses the first mail would refuse the others: the sending stops there, told
// once, and no day is kept.
TEST_F(PaymentRemindersRefusedTest, AFailedMailEndsTheSending) {
    AgeingList list(fixture.db());
    list.load(LocalDate::today(fixture.clock));
    prompter.answerYes();
    const PaymentReminders::Outcome outcome = reminders.sendAll(list);
    EXPECT_EQ(outcome.sent, 0u);
    EXPECT_EQ(outcome.stoppedAt, "Alfa SRL");
    const std::vector<std::string> told = prompter.messages();
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0], MailAccountModel::kSendError);
    EXPECT_NE(told[1].find("Trimiterea s-a oprit la clientul Alfa SRL."), std::string::npos);
    EXPECT_FALSE(lastReminder("Alfa SRL").has_value());
}

}  // namespace
}  // namespace quorint::test
