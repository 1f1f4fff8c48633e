/*
 * Parses a PostgreSQL connection URI strictly into its parts, and builds such a URI from parts
 * typed by the user. read checks the raw text for blanks and control bytes, strips the scheme,
 * then cuts the rest in turn: the query at the first ?, the path at the first /, the user at the
 * @, the port at the colon or after the IPv6 brackets; decoded unescapes each part before it is
 * checked and stored. compose checks the typed parts, escapes them with encoded into a URI and
 * hands that to read, so both ways end in the same checks and the same stored fields. Every
 * refusal is a std::invalid_argument carrying the message for the user.
 */
#include "core/foundation/registry/ServerAddress.h"

#include <array>
#include <charconv>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

namespace quorint {

namespace {

// Either spelling is accepted; compose always writes the first.
constexpr std::array<std::string_view, 2> kSchemes{"postgresql://", "postgres://"};
// All six modes read accepts, allow included, which the header's offered list leaves out.
constexpr std::array<std::string_view, 6> kSslModes{"disable", "allow",     "prefer",
                                                    "require", "verify-ca", "verify-full"};
// The parameters an office's URI may carry. Those naming the host, port, database or user
// again are left out: the URI's own parts are what the messages show.
constexpr std::array<std::string_view, 16> kParameters{"sslmode",
                                                       "sslrootcert",
                                                       "sslcert",
                                                       "sslkey",
                                                       "sslcrl",
                                                       "connect_timeout",
                                                       "application_name",
                                                       "target_session_attrs",
                                                       "keepalives",
                                                       "keepalives_idle",
                                                       "keepalives_interval",
                                                       "keepalives_count",
                                                       "gssencmode",
                                                       "channel_binding",
                                                       "passfile",
                                                       "options"};

constexpr const char* kPasswordInUri =
    "Adresa serverului contine o parola: ar fi pastrata in clar in fisierul de setari al "
    "firmei.\r\nScoateti parola din adresa; scrieti-o in fisierul de parole al PostgreSQL "
    "(~/.pgpass, cu drepturile 0600) sau introduceti-o la deschiderea firmei.";

[[noreturn]] void refuse(const std::string& why) { throw std::invalid_argument(why); }

template <std::size_t N>
bool among(const std::array<std::string_view, N>& values, std::string_view value) {
    for (std::string_view v : values) {
        if (v == value) return true;
    }
    return false;
}

bool controlIn(std::string_view text) {
    for (const char c : text) {
        // Bytes below space and DEL count as control; bytes from 0x80 up pass, so UTF-8 text is
        // kept.
        if (static_cast<unsigned char>(c) < ' ' || c == 0x7f) return true;
    }
    return false;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A part of the URI with its %XX escapes undone; `what` names the part in the message.
std::string decoded(std::string_view text, const char* what) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // An escape needs two more characters after the %: in "ab%4" the test fails, both digits
        // are -1 and the part is refused.
        const int high = i + 2 < text.size() ? hexDigit(text[i + 1]) : -1;
        const int low = i + 2 < text.size() ? hexDigit(text[i + 2]) : -1;
        if (high < 0 || low < 0) {
            refuse(std::string("Adresa serverului are un caracter codificat gresit (%) in ") +
                   what + ".");
        }
        // "%41" gives 4 * 16 + 1 = 65, an A; the loop then steps past the two digits.
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    // Tested before controlIn, which would also catch a nul, so that a decoded %00 gets its own
    // message.
    if (out.find('\0') != std::string::npos) {
        refuse(std::string("Adresa serverului are un caracter nul in ") + what + ".");
    }
    if (controlIn(out)) {
        refuse(std::string("Adresa serverului are un caracter de control in ") + what + ".");
    }
    return out;
}

// What libpq takes as the host: a name or IPv4 address, an IPv6 address, or the folder of the
// server's socket. Anything else would be read by libpq as another part of the URI or sent to a
// resolver as a name no server has.
void checkHost(const std::string& host) {
    // An empty host stands for the local socket and a leading / for a socket folder; neither is
    // checked further.
    if (host.empty() || host.starts_with('/')) return;
    // Any colon makes the host an IPv6 address, which takes only hex digits, colons and dots:
    // "fe80::1" passes, while "fe80::g1" is refused.
    const bool ipv6 = host.find(':') != std::string::npos;
    for (const char c : host) {
        const bool digit = c >= '0' && c <= '9';
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool taken = ipv6 ? hexDigit(c) >= 0 || c == ':' || c == '.'
                                : digit || letter || c == '-' || c == '.' || c == '_';
        if (!taken) {
            refuse("Numele serverului \"" + host +
                   "\" poate contine doar litere, cifre, - si . (sau o adresa IPv6, ori folderul "
                   "socket-ului, incepand cu /).");
        }
    }
}

void checkDatabase(const std::string& database) {
    if (database.empty()) {
        refuse("Adresa serverului nu numeste baza de date a firmei (.../nume_baza).");
    }
    // The path after the first / is all database name, so a / that reappears after decoding, as
    // from %2F, is refused.
    if (database.find('/') != std::string::npos) {
        refuse("Numele bazei de date nu poate contine /.");
    }
}

void checkSslMode(const std::string& mode) {
    if (!among(kSslModes, mode)) {
        refuse("sslmode=\"" + mode +
               "\" nu este o valoare a PostgreSQL; valorile sunt disable, allow, prefer, "
               "require, verify-ca si verify-full.");
    }
}

// A text written into the URI: every byte but the unreserved ones as %XX, so that none of
// @ : / ? & = # % [ ] or a space ends or splits the part it is in.
std::string encoded(std::string_view text) {
    // Each byte outside the unreserved set becomes % and two upper-case hex digits, high half
    // first: a space gives %20 and @ gives %40.
    constexpr const char* kHex = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
                                c == '~';
        if (unreserved) {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0f];
        }
    }
    return out;
}

// A text typed by the user for one part: control characters could not be told apart on screen
// and libpq would cut the text at a nul.
void checkTyped(const std::string& text, const char* what) {
    // Only bytes below space and DEL are refused; blanks pass here and are escaped later by
    // encoded.
    if (controlIn(text)) refuse(std::string(what) + " nu poate contine caractere de control.");
}

}  // namespace

int ServerAddress::readPort(std::string_view text) {
    int port = 0;
    // from_chars reads an optional minus and digits: "-1" is read and then refused as below 1,
    // "80x" stops before the x and fails the end test, "+80" fails to parse, and "99999" is
    // refused as above 65535.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || port < 1 ||
        port > 65535) {
        refuse("Portul serverului trebuie sa fie un numar intre 1 si 65535, nu \"" +
               std::string(text) + "\".");
    }
    return port;
}

ServerAddress ServerAddress::read(std::string_view uri) {
    // Unlike decoded, which lets a space through, the raw text refuses bytes up to and including
    // space, so a blank must be written %20.
    for (const char c : uri) {
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) {
            refuse("Adresa serverului nu poate contine spatii sau caractere de control.");
        }
    }
    std::string_view rest;
    for (std::string_view scheme : kSchemes) {
        if (uri.starts_with(scheme)) rest = uri.substr(scheme.size());
    }
    // rest keeps a null data pointer only when no scheme matched; a URI that is the bare scheme
    // gives an empty but non-null rest, refused later for naming no database.
    if (rest.data() == nullptr) {
        refuse(
            "Adresa serverului trebuie sa inceapa cu postgresql:// sau postgres://, de "
            "exemplu postgresql://utilizator@server:5432/firma.");
    }
    ServerAddress address;
    // The text is stored as given; the fields below hold the decoded parts.
    address.uri_ = std::string(uri);

    std::string_view query;
    if (const std::size_t mark = rest.find('?'); mark != std::string_view::npos) {
        query = rest.substr(mark + 1);
        rest = rest.substr(0, mark);
    }
    std::string_view authority = rest;
    std::string_view path;
    if (const std::size_t slash = rest.find('/'); slash != std::string_view::npos) {
        authority = rest.substr(0, slash);
        path = rest.substr(slash + 1);
    }
    if (const std::size_t at = authority.find('@'); at != std::string_view::npos) {
        // Whatever comes before the last @ may hold a password, wherever libpq would cut.
        if (authority.substr(0, authority.rfind('@')).find(':') != std::string_view::npos) {
            refuse(kPasswordInUri);
        }
        // libpq takes the user up to the first @; a second one would make the host of the rest.
        if (at != authority.rfind('@')) {
            refuse(
                "Adresa serverului are mai multe @: un @ din numele utilizatorului se scrie "
                "%40.");
        }
        const std::string_view userPart = authority.substr(0, at);
        address.user_ = decoded(userPart, "numele utilizatorului");
        authority = authority.substr(at + 1);
    }
    if (authority.find(',') != std::string_view::npos) {
        refuse("Adresa serverului numeste mai multe servere; dati unul singur.");
    }
    std::string_view host = authority;
    std::string_view port;
    // "[::1]:5433" gives host "::1" and port "5433"; the brackets are dropped before decoding.
    if (host.starts_with('[')) {
        const std::size_t close = host.find(']');
        if (close == std::string_view::npos) {
            refuse("Adresa IPv6 a serverului nu este inchisa cu ].");
        }
        const std::string_view after = host.substr(close + 1);
        if (!after.empty() && !after.starts_with(':')) {
            refuse("Dupa adresa IPv6 a serverului poate urma doar :port.");
        }
        // A bare "]:" leaves an empty but non-null port, which readPort refuses.
        if (!after.empty()) port = after.substr(1);
        host = host.substr(1, close - 1);
    } else if (const std::size_t colon = host.find(':'); colon != std::string_view::npos) {
        port = host.substr(colon + 1);
        host = host.substr(0, colon);
    }
    address.host_ = decoded(host, "numele serverului");
    checkHost(address.host_);
    // A null port means no separator was written, and the default 5432 stays.
    if (port.data() != nullptr) address.port_ = readPort(port);

    // No / at all leaves path null and empty, so checkDatabase refuses a URI naming no database.
    address.database_ = decoded(path, "numele bazei de date");
    checkDatabase(address.database_);

    std::set<std::string> seen;
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        // A trailing & ends the loop with nothing more to read, while "a=1&&b=2" yields an empty
        // pair that is refused for lacking =.
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        const std::size_t equals = pair.find('=');
        if (equals == std::string_view::npos) {
            refuse("Parametrul \"" + decoded(pair, "parametri") +
                   "\" al adresei serverului nu are valoare (nume=valoare).");
        }
        const std::string key = decoded(pair.substr(0, equals), "parametri");
        // password is refused before the allow-list check so that its message is the one about the
        // settings file.
        if (key == "password") refuse(kPasswordInUri);
        if (!among(kParameters, key)) {
            refuse("Parametrul \"" + key + "\" nu este primit in adresa serverului.");
        }
        std::string value = decoded(pair.substr(equals + 1), "parametri");
        // Duplicates are found after decoding, so "sslmode" and "ssl%6Dode" count as the same key.
        if (!seen.insert(key).second) {
            refuse("Parametrul \"" + key + "\" apare de doua ori in adresa serverului.");
        }
        if (key == "sslmode") {
            checkSslMode(value);
            address.sslMode_ = std::move(value);
        } else if (key == "sslrootcert") {
            address.sslRootCert_ = std::move(value);
        } else {
            // Other allowed parameters keep the order they appear in, which parts() hands back as
            // others.
            address.others_.emplace_back(key, std::move(value));
        }
    }
    return address;
}

ServerAddress ServerAddress::compose(const Parts& parts) {
    // Typed parts are checked first, so the message names the part the user typed rather than a
    // piece of the built URI.
    checkTyped(parts.host, "Numele serverului");
    checkHost(parts.host);
    // readPort is called only for its refusal, which turns an out-of-range number such as 0 into
    // the port message.
    if (parts.port < 1 || parts.port > 65535) readPort(std::to_string(parts.port));
    checkTyped(parts.user, "Numele utilizatorului");
    checkTyped(parts.database, "Numele bazei de date");
    checkDatabase(parts.database);
    if (!parts.sslMode.empty()) checkSslMode(parts.sslMode);
    checkTyped(parts.sslRootCert, "Certificatul radacina");

    std::string uri(kSchemes[0]);
    // An empty user writes no @ at all.
    if (!parts.user.empty()) uri += encoded(parts.user) + "@";
    // An IPv6 address goes between brackets as it is: its colons are what separates the port
    // everywhere else.
    uri += parts.host.find(':') != std::string::npos ? "[" + parts.host + "]" : encoded(parts.host);
    // The port is always written, 5432 included.
    uri += ":" + std::to_string(parts.port) + "/" + encoded(parts.database);
    std::vector<std::pair<std::string, std::string>> parameters;
    if (!parts.sslMode.empty()) parameters.emplace_back("sslmode", parts.sslMode);
    if (!parts.sslRootCert.empty()) parameters.emplace_back("sslrootcert", parts.sslRootCert);
    // Parameters go out as sslmode, sslrootcert, then the others in their order.
    parameters.insert(parameters.end(), parts.others.begin(), parts.others.end());
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        uri += (i == 0 ? "?" : "&") + encoded(parameters[i].first) + "=" +
               encoded(parameters[i].second);
    }
    // Reading the built text back applies read's checks to the others too: an unknown key,
    // password, or an sslmode given both in sslMode and in others is refused there.
    return read(uri);
}

ServerAddress::Parts ServerAddress::parts() const {
    return Parts{.host = host_,
                 .port = port_,
                 .database = database_,
                 .user = user_,
                 .sslMode = sslMode_,
                 .sslRootCert = sslRootCert_,
                 .others = others_};
}

std::string ServerAddress::shown() const {
    // For example, user "ana", host "db1", port 5432 and database "firma" show as
    // "ana@db1:5432/firma"; an empty host shows as localhost.
    std::string text = user_.empty() ? "" : user_ + "@";
    text += host_.empty()                          ? "localhost"
            : host_.find(':') != std::string::npos ? "[" + host_ + "]"
                                                   : host_;
    return text + ":" + std::to_string(port_) + "/" + database_;
}

}  // namespace quorint
