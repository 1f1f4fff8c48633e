#pragma once

#include <filesystem>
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

    Result run(const std::vector<std::string>& args) const;

  private:
    std::filesystem::path program_;
    std::filesystem::path shareFolder_;
    std::filesystem::path scratch_;
};

}  // namespace quorint::test
