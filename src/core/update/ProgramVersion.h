#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace quorint {

// A version major.minor.revision, compared part by part as numbers: 6.1.0 is newer than 6.0.37.
class ProgramVersion {
  public:
    constexpr ProgramVersion(int major, int minor, int revision) : parts_{major, minor, revision} {}

    // The running program's version.
    static ProgramVersion running();
    // "6.0.38": three whole numbers of at most six digits each, separated by "."; blanks around
    // the text are ignored. nullopt for anything else.
    static std::optional<ProgramVersion> parse(std::string_view text);

    std::string text() const;

    friend constexpr auto operator<=>(const ProgramVersion&, const ProgramVersion&) = default;

  private:
    std::array<int, 3> parts_;
};

}  // namespace quorint
