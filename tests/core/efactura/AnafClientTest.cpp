/*
 * Exercises AnafClient, which validates a fiscal code, posts it with a day to the VAT register
 * endpoint, and turns the JSON answer into an AnafCompany or a Failed, NotFound or InvalidCode
 * status with a Romanian message. LocalHttpServer serves the register's answers locally, and
 * AnafRegister builds their bodies. The fixture's client() pairs an HttpClient having a total
 * timeout with a RequestPacer whose clock and sleep are now_ and pauses_, so pacing is checked
 * without waiting. The later tests drive AnafLookupModel, which wraps the client for the user
 * interface and reports through a ScriptedPrompter.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "AnafRegister.h"
#include "FixedClock.h"
#include "LocalHttpServer.h"
#include "ScriptedPrompter.h"
#include "core/efactura/AnafClient.h"
#include "core/efactura/AnafLookupModel.h"

namespace quorint::test {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;
using Json = nlohmann::json;

class AnafClientTest : public ::testing::Test {
  protected:
    std::string url() const { return server_.baseUrl() + "api/PlatitorTvaRest/v9/tva"; }

    // Builds a new client on each call. Its pacer keeps requests one second apart and reads the
    // time from now_. Instead of sleeping, it records each pause and moves now_ forward by it, so
    // a test steps time itself and then inspects the pauses.
    AnafClient client(milliseconds timeout = milliseconds(5000)) {
        HttpClient::Limits limits;
        limits.totalTimeout = timeout;
        return AnafClient(url(), HttpClient(limits),
                          RequestPacer(
                              milliseconds(1000), [this] { return now_; },
                              [this](system_clock::duration pause) {
                                  pauses_.push_back(pause);
                                  now_ += pause;
                              }));
    }

    // Replaces what the server sends for the register path. The delay and status let a case make
    // the answer slow or make it an HTTP error.
    void answer(std::string body, std::string type = "application/json",
                milliseconds delay = milliseconds(0), int status = 200) {
        server_.answer(AnafRegister::kPath, {.status = status,
                                             .body = std::move(body),
                                             .contentType = std::move(type),
                                             .delay = delay});
    }

    LocalHttpServer server_;
    system_clock::time_point now_{};
    std::vector<system_clock::duration> pauses_;
    // The day each lookup asks about; the request body must carry it as an ISO date.
    const year_month_day day_{2026y / December / 13};
};

TEST_F(AnafClientTest, AsksForTheCodeOnTheDayAndReadsTheCompany) {
    answer(AnafRegister::found({34559148, "DEVGEEKS S.R.L.", true, false, false}));
    // The code is given with the RO prefix and a blank. The request body checked below carries it
    // as a bare number.
    const AnafClient::Lookup lookup = client().lookup("RO 34559148", day_);
    ASSERT_EQ(lookup.status, AnafClient::Status::Found) << lookup.message;
    const AnafCompany& company = *lookup.company;
    EXPECT_EQ(company.cui, "34559148");
    // fiscalCode() puts RO before the number because the register marks this company a VAT payer.
    // The next test shows that a non-payer gets the bare number.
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

    // Exactly one request was made: a JSON array with a single object holding the code as a number
    // and the asked day.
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
    // The RO prefix follows only the payer flag: payers keep it whether they apply VAT on
    // collection or are inactive.
    const Case cases[] = {
        {true, true, false, "RO16826034"},
        {false, false, false, "16826034"},
        {true, false, true, "RO16826034"},
    };
    for (const Case& c : cases) {
        answer(AnafRegister::found(
            {16826034, "HIDRO PRAHOVA SA", c.payer, c.onCollection, c.inactive}));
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
    // Only a well-formed answer listing the code under notFound gives NotFound. These give Failed:
    // an HTML page (even after leading blanks), a cod other than 200, an entry holding only the
    // code, truncated JSON and an empty body. Every case yields no company and a non-empty
    // message.
    const Case cases[] = {
        {R"({"cod":200,"message":"SUCCESS","found":[],"notFound":[12345674]})", "application/json",
         AnafClient::Status::NotFound},
        {"<html><body><h1>Mentenanta sistem</h1></body></html>", "text/html",
         AnafClient::Status::Failed},
        {"  <HTML><HEAD><TITLE>Request Rejected</TITLE></HEAD></HTML>", "text/html",
         AnafClient::Status::Failed},
        {R"({"cod":400,"message":"Bad request"})", "application/json", AnafClient::Status::Failed},
        {R"({"cod":200,"found":[{"date_generale":{"cui":12345674}}]})", "application/json",
         AnafClient::Status::Failed},
        {R"({"cod":200,"found":[)", "application/json", AnafClient::Status::Failed},
        {"", "application/json", AnafClient::Status::Failed},
    };
    for (const Case& c : cases) {
        answer(c.body, c.type);
        const AnafClient::Lookup lookup = client().lookup("12345674", day_);
        EXPECT_EQ(lookup.status, c.status) << c.body;
        EXPECT_FALSE(lookup.company.has_value()) << c.body;
        EXPECT_FALSE(lookup.message.empty()) << c.body;
    }
}

// The answer is checked against the code asked for. A found company with another code gives Failed
// instead of being taken.
TEST_F(AnafClientTest, AnAnswerAboutAnotherCompanyIsRefused) {
    answer(AnafRegister::found({16826034, "HIDRO PRAHOVA SA", true, false, false}));
    EXPECT_EQ(client().lookup("34559148", day_).status, AnafClient::Status::Failed);
}

TEST_F(AnafClientTest, FailuresAreToldInRomanian) {
    struct Case {
        const char* name;
        LocalHttpServer::Answer answer;
        const char* message;
    };
    // A default register answer, used where the body only needs to be valid.
    const std::string found = AnafRegister::found({});
    const Case cases[] = {
        {"hangs",
         {.status = 200, .body = found, .contentType = "application/json", .delay = 1500ms},
         "Serviciul ANAF nu a raspuns in timp util. Incercati mai tarziu."},
        {"server error",
         {.status = 500, .body = "Internal Server Error", .contentType = "text/plain"},
         "Serviciul ANAF a raspuns cu eroarea HTTP 500. Incercati mai tarziu."},
        {"busy",
         {.status = 503, .body = "<html>Service Unavailable</html>", .contentType = "text/html"},
         "Serviciul ANAF a raspuns cu eroarea HTTP 503. Incercati mai tarziu."},
        {"no such page",
         {.status = 404, .body = "<html>Not Found</html>", .contentType = "text/html"},
         "Serviciul ANAF a raspuns cu eroarea HTTP 404. Incercati mai tarziu."},
        {"cut",
         {.status = 200, .body = found, .contentType = "application/json", .cutAfter = 40},
         "Raspunsul serviciului ANAF nu poate fi citit."},
    };
    // Each case uses a 300 ms timeout. The 1500 ms delay exceeds it. The HTTP errors put their
    // status in the message whatever the body holds. A body cut after 40 bytes cannot be parsed.
    for (const Case& c : cases) {
        server_.answer(AnafRegister::kPath, c.answer);
        const AnafClient::Lookup lookup = client(milliseconds(300)).lookup("34559148", day_);
        EXPECT_EQ(lookup.status, AnafClient::Status::Failed) << c.name;
        EXPECT_EQ(lookup.message, c.message) << c.name;
    }
    // Nobody listening where the service should be.
    AnafClient nowhere("http://127.0.0.1:1/api/PlatitorTvaRest/v9/tva", HttpClient(),
                       RequestPacer(milliseconds(0)));
    // Port 1 on the loopback interface has no server here, so the connection itself fails. That
    // failure is told apart from a timeout or an HTTP error by its own message.
    const AnafClient::Lookup lookup = nowhere.lookup("34559148", day_);
    EXPECT_EQ(lookup.status, AnafClient::Status::Failed);
    EXPECT_EQ(lookup.message,
              "Serviciul ANAF nu a putut fi contactat. Verificati conexiunea la internet.");
}

TEST_F(AnafClientTest, ANotFoundAnswerIsNotFoundWhateverItsStatus) {
    struct Case {
        int status;
        int cod;
    };
    // The register's own cod and the HTTP status may both say 404. The notFound list still
    // decides, so each case gives NotFound with the same message.
    for (const Case c : {Case{200, 200}, Case{404, 404}, Case{404, 200}}) {
        answer(AnafRegister::notFound(34559148, c.cod), "application/json", milliseconds(0),
               c.status);
        const AnafClient::Lookup lookup = client().lookup("34559148", day_);
        EXPECT_EQ(lookup.status, AnafClient::Status::NotFound) << c.status << " " << c.cod;
        EXPECT_EQ(lookup.message, "Codul fiscal nu a fost gasit in registrul ANAF.")
            << c.status << " " << c.cod;
    }
}

TEST_F(AnafClientTest, TheAddressKeepsBlockStaircaseFloorAndFlat) {
    struct Case {
        std::string adresa;
        std::string details;
        std::string address;
    };
    // The street and locality come from the register's structured fields and are the same in every
    // case. Only the block, staircase, floor and flat are taken from adresa and inserted between
    // them.
    const std::string street = "Ale. Adrian Cârstea nr. 3";
    const std::string locality = "Sector 3 Mun. Bucureşti";
    const Case cases[] = {
        {"MUNICIPIUL BUCUREŞTI, SECTOR 3, ALE ADRIAN CÂRSTEA, NR.3, BL.33B, SC.2, ET.4, AP.17", "",
         street + ", BL.33B, SC.2, ET.4, AP.17, " + locality},
        // What the details already name is not repeated, however it is spelled.
        {"MUNICIPIUL BUCUREŞTI, SECTOR 3, ALE ADRIAN CÂRSTEA, NR.3, BL.33B, SC.2, ET.4, AP.17",
         "Bl. 33B, SC.2", street + ", Bl. 33B, SC.2, ET.4, AP.17, " + locality},
        {"JUD. CLUJ, MUN. CLUJ-NAPOCA, STR. FABRICII, NR.12, BLOC A2, SCARA B, ETAJ 3, "
         "APARTAMENT 12",
         "", street + ", BLOC A2, SCARA B, ETAJ 3, APARTAMENT 12, " + locality},
        {"MUNICIPIUL BUCUREŞTI, SECTOR 3, ALE ADRIAN CÂRSTEA, NR.3", "BL.33B, SC.2",
         street + ", BL.33B, SC.2, " + locality},
        // Words that only begin like a unit are not one.
        {"JUD. ARGES, MUN. PITESTI, STR. SCOLII, NR.1, ETAJUL DE SUS, APARTAMENTUL", "",
         street + ", " + locality},
    };
    for (const Case& c : cases) {
        answer(AnafRegister::found({.adresa = c.adresa, .details = c.details}));
        const AnafClient::Lookup lookup = client().lookup("34559148", day_);
        ASSERT_EQ(lookup.status, AnafClient::Status::Found) << lookup.message;
        EXPECT_EQ(lookup.company->address, c.address) << c.adresa;
    }
}

TEST_F(AnafClientTest, TextsOfAHostileAnswerHoldNoControlCharacters) {
    // An escape sequence, line breaks and a tab that would make a line of their own, a NUL, a
    // right-to-left override, a C1 line break and DEL.
    const std::string inserted =
        std::string("\x1b[2J\r\nCodFiscal\tRO1") + '\0' + "\u202E\u2066\u0085\x7f";
    // The inserted text lands after the first character of every text field, as the two exact
    // expectations below show.
    answer(AnafRegister::hostile({}, inserted));
    const AnafClient::Lookup lookup = client().lookup("34559148", day_);
    ASSERT_EQ(lookup.status, AnafClient::Status::Found) << lookup.message;
    const AnafCompany& company = *lookup.company;
    // The escape character, the NUL and the marks are dropped. Carriage return, line feed and tab
    // each become one space, so the visible letters survive in place.
    EXPECT_EQ(company.name, "D[2J  CodFiscal RO1EVGEEKS S.R.L.");
    EXPECT_EQ(company.telephone, "0[2J  CodFiscal RO1213184570");
    const std::string texts[] = {company.name,          company.address,   company.county,
                                 company.tradeRegister, company.telephone, company.postalCode,
                                 company.struckOff};
    for (const std::string& text : texts) {
        EXPECT_NE(text.find("CodFiscal RO1"), std::string::npos) << text;
        // The two bidi controls and the C1 next-line character are multi-byte in UTF-8, so the
        // byte check below cannot catch them.
        for (const std::string_view mark : {"\u202E", "\u2066", "\u0085"}) {
            EXPECT_EQ(text.find(mark), std::string::npos) << text;
        }
        for (const char c : text) {
            EXPECT_FALSE((c >= 0 && c < 0x20) || c == 0x7f) << text;
        }
    }
}

TEST_F(AnafClientTest, RefusesCodesThatAreNotFiscalCodesWithoutAsking) {
    // These have shapes a code cannot have: empty, the bare prefix, a single digit, eleven digits,
    // a letter inside, or a hyphen.
    for (const char* code : {"", "RO", "1", "12345678901", "RO12A45", "12-345"}) {
        EXPECT_EQ(client().lookup(code, day_).status, AnafClient::Status::InvalidCode) << code;
    }
    // One digit off, or two swapped: the check digit no longer fits.
    for (const char* code : {"12345678", "RO16826035", "18626034", "34559184"}) {
        const AnafClient::Lookup lookup = client().lookup(code, day_);
        EXPECT_EQ(lookup.status, AnafClient::Status::InvalidCode) << code;
        EXPECT_NE(lookup.message.find("cifra de control"), std::string::npos) << lookup.message;
    }
    // No invalid code reached the server: validation happens before any request is built.
    EXPECT_TRUE(server_.requests().empty());
}

// checkDigitHolds takes digits only. These cases span lengths from two to ten digits, and each
// compares the last digit with the one computed from the rest.
TEST_F(AnafClientTest, ChecksTheCheckDigitOfCodesOfEveryLength) {
    struct Case {
        const char* digits;
        bool holds;
    };
    // The short codes: 1 weighs 2, 20 % 11 = 9; 10 weighs 3, 30 % 11 = 8. A remainder of 10
    // reads as 0: 10000 leaves its 1 under weight 1.
    const Case cases[] = {
        {"19", true},          {"18", false},      {"108", true},      {"16826034", true},
        {"34559148", true},    {"31845218", true}, {"14273906", true}, {"12345674", true},
        {"12345678", false},   {"100000", true},   {"100001", false},  {"1000000004", true},
        {"1000000000", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AnafClient::checkDigitHolds(c.digits), c.holds) << c.digits;
    }
}

// Cauta refuses before any request when no URL is configured or the code is only blanks. It
// returns nothing and shows exactly one message naming the reason.
TEST_F(AnafClientTest, TheButtonSaysWhenThereIsNothingToAsk) {
    const FixedClock clock(2026, 12, 13, 10, 0, 0);
    struct Case {
        std::string url;
        const char* code;
        const char* message;
    };
    const Case cases[] = {
        {"", "34559148", "nu este configurata"},
        {url(), "  ", "Completati codul fiscal"},
    };
    for (const Case& c : cases) {
        ScriptedPrompter prompter;
        AnafClient anaf(c.url, HttpClient(), RequestPacer(milliseconds(0)));
        EXPECT_FALSE(AnafLookupModel(anaf, prompter, clock).Cauta(c.code).has_value());
        ASSERT_EQ(prompter.messages().size(), 1u) << c.message;
        EXPECT_NE(prompter.messages().front().find(c.message), std::string::npos)
            << prompter.messages().front();
    }
    EXPECT_TRUE(server_.requests().empty());
}

// One client serves all three lookups, so its pacer remembers the last request. The first lookup
// goes at once. The second comes 300 ms later and waits the remaining 700 ms. The third comes 2000
// ms after that and waits nothing, so exactly one pause is recorded.
TEST_F(AnafClientTest, LeavesASecondBetweenRequests) {
    answer(AnafRegister::found({34559148, "DEVGEEKS S.R.L.", true, false, false}));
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

// Cauta shows nothing for an ordinary active payer. VAT on collection gives information and
// inactivity a warning, each prefixed by the company name and a line break. "Not found" is
// information and an error page is a warning, and in both of those cases no company is returned.
TEST_F(AnafClientTest, TheButtonTellsWhatStandsOutOrWhyNothingCame) {
    struct Case {
        std::string body;
        bool found;
        // The message shown, empty for none.
        std::string message;
        MessageIcon icon;
    };
    const Case cases[] = {
        {AnafRegister::found({34559148, "DEVGEEKS S.R.L.", true, false, false}), true, "",
         MessageIcon::Information},
        {AnafRegister::found({34559148, "DEVGEEKS S.R.L.", true, true, false}), true,
         "DEVGEEKS S.R.L.:\nFirma aplica TVA la incasare.", MessageIcon::Information},
        {AnafRegister::found({34559148, "DEVGEEKS S.R.L.", false, false, true}), true,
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
    // The day asked for comes from the model's FixedClock, not from day_. The RO prefix typed with
    // the code is stripped before the code is sent.
    EXPECT_EQ(Json::parse(server_.bodies().back()),
              Json::parse(R"([{"cui": 34559148, "data": "2026-12-13"}])"));
}

}  // namespace
}  // namespace quorint::test
