#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quorint::test {

// A PostgreSQL server on loopback that asks every login for a password and refuses every one
// it gets (SQLSTATE 28P01), as a server whose password the user does not know. Keeps the
// passwords it was sent, in order.
class PasswordOnlyServer {
  public:
    PasswordOnlyServer();
    ~PasswordOnlyServer();
    PasswordOnlyServer(const PasswordOnlyServer&) = delete;
    PasswordOnlyServer& operator=(const PasswordOnlyServer&) = delete;

    int port() const { return port_; }
    std::vector<std::string> passwords() const;
    // Logins that ended without sending a password.
    int withoutPassword() const;

  private:
    void serve();
    void login(int client);

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<std::string> passwords_;
    int withoutPassword_ = 0;
    std::thread thread_;
};

}  // namespace quorint::test
