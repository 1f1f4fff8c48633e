/*
 * Drives a Python SMTP script in a child process and talks to it through files in a temporary
 * folder. The constructor writes server.json with the mode and credentials, makes a certificate
 * with openssl for the TLS modes, starts the script and waits for it to write its port. After that
 * the script's files carry the results: a "logins" list and, for each message, numbered .eml,
 * .json, .parts.json and attachment files, which received() parses. The destructor ends the child.
 */
#include "LocalSmtpServer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "TestPaths.h"

extern char** environ;

namespace quorint::test {

namespace {

// A file that cannot be opened reads as empty, so an absent "logins" file gives no attempts.
std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Starts a program; with `quiet` its standard error goes nowhere.
pid_t start(const std::vector<std::string>& arguments, bool quiet = false) {
    std::vector<char*> argv;
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    // posix_spawn needs argv to end with a null pointer; the strings outlive the call.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only in the child is file descriptor 2 reopened on /dev/null.
    if (quiet) posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // posix_spawn does no PATH search, so argv[0] must be a full path, as /usr/bin in both
    // callers; the environment is passed on.
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) throw std::runtime_error("cannot start " + arguments[0]);
    return pid;
}

void run(const std::vector<std::string>& arguments) {
    const pid_t pid = start(arguments, true);
    int status = 0;
    waitpid(pid, &status, 0);
    // Death by a signal and a nonzero exit both count as failure.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error(arguments[0] + " failed");
    }
}

const char* modeName(LocalSmtpServer::Mode mode) {
    switch (mode) {
        case LocalSmtpServer::Mode::Plain:
            return "plain";
        case LocalSmtpServer::Mode::StartTls:
            return "starttls";
        case LocalSmtpServer::Mode::ImplicitTls:
            return "tls";
        case LocalSmtpServer::Mode::ClosesAtOnce:
            return "close";
        case LocalSmtpServer::Mode::NeverAnswers:
            return "silent";
    }
    // Reached only for a value outside the named enumerators.
    return "plain";
}

}  // namespace

std::string LocalSmtpServer::Received::header(const std::string& name) const {
    for (const auto& [key, value] : headers) {
        if (key == name) return value;
    }
    return {};
}

LocalSmtpServer::LocalSmtpServer(Mode mode, const std::string& user, const std::string& password,
                                 const std::string& mechanism)
    : tls_(mode == Mode::StartTls || mode == Mode::ImplicitTls) {
    nlohmann::json config{
        {"mode", modeName(mode)}, {"user", user}, {"password", password}, {"mechanism", mechanism}};
    if (tls_) {
        run({"/usr/bin/openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1",
             "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost",
             "-keyout", (dir_.path() / "key.pem").string(), "-out", certificate().string()});
        config["cert"] = certificate().string();
        config["key"] = (dir_.path() / "key.pem").string();
    }
    // The script reads its settings from this file, so it must be written before the start.
    std::ofstream(dir_.path() / "server.json") << config.dump();
    pid_ = start({"/usr/bin/python3", (TestPaths::support() / "smtp_test_server.py").string(),
                  dir_.path().string()});
    const auto portFile = dir_.path() / "port";
    // Up to 1000 waits of 10 ms, about ten seconds, for the script to write its port file.
    for (int i = 0; i < 1000 && !std::filesystem::exists(portFile); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!std::filesystem::exists(portFile))
        throw std::runtime_error("the SMTP server did not start");
    // stoi skips leading space and stops at the first non-digit, so a trailing newline does no
    // harm.
    port_ = std::stoi(readFile(portFile));
}

LocalSmtpServer::~LocalSmtpServer() {
    if (pid_ > 0) {
        // SIGTERM, then waitpid to reap the child.
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
}

std::filesystem::path LocalSmtpServer::certificate() const {
    // No certificate is made in the plain modes, so the path is empty.
    return tls_ ? dir_.path() / "cert.pem" : std::filesystem::path{};
}

std::vector<std::string> LocalSmtpServer::loginAttempts() const {
    std::vector<std::string> users;
    std::istringstream lines(readFile(dir_.path() / "logins"));
    // One user name per line, in the order they were written.
    for (std::string line; std::getline(lines, line);) users.push_back(line);
    return users;
}

std::vector<LocalSmtpServer::Received> LocalSmtpServer::received(
    std::size_t count, std::chrono::milliseconds wait) const {
    const auto until = std::chrono::steady_clock::now() + wait;
    // Waits for the file of message number `count`, which shows at least that many have arrived;
    // count 0 skips the wait, and a timeout still returns whatever exists.
    while (std::chrono::steady_clock::now() < until &&
           !std::filesystem::exists(dir_.path() / ("received-" + std::to_string(count) + ".eml"))) {
        if (count == 0) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::vector<Received> all;
    // Messages are read from number 1 upward and stop at the first missing .eml, so a message past
    // a gap is not read.
    for (int n = 1;; ++n) {
        const auto base = dir_.path() / ("received-" + std::to_string(n));
        if (!std::filesystem::exists(base.string() + ".eml")) break;
        Received one;
        one.raw = readFile(base.string() + ".eml");
        const auto envelope = nlohmann::json::parse(readFile(base.string() + ".json"));
        one.envelopeFrom = envelope["from"].get<std::string>();
        one.envelopeTo = envelope["to"].get<std::vector<std::string>>();
        one.tls = envelope["tls"].get<bool>();
        // A login, HTML part or attachment name that is null in the JSON leaves the field empty.
        if (envelope["login"].is_string()) one.login = envelope["login"].get<std::string>();
        const auto parts = nlohmann::json::parse(readFile(base.string() + ".parts.json"));
        // The headers come from a JSON object, which nlohmann's default type keeps in a sorted
        // map, so they are listed in name order rather than message order.
        for (const auto& [key, value] : parts["headers"].items()) {
            one.headers.emplace_back(key, value.get<std::string>());
        }
        if (parts["html"].is_string()) one.html = parts["html"].get<std::string>();
        // Every attachment is counted, but only the first one's name, type and bytes are kept.
        one.attachmentCount = static_cast<int>(parts["attachments"].size());
        if (!parts["attachments"].empty()) {
            const auto& first = parts["attachments"][0];
            if (first["filename"].is_string())
                one.attachmentName = first["filename"].get<std::string>();
            one.attachmentType = first["type"].get<std::string>();
            one.attachmentBytes = readFile(base.string() + ".attachment-1");
        }
        all.push_back(std::move(one));
    }
    return all;
}

}  // namespace quorint::test
