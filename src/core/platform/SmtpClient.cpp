/*
 * Checks the server and the message, reads any attachment whole into memory, builds the message
 * text with MimeMessage::build and hands it to one libcurl transfer, which pulls the text through
 * supply from an Upload cursor. Every check that fails returns a Result with ok false and an error
 * before any connection is made. A failed transfer gets its error text from describe, and
 * withoutTls tells a refused STARTTLS apart from other failures.
 */
#include "core/platform/SmtpClient.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>

#include "core/platform/CurlTransfer.h"
#include "core/platform/MimeMessage.h"

namespace quorint {

namespace {

// Deleter for the recipient list, so it is freed on every return path of send.
struct ListCleanup {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// Read cursor over the finished message text; at counts the bytes already given to libcurl.
struct Upload {
    std::string_view text;
    std::size_t at = 0;
};

// libcurl's read callback copies at most size*count bytes from the cursor and moves it on;
// returning 0 once at reaches the end finishes the upload. For a 10-byte text and a 4-byte buffer
// it returns 4, 4, 2, then 0.
std::size_t supply(char* buffer, std::size_t size, std::size_t count, void* source) {
    auto* upload = static_cast<Upload*>(source);
    const std::size_t bytes = std::min(size * count, upload->text.size() - upload->at);
    std::memcpy(buffer, upload->text.data() + upload->at, bytes);
    upload->at += bytes;
    return bytes;
}

// A host name or an address; anything else could change what the URL asks for.
bool safeHost(const std::string& host) {
    if (host.empty()) return false;
    // A bracketed host is an address literal such as "[::1]": only hex digits, colons and dots may
    // stand between the brackets.
    if (host.front() == '[' && host.back() == ']') {
        return std::all_of(host.begin() + 1, host.end() - 1, [](char c) {
            return std::isxdigit(static_cast<unsigned char>(c)) != 0 || c == ':' || c == '.';
        });
    }
    return std::all_of(host.begin(), host.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.' || c == '-';
    });
}

// 24 characters drawn from 36 symbols, with the generator seeded from two random_device draws
// joined into 64 bits; the text is the last argument of MimeMessage::build.
std::string uniqueText() {
    std::random_device device;
    std::mt19937_64 generator(static_cast<std::uint64_t>(device()) << 32 | device());
    static constexpr std::string_view kDigits = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string text;
    for (int i = 0; i < 24; ++i) text += kDigits[generator() % kDigits.size()];
    return text;
}

std::string describe(CURLcode code, const char* errorText) {
    switch (code) {
        case CURLE_PEER_FAILED_VERIFICATION:
            return std::string("the server's certificate could not be verified: ") + errorText;
        case CURLE_LOGIN_DENIED:
            return "the server refused the user name or the password";
        case CURLE_OPERATION_TIMEDOUT:
            return "the server did not answer in time";
        case CURLE_USE_SSL_FAILED:
            return "the server does not offer STARTTLS, so the password was not sent";
        default:
            // libcurl fills errorText through CURLOPT_ERRORBUFFER; when it left the buffer empty,
            // the generic text for the code is used instead.
            return errorText[0] != '\0' ? errorText : curl_easy_strerror(code);
    }
}

}  // namespace

// Default limits and no extra certificate file, so only the system's authorities are trusted.
SmtpClient::SmtpClient() : SmtpClient(Limits{}, {}) {}

SmtpClient::SmtpClient(Limits limits, std::filesystem::path trustedCertificates)
    : limits_(limits), trustedCertificates_(std::move(trustedCertificates)) {}

SmtpClient::Result SmtpClient::send(const Server& server, const MailMessage& message) const {
    Result result;
    if (!safeHost(server.host)) {
        result.error = "the server name is empty or not a host name";
        return result;
    }
    if (server.port < 1 || server.port > 65535) {
        result.error = "the port is not a number from 1 to 65535";
        return result;
    }
    // Reply-to is optional; the sender and the recipient are not.
    if (!MimeMessage::safeAddress(message.fromAddress) || !MimeMessage::safeAddress(message.to) ||
        (!message.replyTo.empty() && !MimeMessage::safeAddress(message.replyTo))) {
        result.error = "an address of the message is empty or not usable";
        return result;
    }
    std::string attachment;
    if (!message.attachmentPath.empty()) {
        std::ifstream file(message.attachmentPath, std::ios::binary);
        if (!file) {
            result.error = "the attachment cannot be read: " + message.attachmentPath;
            return result;
        }
        attachment.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        // Reading to the end of the file is expected, so only bad() counts as a read failure.
        if (file.bad()) {
            result.error = "the attachment cannot be read: " + message.attachmentPath;
            return result;
        }
    }
    const std::string text =
        MimeMessage::build(message, attachment, MimeMessage::currentDate(), uniqueText());

    const CurlTransfer::Handle curl = CurlTransfer::start();
    if (!curl) {
        result.error = "libcurl could not start a request";
        return result;
    }
    CURL* handle = curl.get();
    const std::string url = std::string(server.implicitTls ? "smtps://" : "smtp://") + server.host +
                            ":" + std::to_string(server.port);
    const std::string from = "<" + message.fromAddress + ">";
    const std::unique_ptr<curl_slist, ListCleanup> recipients(
        curl_slist_append(nullptr, ("<" + message.to + ">").c_str()));
    // libcurl keeps pointers to upload, errorText and the recipient list, so all three must
    // outlive the perform call below.
    Upload upload{text, 0};
    char errorText[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(handle, CURLOPT_VERBOSE, 0L);
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    // Restricts libcurl to smtp and smtps, whatever the URL asks for.
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    if (!server.implicitTls) {
        // CURLUSESSL_ALL makes STARTTLS mandatory when a password will be sent; CURLUSESSL_TRY
        // goes on without TLS when the server does not offer it.
        curl_easy_setopt(handle, CURLOPT_USE_SSL,
                         static_cast<long>(server.authenticate ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    }
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    const std::string trusted = trustedCertificates_.string();
    if (!trusted.empty()) curl_easy_setopt(handle, CURLOPT_CAINFO, trusted.c_str());
    if (server.authenticate) {
        curl_easy_setopt(handle, CURLOPT_USERNAME, server.user.c_str());
        curl_easy_setopt(handle, CURLOPT_PASSWORD, server.password.c_str());
    }
    curl_easy_setopt(handle, CURLOPT_MAIL_FROM, from.c_str());
    curl_easy_setopt(handle, CURLOPT_MAIL_RCPT, recipients.get());
    curl_easy_setopt(handle, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(handle, CURLOPT_READFUNCTION, supply);
    curl_easy_setopt(handle, CURLOPT_READDATA, &upload);
    curl_easy_setopt(handle, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(text.size()));
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(limits_.connectTimeout.count()));
    // The response timeout is clamped to at least one second, so a configured 0 becomes 1.
    curl_easy_setopt(
        handle, CURLOPT_SERVER_RESPONSE_TIMEOUT,
        static_cast<long>(std::max<std::chrono::seconds::rep>(1, limits_.responseTimeout.count())));
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(limits_.totalTimeout.count()));
    // Keeps libcurl from using signals for its timeouts.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);

    // whileWaiting_ is handed to the transfer so it can be called during the wait.
    const CURLcode code = CurlTransfer::perform(handle, whileWaiting_);
    if (code != CURLE_OK) {
        result.error = describe(code, errorText);
        result.withoutTls = code == CURLE_USE_SSL_FAILED;
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace quorint
