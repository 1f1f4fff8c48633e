#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quorint {

// An archive the e-Factura online system hands out: the invoice with the authority's signature,
// or the file of the errors that refused it. Read in memory (libzip); nothing is unpacked to
// disk.
class SpvArchive {
  public:
    struct Entry {
        std::string name;
        std::string content;
    };

    // Every file of the archive; empty when the bytes are no ZIP archive (or one that holds
    // more than a downloaded answer may).
    static std::optional<std::vector<Entry>> read(const std::string& bytes);
    // The authority's messages in the error file of a refused invoice (the errorMessage of each
    // Error element), in order.
    static std::vector<std::string> errors(const std::string& bytes);
};

}  // namespace quorint
