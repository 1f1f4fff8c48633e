#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace quorint::test {

// The national e-Factura rules run offline on a written file: the reference folder's
// validate.sh (UBL 2.1 schemas, then the EN16931 and CIUS-RO rules through Saxon). The folder
// lies beside the repository, in ../shared/efactura, or where QUORINT_EFACTURA_REFERENCE says.
class UblValidator {
  public:
    // The script; empty when the folder or the tools it runs are missing.
    static std::optional<std::filesystem::path> script();

    struct Verdict {
        bool valid = false;
        // What the script printed: the rule ids that fired and the counts.
        std::string report;
    };
    static Verdict check(const std::filesystem::path& file);
};

}  // namespace quorint::test
