#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "core/foundation/registry/ServerAddress.h"

namespace quorint::test {
namespace {

struct Good {
    const char* uri;
    const char* host;
    int port;
    const char* database;
    const char* user;
    const char* sslMode;
    const char* shown;
};

class GoodAddress : public ::testing::TestWithParam<Good> {};

TEST_P(GoodAddress, ReadsItsParts) {
    const Good& c = GetParam();
    const ServerAddress address = ServerAddress::read(c.uri);
    EXPECT_EQ(address.uri(), c.uri);
    EXPECT_EQ(address.host(), c.host);
    EXPECT_EQ(address.port(), c.port);
    EXPECT_EQ(address.database(), c.database);
    EXPECT_EQ(address.user(), c.user);
    EXPECT_EQ(address.sslMode(), c.sslMode);
    EXPECT_EQ(address.shown(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Uris, GoodAddress,
    ::testing::Values(
        Good{"postgresql://quorint@db.firma.ro:5432/firme?sslmode=verify-full", "db.firma.ro", 5432,
             "firme", "quorint", "verify-full", "quorint@db.firma.ro:5432/firme"},
        Good{"postgres://ana@10.0.0.7:6543/contabilitate", "10.0.0.7", 6543, "contabilitate", "ana",
             "", "ana@10.0.0.7:6543/contabilitate"},
        // No port: libpq's own.
        Good{"postgresql://server/firme", "server", 5432, "firme", "", "", "server:5432/firme"},
        // The local socket.
        Good{"postgresql:///firme", "", 5432, "firme", "", "", "localhost:5432/firme"},
        Good{"postgresql://ion@[2001:db8::5]:5433/firme?sslmode=require&connect_timeout=5",
             "2001:db8::5", 5433, "firme", "ion", "require", "ion@[2001:db8::5]:5433/firme"},
        // Escapes are undone in what is shown; the URI stays as given for libpq.
        Good{"postgresql://ana%40birou@server/firma%20noua", "server", 5432, "firma noua",
             "ana@birou", "", "ana@birou@server:5432/firma noua"},
        Good{"postgresql://u@h:1/d?sslmode=disable", "h", 1, "d", "u", "disable", "u@h:1/d"},
        Good{"postgresql://u@h:65535/d?sslmode=prefer", "h", 65535, "d", "u", "prefer",
             "u@h:65535/d"}));

struct Bad {
    const char* name;
    const char* uri;
    // A piece of the message naming why.
    const char* why;
};

class BadAddress : public ::testing::TestWithParam<Bad> {};

TEST_P(BadAddress, IsRefusedSayingWhy) {
    const Bad& c = GetParam();
    try {
        ServerAddress::read(c.uri);
        FAIL() << c.uri << " was taken";
    } catch (const std::invalid_argument& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find(c.why), std::string::npos) << message;
        // A password in the text is never repeated by the message.
        EXPECT_EQ(message.find("secret"), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Uris, BadAddress,
    ::testing::Values(
        Bad{"OtherScheme", "mysql://u@h/d", "postgresql://"},
        Bad{"NoScheme", "u@h/d", "postgresql://"},
        Bad{"SchemeInCapitals", "POSTGRESQL://u@h/d", "postgresql://"},
        Bad{"KeyValueText", "host=h dbname=d", "spatii"},
        Bad{"PasswordInUserPart", "postgresql://u:secret@h/d", "in clar"},
        Bad{"EmptyPasswordInUserPart", "postgresql://u:@h/d", "in clar"},
        Bad{"PasswordParameter", "postgresql://u@h/d?sslmode=require&password=secret", "in clar"},
        Bad{"EscapedPasswordParameter", "postgresql://u@h/d?pass%77ord=secret", "in clar"},
        Bad{"UnknownSslMode", "postgresql://u@h/d?sslmode=strict", "sslmode"},
        Bad{"SslModeInCapitals", "postgresql://u@h/d?sslmode=REQUIRE", "sslmode"},
        Bad{"PortZero", "postgresql://u@h:0/d", "1 si 65535"},
        Bad{"PortTooLarge", "postgresql://u@h:65536/d", "1 si 65535"},
        Bad{"PortNotANumber", "postgresql://u@h:54a/d", "1 si 65535"},
        Bad{"PortSigned", "postgresql://u@h:+5432/d", "1 si 65535"},
        Bad{"PortEmpty", "postgresql://u@h:/d", "1 si 65535"},
        Bad{"NoDatabase", "postgresql://u@h:5432", "baza de date"},
        Bad{"EmptyDatabase", "postgresql://u@h/", "baza de date"},
        Bad{"SeveralHosts", "postgresql://u@h1,h2/d", "mai multe servere"},
        Bad{"OpenIpv6", "postgresql://u@[::1/d", "]"},
        Bad{"BrokenEscape", "postgresql://u@h/d%4", "codificat"},
        Bad{"NulEscape", "postgresql://u@h/d%00", "nul"},
        Bad{"ParameterWithoutValue", "postgresql://u@h/d?sslmode", "nume=valoare"},
        Bad{"UnknownParameter", "postgresql://u@h/d?hostaddr=1.2.3.4", "hostaddr"},
        Bad{"HostAgainAsParameter", "postgresql://u@h/d?host=other", "host"},
        Bad{"Blank", "postgresql://u@h/d b", "spatii"},
        Bad{"ControlCharacter", "postgresql://u@h/d\n", "control"}),
    [](const ::testing::TestParamInfo<Bad>& shown) { return std::string(shown.param.name); });

}  // namespace
}  // namespace quorint::test
