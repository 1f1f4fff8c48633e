#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace quorint::test {

// File permissions as a user meets them. Root passes over every permission, so a file or
// folder without write permission stops nothing that root runs; the work of these helpers then
// runs as the unprivileged user "nobody" instead. Run by any other user, they change no one.
class Unprivileged {
  public:
    // Runs `work` in a child process under the unprivileged identity and returns what it
    // returned. An exception that leaves `work` comes back as "exception: " + its text; a child
    // that cannot take the identity or does not end by itself throws std::runtime_error.
    static std::string run(const std::function<std::string()>& work);

    // In a child about to run a program: takes the unprivileged identity. False when it
    // cannot.
    static bool become();

    // Gives `root` and everything below it to the unprivileged identity, so that it owns what
    // a user owns.
    static void handOver(const std::filesystem::path& root);
};

}  // namespace quorint::test
