#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "FixedClock.h"
#include "LocalHttpServer.h"
#include "ScriptedPrompter.h"
#include "core/efactura/AnafClient.h"
#include "core/efactura/AnafLookupModel.h"

namespace quorint::test {
namespace {

using namespace std::chrono;
using Json = nlohmann::json;

// One record of the register in the shape the service documents.
Json record(long long cui, const std::string& name, bool payer, bool onCollection, bool inactive) {
    return {
        {"date_generale",
         {{"cui", cui},
          {"data", "2026-12-13"},
          {"denumire", name},
          {"adresa", "MUNICIPIUL BUCUREŞTI, SECTOR 3, ALE ADRIAN CÂRSTEA, NR.3"},
          {"nrRegCom", "J2015006292405"},
          {"telefon", "0213184570"},
          {"codPostal", "030167"},
          {"statusRO_e_Factura", true}}},
        {"inregistrare_scop_Tva", {{"scpTVA", payer}, {"perioade_TVA", Json::array()}}},
        {"inregistrare_RTVAI", {{"dataInceputTvaInc", ""}, {"statusTvaIncasare", onCollection}}},
        {"stare_inactiv",
         {{"dataInactivare", inactive ? "2025-02-01" : ""},
          {"dataRadiere", ""},
          {"statusInactivi", inactive}}},
        {"adresa_sediu_social",
         {{"sdenumire_Strada", "Ale. Adrian Cârstea"},
          {"snumar_Strada", "3"},
          {"sdenumire_Localitate", "Sector 3 Mun. Bucureşti"},
          {"sdenumire_Judet", "MUNICIPIUL BUCUREŞTI"},
          {"sdetalii_Adresa", "BL.33B, SC.2"},
          {"scod_JudetAuto", "B"}}},
    };
}

std::string answerFound(const Json& company) {
    return Json{
        {"cod", 200}, {"message", "SUCCESS"}, {"found", {company}}, {"notFound", Json::array()}}
        .dump();
}

class AnafClientTest : public ::testing::Test {
  protected:
    std::string url() const { return server_.baseUrl() + "api/PlatitorTvaRest/v9/tva"; }

    AnafClient client(milliseconds timeout = milliseconds(5000)) {
        HttpClient::Limits limits;
        limits.totalTimeout = timeout;
        return AnafClient(url(), HttpClient(limits),
                          RequestPacer(
                              milliseconds(1000), [this] { return now_; },
                              [this](steady_clock::duration pause) {
                                  pauses_.push_back(pause);
                                  now_ += pause;
                              }));
    }

    void answer(std::string body, std::string type = "application/json",
                milliseconds delay = milliseconds(0)) {
        server_.answer("/api/PlatitorTvaRest/v9/tva", {.status = 200,
                                                       .body = std::move(body),
                                                       .contentType = std::move(type),
                                                       .delay = delay});
    }

    LocalHttpServer server_;
    steady_clock::time_point now_{};
    std::vector<steady_clock::duration> pauses_;
    const year_month_day day_{2026y / December / 13};
};

TEST_F(AnafClientTest, AsksForTheCodeOnTheDayAndReadsTheCompany) {
    answer(answerFound(record(34559148, "DEVGEEKS S.R.L.", true, false, false)));
    const AnafClient::Lookup lookup = client().lookup("RO 34559148", day_);
    ASSERT_EQ(lookup.status, AnafClient::Status::Found) << lookup.message;
    const AnafCompany& company = *lookup.company;
    EXPECT_EQ(company.cui, "34559148");
    EXPECT_EQ(company.fiscalCode(), "RO34559148");
    EXPECT_EQ(company.name, "DEVGEEKS S.R.L.");
    EXPECT_EQ(company.address, "Ale. Adrian Cârstea nr. 3, BL.33B, SC.2, Sector 3 Mun. Bucureşti");
    EXPECT_EQ(company.county, "MUNICIPIUL BUCUREŞTI");
    EXPECT_EQ(company.tradeRegister, "J2015006292405");
    EXPECT_EQ(company.telephone, "0213184570");
    EXPECT_TRUE(company.vatPayer);
    EXPECT_FALSE(company.vatOnCollection);
    EXPECT_FALSE(company.inactive);
    EXPECT_TRUE(company.eInvoicing);

    ASSERT_EQ(server_.bodies().size(), 1u);
    EXPECT_EQ(Json::parse(server_.bodies().front()),
              Json::parse(R"([{"cui": 34559148, "data": "2026-12-13"}])"));
}

TEST_F(AnafClientTest, ReadsTheStatesTheRegisterKeeps) {
    struct Case {
        bool payer;
        bool onCollection;
        bool inactive;
        const char* fiscalCode;
    };
    const Case cases[] = {
        {true, true, false, "RO16826034"},
        {false, false, false, "16826034"},
        {true, false, true, "RO16826034"},
    };
    for (const Case& c : cases) {
        answer(
            answerFound(record(16826034, "HIDRO PRAHOVA SA", c.payer, c.onCollection, c.inactive)));
        const AnafClient::Lookup lookup = client().lookup("16826034", day_);
        ASSERT_EQ(lookup.status, AnafClient::Status::Found) << lookup.message;
        EXPECT_EQ(lookup.company->vatPayer, c.payer);
        EXPECT_EQ(lookup.company->vatOnCollection, c.onCollection);
        EXPECT_EQ(lookup.company->inactive, c.inactive);
        EXPECT_EQ(lookup.company->fiscalCode(), c.fiscalCode);
    }
}

TEST_F(AnafClientTest, TellsNotFoundFromFailures) {
    struct Case {
        const char* body;
        const char* type;
        AnafClient::Status status;
    };
    const Case cases[] = {
        {R"({"cod":200,"message":"SUCCESS","found":[],"notFound":[12345678]})", "application/json",
         AnafClient::Status::NotFound},
        {"<html><body><h1>Mentenanta sistem</h1></body></html>", "text/html",
         AnafClient::Status::Failed},
        {"  <HTML><HEAD><TITLE>Request Rejected</TITLE></HEAD></HTML>", "text/html",
         AnafClient::Status::Failed},
        {R"({"cod":400,"message":"Bad request"})", "application/json", AnafClient::Status::Failed},
        {R"({"cod":200,"found":[{"date_generale":{"cui":12345678}}]})", "application/json",
         AnafClient::Status::Failed},
        {R"({"cod":200,"found":[)", "application/json", AnafClient::Status::Failed},
        {"", "application/json", AnafClient::Status::Failed},
    };
    for (const Case& c : cases) {
        answer(c.body, c.type);
        const AnafClient::Lookup lookup = client().lookup("12345678", day_);
        EXPECT_EQ(lookup.status, c.status) << c.body;
        EXPECT_FALSE(lookup.company.has_value()) << c.body;
        EXPECT_FALSE(lookup.message.empty()) << c.body;
    }
}

TEST_F(AnafClientTest, AnAnswerAboutAnotherCompanyIsRefused) {
    answer(answerFound(record(16826034, "HIDRO PRAHOVA SA", true, false, false)));
    EXPECT_EQ(client().lookup("34559148", day_).status, AnafClient::Status::Failed);
}

TEST_F(AnafClientTest, AServiceThatHangsTimesOut) {
    answer(answerFound(record(34559148, "DEVGEEKS S.R.L.", true, false, false)), "application/json",
           milliseconds(1500));
    const AnafClient::Lookup lookup = client(milliseconds(200)).lookup("34559148", day_);
    EXPECT_EQ(lookup.status, AnafClient::Status::Failed);
    EXPECT_NE(lookup.message.find("nu a putut fi contactat"), std::string::npos) << lookup.message;
}

TEST_F(AnafClientTest, RefusesCodesThatAreNotFiscalCodesWithoutAsking) {
    for (const char* code : {"", "RO", "1", "12345678901", "RO12A45", "12-345"}) {
        EXPECT_EQ(client().lookup(code, day_).status, AnafClient::Status::InvalidCode) << code;
    }
    EXPECT_TRUE(server_.requests().empty());
}

TEST_F(AnafClientTest, LeavesASecondBetweenRequests) {
    answer(answerFound(record(34559148, "DEVGEEKS S.R.L.", true, false, false)));
    AnafClient anaf = client();
    anaf.lookup("34559148", day_);
    now_ += milliseconds(300);
    anaf.lookup("34559148", day_);
    now_ += milliseconds(2000);
    anaf.lookup("34559148", day_);
    ASSERT_EQ(pauses_.size(), 1u);
    EXPECT_EQ(pauses_.front(), milliseconds(700));
    EXPECT_EQ(server_.requests().size(), 3u);
}

TEST_F(AnafClientTest, TheButtonTellsWhatStandsOutOrWhyNothingCame) {
    struct Case {
        std::string body;
        bool found;
        // The message shown, empty for none.
        std::string message;
        MessageIcon icon;
    };
    const Case cases[] = {
        {answerFound(record(34559148, "DEVGEEKS S.R.L.", true, false, false)), true, "",
         MessageIcon::Information},
        {answerFound(record(34559148, "DEVGEEKS S.R.L.", true, true, false)), true,
         "DEVGEEKS S.R.L.:\nFirma aplica TVA la incasare.", MessageIcon::Information},
        {answerFound(record(34559148, "DEVGEEKS S.R.L.", false, false, true)), true,
         "DEVGEEKS S.R.L.:\nFirma este declarata inactiva fiscal.", MessageIcon::Warning},
        {R"({"cod":200,"found":[],"notFound":[34559148]})", false,
         "Codul fiscal nu a fost gasit in registrul ANAF.", MessageIcon::Information},
        {"<html>Mentenanta sistem</html>", false,
         "Serviciul ANAF nu este disponibil acum (a raspuns cu o pagina de eroare). Incercati mai "
         "tarziu.",
         MessageIcon::Warning},
    };
    const FixedClock clock(2026, 12, 13, 10, 0, 0);
    for (const Case& c : cases) {
        answer(c.body);
        ScriptedPrompter prompter;
        AnafClient anaf = client();
        const auto company = AnafLookupModel(anaf, prompter, clock).Cauta("RO34559148");
        EXPECT_EQ(company.has_value(), c.found) << c.body;
        if (c.message.empty()) {
            EXPECT_TRUE(prompter.shown().empty()) << c.body;
            continue;
        }
        ASSERT_EQ(prompter.shown().size(), 1u) << c.body;
        EXPECT_EQ(prompter.shown().front().text, c.message);
        EXPECT_EQ(prompter.shown().front().icon, c.icon) << c.body;
        EXPECT_EQ(prompter.shown().front().title, "ANAF");
    }
    EXPECT_EQ(Json::parse(server_.bodies().back()),
              Json::parse(R"([{"cui": 34559148, "data": "2026-12-13"}])"));
}

}  // namespace
}  // namespace quorint::test
