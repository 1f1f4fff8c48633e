#pragma once

#include <filesystem>

namespace quorint {

// Where the files shipped with the program live (the demonstration company, pictures).
class ShareFolder {
  public:
    // QUORINT_SHARE_DIR if set, else <dir of the running executable>/../share/quorint.
    static std::filesystem::path locate();
};

}  // namespace quorint
