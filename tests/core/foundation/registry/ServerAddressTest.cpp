#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "core/foundation/registry/ServerAddress.h"

namespace quorint::test {
namespace {

// One accepted URI and what each accessor must return. shown is the display form
// user@host:port/database, with no scheme or query and with escapes undone.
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
    // uri() returns the text exactly as given, escapes included, while the other accessors return
    // the text unescaped.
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

// Any other exception type propagates and fails the test; returning normally reaches FAIL.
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

// The scheme must be lowercase, and sslmode values must be lowercase too. Parameter names are
// checked after their escapes are undone, as EscapedPasswordParameter shows. A second @ is
// refused, and the message points to %40. Escaped blanks and control characters count as much as
// literal ones.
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
        // libpq would take the user up to the first @ and the rest as the host.
        Bad{"TwoAts", "postgresql://a@b@h/d", "%40"},
        Bad{"PasswordBeforeASecondAt", "postgresql://a@b:secret@h/d", "in clar"},
        Bad{"HostWithBlankEscaped", "postgresql://u@db%20firma/d", "Numele serverului"},
        Bad{"ControlCharacterEscaped", "postgresql://u@h/d%0A", "control"},
        Bad{"SslModeTwice", "postgresql://u@h/d?sslmode=require&sslmode=disable", "de doua ori"},
        Bad{"EmptySslMode", "postgresql://u@h/d?sslmode=", "sslmode"},
        Bad{"ControlCharacter", "postgresql://u@h/d\n", "control"}),
    [](const ::testing::TestParamInfo<Bad>& shown) { return std::string(shown.param.name); });

// The parts the configuration window edits, written as a URI and read back: what goes in comes
// out, whatever characters the names hold.
struct Composed {
    const char* name;
    // The parts as the window edits them; uri is the exact text compose must write.
    ServerAddress::Parts parts;
    const char* uri;
};

class ComposedAddress : public ::testing::TestWithParam<Composed> {};

// Three checks: the exact text, parts() unchanged, and a fresh read of that text giving the same
// parts back.
TEST_P(ComposedAddress, IsWrittenEscapedAndReadBackTheSame) {
    const Composed& c = GetParam();
    const ServerAddress address = ServerAddress::compose(c.parts);
    EXPECT_EQ(address.uri(), c.uri);
    EXPECT_EQ(address.parts(), c.parts);
    EXPECT_EQ(ServerAddress::read(address.uri()).parts(), c.parts);
}

using Parts = ServerAddress::Parts;

// compose escapes every URI sign and every non-ASCII byte inside user, database, host and
// parameter values. A literal "%20" becomes %2520, so it is not read back as a blank. An IPv6 host
// gets brackets, an empty host writes nothing before the colon, and an absent user leaves out the
// @. sslmode comes first in the query, before the other parameters in their given order.
INSTANTIATE_TEST_SUITE_P(
    Written, ComposedAddress,
    ::testing::Values(
        Composed{"Plain",
                 Parts{.host = "db.firma.ro", .port = 5432, .database = "firme", .user = "ana"},
                 "postgresql://ana@db.firma.ro:5432/firme"},
        Composed{"VerifyFullWithItsRoot",
                 Parts{.host = "10.0.0.7",
                       .port = 6543,
                       .database = "firme",
                       .user = "ana",
                       .sslMode = "verify-full",
                       .sslRootCert = "/etc/ssl/firma root.crt"},
                 "postgresql://ana@10.0.0.7:6543/firme?sslmode=verify-full&sslrootcert=%2Fetc%"
                 "2Fssl%2Ffirma%20root.crt"},
        // Every character that means something in a URI stays inside its part.
        Composed{"NamesHoldingTheUrisSigns",
                 Parts{.host = "server",
                       .port = 1,
                       .database = "firma?a=b&c#d%20",
                       .user = "ana@birou:x/y"},
                 "postgresql://ana%40birou%3Ax%2Fy@server:1/firma%3Fa%3Db%26c%23d%2520"},
        Composed{"LettersOutsideAscii",
                 Parts{.host = "server", .port = 65535, .database = "fabrică", .user = "ştefan"},
                 "postgresql://%C5%9Ftefan@server:65535/fabric%C4%83"},
        Composed{
            "Ipv6",
            Parts{.host = "2001:db8::5", .port = 5433, .database = "firme", .sslMode = "require"},
            "postgresql://[2001:db8::5]:5433/firme?sslmode=require"},
        // The local socket, at the port the server listens on.
        Composed{"LocalSocket", Parts{.port = 5433, .database = "firme", .sslMode = "allow"},
                 "postgresql://:5433/firme?sslmode=allow"},
        Composed{"SocketFolderWithoutUser",
                 Parts{.host = "/var/run/postgresql", .port = 5432, .database = "firme"},
                 "postgresql://%2Fvar%2Frun%2Fpostgresql:5432/firme"},
        // Parameters the window does not show are kept, in their order.
        Composed{"OtherParametersKept",
                 Parts{.host = "h",
                       .port = 5432,
                       .database = "d",
                       .sslMode = "prefer",
                       .others = {{"connect_timeout", "5"}, {"application_name", "casa 2"}}},
                 "postgresql://h:5432/d?sslmode=prefer&connect_timeout=5&application_name=casa%"
                 "202"}),
    [](const ::testing::TestParamInfo<Composed>& shown) { return std::string(shown.param.name); });

// why is the field name the message must contain.
struct Refused {
    const char* name;
    Parts parts;
    // The field the message names.
    const char* why;
};

class RefusedParts : public ::testing::TestWithParam<Refused> {};

// compose must throw std::invalid_argument; if it succeeds, the written URI is printed with the
// failure.
TEST_P(RefusedParts, AreRefusedNamingTheField) {
    const Refused& c = GetParam();
    try {
        const ServerAddress address = ServerAddress::compose(c.parts);
        FAIL() << address.uri() << " was written";
    } catch (const std::invalid_argument& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find(c.why), std::string::npos) << message;
    }
}

// "h/x" is refused as a host, while the composed cases accept a host that starts with a slash as a
// socket folder. A host with a % zone is refused. The user holding a NUL gets an explicit length
// of 3, so the NUL is not cut off. password and host among the other parameters are refused, like
// in a read URI.
INSTANTIATE_TEST_SUITE_P(
    Typed, RefusedParts,
    ::testing::Values(
        Refused{"PortZero", Parts{.host = "h", .port = 0, .database = "d"}, "Portul"},
        Refused{"PortTooLarge", Parts{.host = "h", .port = 65536, .database = "d"}, "Portul"},
        Refused{"HostWithSlash", Parts{.host = "h/x", .port = 1, .database = "d"},
                "Numele serverului"},
        Refused{"HostWithAt", Parts{.host = "u@h", .port = 1, .database = "d"},
                "Numele serverului"},
        Refused{"HostWithBlank", Parts{.host = "db firma", .port = 1, .database = "d"},
                "Numele serverului"},
        Refused{"HostWithComma", Parts{.host = "h1,h2", .port = 1, .database = "d"},
                "Numele serverului"},
        Refused{"Ipv6WithZone", Parts{.host = "fe80::1%eth0", .port = 1, .database = "d"},
                "Numele serverului"},
        Refused{"NoDatabase", Parts{.host = "h", .port = 1}, "baza de date"},
        Refused{"DatabaseWithSlash", Parts{.host = "h", .port = 1, .database = "a/b"},
                "Numele bazei de date"},
        Refused{"DatabaseWithNewline", Parts{.host = "h", .port = 1, .database = "a\nb"},
                "Numele bazei de date"},
        Refused{"UserWithNul", Parts{.host = "h", .port = 1, .database = "d", .user = {"a\0b", 3}},
                "Numele utilizatorului"},
        Refused{"UnknownSslMode",
                Parts{.host = "h", .port = 1, .database = "d", .sslMode = "strict"}, "sslmode"},
        Refused{"RootWithTab",
                Parts{.host = "h",
                      .port = 1,
                      .database = "d",
                      .sslMode = "verify-ca",
                      .sslRootCert = "a\tb"},
                "Certificatul radacina"},
        Refused{"PasswordAmongTheOthers",
                Parts{.host = "h", .port = 1, .database = "d", .others = {{"password", "x"}}},
                "in clar"},
        Refused{"HostAgainAmongTheOthers",
                Parts{.host = "h", .port = 1, .database = "d", .others = {{"host", "x"}}}, "host"}),
    [](const ::testing::TestParamInfo<Refused>& shown) { return std::string(shown.param.name); });

// Only plain decimal digits from 1 to 65535 are accepted: no blanks, sign or hex prefix. The
// twenty-digit value must be refused rather than wrap into the range.
TEST(ServerPort, IsReadAsTypedOrRefused) {
    EXPECT_EQ(ServerAddress::readPort("5432"), 5432);
    EXPECT_EQ(ServerAddress::readPort("1"), 1);
    EXPECT_EQ(ServerAddress::readPort("65535"), 65535);
    for (const char* typed : {"", "0", "65536", " 5432", "5432 ", "+5432", "-1", "54x", "0x10",
                              "99999999999999999999"}) {
        EXPECT_THROW(ServerAddress::readPort(typed), std::invalid_argument) << typed;
    }
}

}  // namespace
}  // namespace quorint::test
