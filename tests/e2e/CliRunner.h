#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quorint::test {

// Runs the real quorint-cli as a script would, with a chosen share folder, and collects what
// it printed and its exit status.
class CliRunner {
  public:
    struct Result {
        int exitCode = -1;
        std::string out;
        std::string err;
    };

    CliRunner(std::filesystem::path program, std::filesystem::path shareFolder,
              std::filesystem::path scratch);

    // `input`, when given, is the program's standard input.
    Result run(const std::vector<std::string>& args,
               const std::optional<std::string>& input = std::nullopt) const;
    // As run(), under the identity Unprivileged gives, on which file permissions bind.
    Result runUnprivileged(const std::vector<std::string>& args) const;

  private:
    Result start(const std::vector<std::string>& args, const std::optional<std::string>& input,
                 bool unprivileged) const;

    std::filesystem::path program_;
    std::filesystem::path shareFolder_;
    std::filesystem::path scratch_;
};

}  // namespace quorint::test
