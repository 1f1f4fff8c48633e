/*
 * Drives the program end to end over one invoicing company whose books are laid down relative to
 * today, and checks the reports it derives from them. The reports are the sales journal as JSON,
 * tab table, CSV and PDF, the client statement and ageing list, and emailed payment reminders. The
 * fixture writes VAT rates straight into the database. It then sets up a receipt series, an SMTP
 * account on a local server, three invoices and one partial collection through the command line,
 * so every test reads the same books. Because all dates come from before(), each expected day
 * count holds whatever day the tests run.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Files.h"
#include "InvoicingDemo.h"
#include "LocalSmtpServer.h"
#include "PdfText.h"
#include "core/configuration/VatRateStore.h"

namespace quorint::test {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using namespace std::chrono;

// A day `days` before today, as the program stores it and as it shows it.
year_month_day before(int days) {
    // Today is taken as the local calendar date, not the UTC one, so before(0) is the local day
    // the tests compare with what the program prints as today.
    const auto now = system_clock::to_time_t(system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    const year_month_day today{year{local.tm_year + 1900},
                               month{static_cast<unsigned>(local.tm_mon + 1)},
                               day{static_cast<unsigned>(local.tm_mday)}};
    // Going through sys_days lets the subtraction cross month and year ends, which year_month_day
    // cannot do with days on its own.
    return year_month_day{sys_days{today} - std::chrono::days{days}};
}

// Gives YYYY-MM-DD, the stored form; ten characters plus the terminator fit the 16-byte buffer for
// any four-digit year.
std::string iso(year_month_day date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

// Cuts the ISO text by position, day at offset 8, month at 5 and year at 0, so YYYY-MM-DD becomes
// DD.MM.YYYY; this relies on iso() always giving exactly ten characters.
std::string shown(year_month_day date) {
    const std::string stored = iso(date);
    return stored.substr(8, 2) + "." + stored.substr(5, 2) + "." + stored.substr(0, 4);
}

// The demonstration company with rates of 21 % and 11 %, a receipt series, an SMTP account on a
// local server and, relative to today, three invoices due 15 days after issue:
//   100 days ago   Agroverde  RON   121.00, 21.00 collected 60 days ago, rest 100.00, 85 days
//                                                                       past due
//    40 days ago   Agroverde  RON   716.00 (500 + 105 at 21 %, 100 + 11 at 11 %), 25 days past due
//     5 days ago   Carpat     EUR    12.10 at 5.0873 lei              not due
class CliReportsTest : public InvoicingDemo {
  protected:
    // The books are laid down in a needed order. The rates come first, because invoice lines name
    // them by their labels. The receipt series comes before the collection, which then shows in
    // the statement as a receipt. The invoices come before the collection that pays one of them.
    // The server member is built before this body runs, so its port is known when the mail account
    // is set.
    CliReportsTest() {
        {
            // The database handle lives only in this block, so it is gone before the first
            // command-line run opens the same company.
            Database db = demo();
            VatRateStore(db).replaceAll(
                {{.DenumireCotaTVA = "Normala", .ValoareCotaTVA = 21, .CotaTVADefault = "x"},
                 {.DenumireCotaTVA = "Redusa", .ValoareCotaTVA = 11, .CotaTVADefault = "x"}});
        }
        // This series is why the collection later appears in the statement as receipt CH1.
        EXPECT_EQ(demoCli({"series", "add", "--type", "Chitanta", "--series", "CH", "--first", "1"})
                      .exitCode,
                  0);
        // Points the program at the local server on its chosen port with authentication off, so
        // reminders can be captured in the test.
        EXPECT_EQ(demoCli({"mail", "account", "set", "--kind", "SMTP", "ServerSMTP=127.0.0.1",
                           "Port=" + std::to_string(server.port()), "Email=office@dacoprint.ro",
                           "CheckAutentificare=0"})
                      .exitCode,
                  0);
        // The number returned here is kept because the collection below must name this invoice.
        const std::string old = invoice(before(100), "Agroverde Prod SRL", "RO14273906", "RON", "",
                                        R"({"ProdusDenumire": "Hartie", "ProdusUM": "buc",
                                            "ProdusCantitate": "1", "ProdusPretUnitar": "100",
                                            "ProdusCotaTVA": "21% - Normala"})");
        // Its two rates feed separate base and VAT columns in the journal, and its days past due
        // place it in the first ageing band.
        invoice(before(40), "Agroverde Prod SRL", "RO14273906", "RON", "",
                R"({"ProdusDenumire": "Afise", "ProdusUM": "buc", "ProdusCantitate": "4",
                    "ProdusPretUnitar": "125", "ProdusCotaTVA": "21% - Normala"},
                   {"ProdusDenumire": "Carti", "ProdusUM": "buc", "ProdusCantitate": "2",
                    "ProdusPretUnitar": "50", "ProdusCotaTVA": "11% - Redusa"})");
        // The only invoice with an exchange rate; issued 5 days ago with 15 days to pay, it is 10
        // days from due, so ageing shows it as not yet due and reminders skip its client.
        invoice(before(5), "Carpat Transport SA", "RO34612071", "EUR", "5.0873",
                R"({"ProdusDenumire": "Design", "ProdusUM": "ora", "ProdusCantitate": "1",
                    "ProdusPretUnitar": "10", "ProdusCotaTVA": "21% - Normala"})");
        // The collection JSON goes in on standard input with the - argument; dated 60 days ago, it
        // falls between the oldest and the second invoice in the statement.
        const auto paid =
            demoCli({"collection", "create", "-"},
                    R"({"ClientNume": "Agroverde Prod SRL", "DataIncasare": ")" + iso(before(60)) +
                        R"(", "invoices": [{"SerieDocument": "A", "NumarDocument": ")" + old +
                        R"(", "Suma": "21"}]})");
        EXPECT_EQ(paid.exitCode, 0) << paid.err;
    }

    // Builds the invoice JSON by plain concatenation, so client, code, currency and rate must hold
    // no quotes or backslashes. The client email domain follows from the name's prefix, and the
    // result of created() is returned as the invoice number.
    std::string invoice(year_month_day date, const std::string& client, const std::string& code,
                        const std::string& currency, const std::string& rate,
                        const std::string& lines) {
        std::string json = R"({"TipDocument": "Factura", "DataDocument": ")" + iso(date) +
                           R"(", "NrZileScadenta": "15", "ClientNume": ")" + client +
                           R"(", "ClientSediu": "Str. Fabricii nr. 12, Cluj-Napoca",
                           "ClientJudet": "Cluj", "ClientCodFiscal": ")" +
                           code + R"(", "ClientEmail": "contabil@)" +
                           (client.starts_with("Agro") ? "agroverde" : "carpat") +
                           R"(.ro", "Moneda": ")" + currency + "\"";
        // RON invoices pass an empty rate and so carry no CursValutar field at all, rather than an
        // empty one.
        if (!rate.empty()) json += R"(, "CursValutar": ")" + rate + "\"";
        return created(json + R"(, "lines": [)" + lines + "]}");
    }

    // Args are taken by value so the company option can be put in front without altering the
    // caller's vector, which the journal test copies again after passing it here.
    CliRunner::Result demoCli(std::vector<std::string> args,
                              const std::optional<std::string>& input = std::nullopt) const {
        args.insert(args.begin(), {"--company", "Demo"});
        return cli(args, input);
    }

    // Started in Plain mode; the constructor writes its port into the mail account.
    LocalSmtpServer server{LocalSmtpServer::Mode::Plain};
};

// The two invoices of the last 60 days: the euro one in lei at its rate, each figure rounded as
// the invoice prints it (10.00 x 5.0873 = 50.87, 2.10 x 5.0873 = 10.68, 12.10 x 5.0873 = 61.56).
TEST_F(CliReportsTest, TheSalesJournalInEveryForm) {
    // --from is given in the displayed DD.MM.YYYY form and --to in ISO form, so both must be
    // accepted; 60 days back leaves out the invoice of 100 days ago.
    const std::vector<std::string> period{"journal",         "sales", "--from",
                                          shown(before(60)), "--to",  iso(before(0))};
    std::vector<std::string> json = period;
    json.push_back("--json");
    const auto listed = demoCli(json);
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    const Json journal = Json::parse(listed.out);
    // The test expects rows in date order, so the older RON invoice is row 0 and the euro one row
    // 1.
    ASSERT_EQ(journal["rows"].size(), 2u);
    EXPECT_EQ(journal["rows"][0]["Client"], "Agroverde Prod SRL");
    EXPECT_EQ(journal["rows"][0]["Total (lei)"], "716.00");
    EXPECT_EQ(journal["rows"][0]["Baza 11%"], "100.00");
    EXPECT_EQ(journal["rows"][1]["Moneda"], "EUR");
    EXPECT_EQ(journal["rows"][1]["Total valuta"], "12.10");
    EXPECT_EQ(journal["rows"][1]["Total (lei)"], "61.56");
    EXPECT_EQ(journal["rows"][1]["Baza 21%"], "50.87");
    EXPECT_EQ(journal["rows"][1]["TVA 21%"], "10.68");
    // Totals are column sums of the two rows: 716.00 + 61.56 = 777.56 in lei, 500.00 + 50.87 =
    // 550.87 base at 21 %, 105.00 + 10.68 = 115.68 VAT at 21 %, and only the RON invoice adds 11 %
    // VAT.
    EXPECT_EQ(journal["total"]["Total (lei)"], "777.56");
    EXPECT_EQ(journal["total"]["Baza 21%"], "550.87");
    EXPECT_EQ(journal["total"]["TVA 21%"], "115.68");
    EXPECT_EQ(journal["total"]["TVA 11%"], "11.00");
    // The --from given in display form comes back in the JSON in ISO form.
    EXPECT_EQ(journal["from"], iso(before(60)));

    const auto table = demoCli(period);
    ASSERT_EQ(table.exitCode, 0) << table.err;
    // Without an output option the journal prints a tab-separated table with a header row and a
    // Total line.
    EXPECT_TRUE(table.out.starts_with("Nr.crt\tData\tDocument\t")) << table.out;
    EXPECT_NE(table.out.find("\tTotal:\t"), std::string::npos) << table.out;

    fs::create_directories(scratch);
    std::vector<std::string> csv = period;
    const fs::path csvFile = scratch / "jurnal.csv";
    csv.insert(csv.end(), {"--csv", csvFile.string()});
    const auto exported = demoCli(csv);
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    // A successful export prints only the path it wrote, followed by a newline.
    EXPECT_EQ(exported.out, csvFile.string() + "\n");
    const std::string text = Files::read(csvFile);
    // The CSV opens with the UTF-8 byte order mark before its header and must carry the grand
    // total in its body.
    EXPECT_TRUE(text.starts_with("\xEF\xBB\xBFNr.crt")) << text;
    EXPECT_NE(text.find("777.56"), std::string::npos) << text;

    std::vector<std::string> pdf = period;
    const fs::path pdfFile = scratch / "jurnal.pdf";
    pdf.insert(pdf.end(), {"--pdf", pdfFile.string()});
    const auto printed = demoCli(pdf);
    ASSERT_EQ(printed.exitCode, 0) << printed.err;
    const std::string pages = PdfText::of(pdfFile);
    EXPECT_NE(pages.find("JURNAL DE VANZARI"), std::string::npos);
    // The total is looked for on the grand-total line itself, from that label up to the next
    // newline; if no newline follows, npos minus the start still makes substr take the rest of the
    // text.
    const std::size_t grand = pages.find("Total general:");
    ASSERT_NE(grand, std::string::npos) << pages;
    EXPECT_NE(pages.substr(grand, pages.find('\n', grand) - grand).find("777.56"),
              std::string::npos);
}

TEST_F(CliReportsTest, TheStatementAndTheAgeingOfTheClients) {
    // The client is named by fiscal code in lower case with a space, and must still resolve to the
    // RON client.
    const auto statement = demoCli({"statement", "--client", "ro 14273906", "--json"});
    ASSERT_EQ(statement.exitCode, 0) << statement.err;
    const Json fisa = Json::parse(statement.out);
    EXPECT_EQ(fisa["client"], "Agroverde Prod SRL");
    // All of this client's invoices are in lei, so the statement has a single currency part.
    ASSERT_EQ(fisa["parts"].size(), 1u);
    const Json& lei = fisa["parts"][0];
    EXPECT_EQ(lei["SoldInitial"], "0.00");
    // Debit is 121.00 + 716.00 = 837.00 from the two invoices, credit 21.00 from the receipt, so
    // the final balance is 837.00 - 21.00 = 816.00.
    EXPECT_EQ(lei["Debit"], "837.00");
    EXPECT_EQ(lei["Credit"], "21.00");
    EXPECT_EQ(lei["SoldFinal"], "816.00");
    // Three rows in date order: the invoice of 100 days ago, the receipt of 60 days ago leaving
    // 121.00 - 21.00 = 100.00, then the invoice of 40 days ago.
    ASSERT_EQ(lei["rows"].size(), 3u);
    EXPECT_EQ(lei["rows"][1]["Document"], "Chitanta CH1");
    EXPECT_EQ(lei["rows"][1]["Sold"], "100.00");
    // Both invoices are still open; the older one, due 100 - 15 = 85 days ago, comes first with
    // its 100.00 remainder.
    ASSERT_EQ(fisa["openInvoices"].size(), 2u);
    EXPECT_EQ(fisa["openInvoices"][0]["ZileDepasire"], 85);
    EXPECT_EQ(fisa["openInvoices"][0]["RestDePlata"], "100.00");

    // A period: what came before it opens the balance.
    const auto recent = demoCli({"statement", "--client", "Agroverde Prod SRL", "--from",
                                 iso(before(50)), "--to", iso(before(0)), "--json"});
    ASSERT_EQ(recent.exitCode, 0) << recent.err;
    // From 50 days back, the older invoice and its receipt fall before the period, so they open it
    // at 121.00 - 21.00 = 100.00.
    EXPECT_EQ(Json::parse(recent.out)["parts"][0]["SoldInitial"], "100.00");

    const auto ageing = demoCli({"ageing", "--json"});
    ASSERT_EQ(ageing.exitCode, 0) << ageing.err;
    const Json owed = Json::parse(ageing.out);
    Json agroverde;
    Json carpat;
    // Rows are matched by client name rather than position, so the test does not rely on the
    // list's order.
    for (const Json& row : owed["rows"]) {
        if (row["Client"] == "Agroverde Prod SRL") agroverde = row;
        if (row["Client"] == "Carpat Transport SA") carpat = row;
    }
    EXPECT_EQ(agroverde["Total de incasat"], "816.00");
    // Bands count days past due: the 716.00 invoice at 25 days falls in 1-30, the 100.00 remainder
    // at 85 days in 61-90.
    EXPECT_EQ(agroverde["1-30 zile"], "716.00");
    EXPECT_EQ(agroverde["61-90 zile"], "100.00");
    EXPECT_EQ(carpat["Moneda"], "EUR");
    EXPECT_EQ(carpat["Nescadent"], "12.10");
    bool euroTotal = false;
    // A separate total row for euro must be among the totals.
    for (const Json& total : owed["totals"]) euroTotal |= total["Client"] == "Total EUR:";
    EXPECT_TRUE(euroTotal) << ageing.out;

    // A name matching no client is a refusal, exit 1, not a usage error, and the message quotes
    // the name.
    const auto unknown = demoCli({"statement", "--client", "Nimeni SRL"});
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_NE(unknown.err.find("nu exista clientul \"Nimeni SRL\""), std::string::npos);
}

// A reminder shows what would go without --yes, goes with it, and the ageing list shows its
// day; every overdue client after one question.
TEST_F(CliReportsTest, PaymentRemindersGoToTheClientsWithTheirStatement) {
    // Without --yes the reminder is only previewed on stdout, recipient line included, and the run
    // exits 1 asking for --yes.
    const auto shownOnly = demoCli({"reminder", "send", "--client", "Agroverde Prod SRL"});
    EXPECT_EQ(shownOnly.exitCode, 1);
    EXPECT_NE(shownOnly.out.find("Catre:\tcontabil@agroverde.ro\n"), std::string::npos)
        << shownOnly.out;
    EXPECT_NE(shownOnly.err.find("--yes"), std::string::npos);
    // Waiting 300 ms and getting no message shows the preview sent nothing.
    EXPECT_TRUE(server.received(0, milliseconds(300)).empty());

    // Here the client is named by fiscal code, the other accepted form.
    const auto sent = demoCli({"reminder", "send", "--client", "RO14273906", "--yes"});
    ASSERT_EQ(sent.exitCode, 0) << sent.err;
    const auto received = server.received(1);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_TRUE(received[0].header("Subject").starts_with("Memento de plata - "));
    EXPECT_EQ(received[0].envelopeTo, std::vector<std::string>{"contabil@agroverde.ro"});
    // The statement travels as a PDF attachment, recognised by the %PDF- signature at the start of
    // its bytes.
    EXPECT_EQ(received[0].attachmentType, "application/pdf");
    EXPECT_TRUE(received[0].attachmentBytes.starts_with("%PDF-"));

    // The send is recorded: the ageing list shows today, in display form, as the client's last
    // reminder.
    const Json owed = Json::parse(demoCli({"ageing", "--json"}).out);
    for (const Json& row : owed["rows"]) {
        if (row["Client"] == "Agroverde Prod SRL") {
            EXPECT_EQ(row["Ultimul memento"], shown(before(0)));
        }
    }

    // Carpat owes nothing past due: only Agroverde is asked about and sent to.
    const auto all = demoCli({"reminder", "send", "--all-overdue", "--yes"});
    // All-overdue mode writes its list of clients to stderr before sending; the euro client, not
    // yet due, is absent from it.
    ASSERT_EQ(all.exitCode, 0) << all.err;
    EXPECT_NE(all.err.find("clientului cu facturi scadente:\nAgroverde Prod SRL\n"),
              std::string::npos)
        << all.err;
    // The server's count is cumulative, so two means exactly one new message on top of the earlier
    // reminder.
    EXPECT_EQ(server.received(2).size(), 2u);
}

TEST_F(CliReportsTest, MisusedOptionsAreUsageErrors) {
    // Each entry breaks one option rule. They are: no period, half a period, an impossible day of
    // month, a period that ends before it starts, two output forms at once, an unknown journal
    // kind, a statement with no client, a client filter where ageing takes none, a reminder with
    // no target or with both, a recipient with all-overdue, and a repeated option.
    const std::vector<std::vector<std::string>> misuses{
        {"journal", "sales"},
        {"journal", "sales", "--from", "2026-11-01"},
        {"journal", "sales", "--from", "31.11.2026", "--to", "2026-12-01"},
        {"journal", "sales", "--from", "2026-12-01", "--to", "2026-11-01"},
        {"journal", "sales", "--from", "2026-11-01", "--to", "2026-11-30", "--json", "--pdf",
         "x.pdf"},
        {"journal", "purchases", "--from", "2026-11-01", "--to", "2026-11-30"},
        {"statement"},
        {"ageing", "--client", "X"},
        {"reminder", "send"},
        {"reminder", "send", "--client", "X", "--all-overdue"},
        {"reminder", "send", "--all-overdue", "--to", "a@b.ro"},
        {"statement", "--client", "X", "--client", "Y"},
    };
    for (const auto& misuse : misuses) {
        std::string command;
        for (const auto& word : misuse) command += word + " ";
        // The joined words name the failing entry in the test output.
        SCOPED_TRACE(command);
        const auto result = demoCli(misuse);
        // Usage errors exit 2, apart from refusals of data that exit 1, and stderr must carry the
        // program-name prefix.
        EXPECT_EQ(result.exitCode, 2) << result.err;
        EXPECT_NE(result.err.find("quorint-cli: "), std::string::npos);
    }
}

}  // namespace
}  // namespace quorint::test
