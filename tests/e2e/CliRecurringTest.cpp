#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "InvoicingDemo.h"
#include "LocalSmtpServer.h"
#include "Rows.h"
#include "TestPaths.h"
#include "core/platform/LocalDate.h"
#include "core/platform/SystemClock.h"

namespace quorint::test {
namespace {

using Json = nlohmann::json;
using std::chrono::year_month_day;

// The demonstration company with invoice A 1 for a client with an address, mailing through a
// local server.
class CliRecurringTest : public InvoicingDemo {
  protected:
    CliRecurringTest() {
        EXPECT_EQ(created(R"({"TipDocument": "Factura", "ClientNume": "Agro Nord SRL",
            "ClientJudet": "Cluj", "ClientEmail": "contabil@agronord.ro", "NrZileScadenta": "10",
            "lines": [{"ProdusDenumire": "Mentenanta", "ProdusUM": "luna",
                       "ProdusCantitate": "1", "ProdusPretUnitar": "250",
                       "ProdusCotaTVA": "21% - Normala", "ProdusPretUnitarIncExcTVA": "nu"}]})"),
                  "1");
        EXPECT_EQ(cli({"--company", "Demo", "mail", "account", "set", "--kind", "SMTP",
                       "ServerSMTP=127.0.0.1", "Port=" + std::to_string(server.port()),
                       "Email=office@dacoprint.ro", "CheckAutentificare=0"})
                      .exitCode,
                  0);
    }

    CliRunner::Result recurring(std::vector<std::string> args) const {
        args.insert(args.begin(), {"--company", "Demo", "recurring"});
        return cli(args);
    }

    // The first day of the month `back` months before this one.
    static year_month_day firstOfMonth(int back) {
        const year_month_day today = LocalDate::today(SystemClock());
        const auto month =
            std::chrono::year_month(today.year(), today.month()) - std::chrono::months(back);
        return year_month_day(month.year(), month.month(), std::chrono::day(1));
    }

    // The lines of a run's output, each type, series, number, template, date and mailed.
    static std::vector<std::string> linesOf(const std::string& out) {
        std::vector<std::string> lines;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    LocalSmtpServer server{LocalSmtpServer::Mode::Plain};
};

TEST_F(CliRecurringTest, MissedMonthsAreIssuedOnceAndMailed) {
    const std::string start = LocalDate::iso(firstOfMonth(2));
    const auto added = recurring(
        {"add", "--series", "A", "--number", "1", "--day", "1", "--start", start, "--mail"});
    ASSERT_EQ(added.exitCode, 0) << added.err;
    EXPECT_EQ(added.out, "1\n");

    const auto listed = recurring({"list", "--json"});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    const Json list = Json::parse(listed.out);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]["ClientNume"], "Agro Nord SRL");
    EXPECT_EQ(list[0]["DataInceput"], start);
    EXPECT_EQ(list[0]["Urmatoarea"], start);
    EXPECT_EQ(list[0]["TrimiteEmail"], true);
    EXPECT_EQ(list[0]["lines"][0]["ProdusPretUnitar"], "250");

    // Without --yes the question lists the three months and nothing is issued.
    const auto asked = recurring({"run"});
    EXPECT_EQ(asked.exitCode, 1);
    EXPECT_NE(asked.err.find("Sunt de emis 3 facturi recurente:"), std::string::npos) << asked.err;
    EXPECT_EQ(asked.out, "");

    const auto issued = recurring({"run", "--yes"});
    ASSERT_EQ(issued.exitCode, 0) << issued.err;
    std::vector<std::string> expected;
    for (int back = 2; back >= 0; --back) {
        expected.push_back("Factura\tA\t" + std::to_string(4 - back) + "\t1\t" +
                           LocalDate::iso(firstOfMonth(back)) + "\tda");
    }
    EXPECT_EQ(linesOf(issued.out), expected);
    const auto mails = server.received(3);
    ASSERT_EQ(mails.size(), 3u);
    EXPECT_EQ(mails[0].header("Subject"), "Factura A2");
    EXPECT_EQ(mails[0].envelopeTo, std::vector<std::string>{"contabil@agronord.ro"});
    EXPECT_EQ(mails[0].attachmentType, "application/pdf");

    // Started again, nothing is due.
    const auto again = recurring({"run", "--yes"});
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_EQ(again.out, "");
    EXPECT_EQ(again.err, "quorint-cli: nu este de emis nicio factura recurenta\n");
    Database db = demo();
    EXPECT_EQ(Rows::select(db,
                           "SELECT group_concat(NumarDocument || ':' || ProdusTotalGENERAL) "
                           "FROM tblDocumente"),
              (std::vector<Rows::Row>{{"1:302.50,2:302.50,3:302.50,4:302.50"}}));
}

TEST_F(CliRecurringTest, TwoProgramsStartedAtOnceIssueEachMonthOnce) {
    ASSERT_EQ(recurring({"add", "--series", "A", "--number", "1", "--day", "1", "--start",
                         LocalDate::iso(firstOfMonth(5))})
                  .exitCode,
              0);
    // Each program writes its output into a scratch folder of its own.
    const std::filesystem::path otherScratch = scratch / "other";
    std::filesystem::create_directories(otherScratch);
    const CliRunner other{TestPaths::bin() / "quorint-cli", share, otherScratch};
    CliRunner::Result first;
    CliRunner::Result second;
    std::thread one([&] { first = recurring({"run", "--yes"}); });
    std::thread two([&] {
        second =
            other.run({"--home", home.string(), "--company", "Demo", "recurring", "run", "--yes"});
    });
    one.join();
    two.join();
    EXPECT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(second.exitCode, 0) << second.err;
    // Six months, each printed by the program that issued it.
    EXPECT_EQ(linesOf(first.out).size() + linesOf(second.out).size(), 6u) << first.out << "--\n"
                                                                          << second.out;
    Database db = demo();
    EXPECT_EQ(Rows::select(db,
                           "SELECT count(*), count(DISTINCT DataScadenta) FROM "
                           "qxFacturaRecurentaEmisa"),
              (std::vector<Rows::Row>{{"6", "6"}}));
    EXPECT_EQ(Rows::select(db, "SELECT count(DISTINCT NumarDocument), count(*) FROM tblDocumente"),
              (std::vector<Rows::Row>{{"7", "7"}}));
}

TEST_F(CliRecurringTest, RemovingAsksAndWrongUseIsAUsageError) {
    ASSERT_EQ(recurring({"add", "--series", "A", "--number", "1", "--day", "15", "--every", "3"})
                  .exitCode,
              0);
    const auto refused = recurring({"add", "--series", "A", "--number", "9", "--day", "1"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("Nu exista documentul Factura A 9 !"), std::string::npos)
        << refused.err;

    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    for (const Case& c : {
             Case{{"add", "--series", "A", "--number", "1"}, "recurring add cere --day"},
             Case{{"add", "--series", "A", "--number", "1", "--day", "1", "--start", "1.2.2025"},
                  "--start este o data AAAA-LL-ZZ, nu \"1.2.2025\""},
             Case{{"remove", "--id", "1"}, "recurring remove cere --yes"},
             Case{{"remove", "--id", "x", "--yes"},
                  "--id este numarul afisat primul de recurring list"},
             Case{{"run", "--json"}, "recurring run nu primeste --json"},
             Case{{"stop"}, "recurring este urmat de list, add, modify, remove sau run"},
             Case{{"modify", "--id", "1", "--series", "A"}, "--series si --number se dau impreuna"},
             Case{{"modify", "--id", "1", "--mail", "--no-mail"},
                  "--mail si --no-mail se dau cate unul"},
         }) {
        const auto result = recurring(c.args);
        EXPECT_EQ(result.exitCode, 2) << c.says << ": " << result.err;
        EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
    }
    EXPECT_EQ(cli({"recurring", "list"}).exitCode, 2);
    EXPECT_EQ(cli({"--company", "Demo", "clients", "list", "--every", "2"}).exitCode, 2);

    const auto listed = recurring({"list"});
    ASSERT_EQ(listed.exitCode, 0);
    EXPECT_TRUE(listed.out.starts_with("1\t1\tAgro Nord SRL\tA\tRON\t15\t3\t")) << listed.out;
    // What modify is not given stays: the interval, the series, the start.
    const auto modified = recurring({"modify", "--id", "1", "--day", "20", "--end", "2027-12-31"});
    ASSERT_EQ(modified.exitCode, 0) << modified.err;
    EXPECT_TRUE(recurring({"list"}).out.starts_with("1\t1\tAgro Nord SRL\tA\tRON\t20\t3\t"));
    const auto noDay = recurring({"modify", "--id", "1", "--day", "32"});
    EXPECT_EQ(noDay.exitCode, 1);
    EXPECT_NE(noDay.err.find("Ziua lunii este un numar de la 1 la 31 !"), std::string::npos)
        << noDay.err;
    EXPECT_EQ(recurring({"modify", "--id", "7", "--day", "3"}).exitCode, 1);
    EXPECT_EQ(recurring({"remove", "--id", "7", "--yes"}).exitCode, 1);
    const auto removed = recurring({"remove", "--id", "1", "--yes"});
    EXPECT_EQ(removed.exitCode, 0) << removed.err;
    EXPECT_EQ(recurring({"list"}).out, "");
}

}  // namespace
}  // namespace quorint::test
