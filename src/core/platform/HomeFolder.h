#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace quorint {

// The program folder of a desktop installation: companies, pictures, temporary folders and
// the program-wide settings live below it. Chosen by --home, else QUORINT_HOME, else
// $XDG_DATA_HOME/quorint (~/.local/share/quorint).
class HomeFolder {
  public:
    explicit HomeFolder(std::filesystem::path root);
    // Applies the order above; `fromArgument` is the value of --home when given.
    static HomeFolder resolve(const std::optional<std::string>& fromArgument);

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path db() const { return root_ / "db"; }
    std::filesystem::path img() const { return root_ / "img"; }
    std::filesystem::path tmpp() const { return root_ / "tmpp"; }
    std::filesystem::path configIni() const { return root_ / "config.ini"; }
    std::filesystem::path companyDatabase(const std::string& cui) const;
    std::filesystem::path companySettings(const std::string& cui) const;

  private:
    std::filesystem::path root_;
};

}  // namespace quorint
