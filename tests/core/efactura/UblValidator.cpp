/*
 * Runs the reference validate.sh on a written invoice file. It does so only where the script, the
 * Saxon jar, xmllint and java are all found; otherwise check reports "no validator" and leaves
 * valid false.
 */
#include "UblValidator.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "TestPaths.h"

namespace quorint::test {

std::optional<std::filesystem::path> UblValidator::script() {
    const char* configured = std::getenv("QUORINT_EFACTURA_REFERENCE");
    const std::filesystem::path folder = configured != nullptr
                                             ? std::filesystem::path(configured)
                                             : TestPaths::source() / ".." / "shared" / "efactura";
    const std::filesystem::path validate = folder / "validate.sh";
    if (!std::filesystem::exists(validate)) return std::nullopt;
    if (!std::filesystem::exists("/usr/share/java/Saxon-HE.jar")) return std::nullopt;
    // command -v fails when either tool is missing, so a single missing tool skips validation.
    if (std::system("command -v xmllint >/dev/null 2>&1 && command -v java >/dev/null 2>&1") != 0) {
        return std::nullopt;
    }
    return validate;
}

UblValidator::Verdict UblValidator::check(const std::filesystem::path& file) {
    Verdict verdict;
    const auto validate = script();
    if (!validate) {
        verdict.report = "no validator";
        return verdict;
    }
    // The log and the SVRL output are written beside the file. The exit status alone decides
    // validity, and the log's whole text becomes the report.
    const std::filesystem::path log = file.string() + ".log";
    const std::filesystem::path svrl = file.string() + ".svrl";
    const std::string command = "sh '" + validate->string() + "' '" + file.string() + "' '" +
                                svrl.string() + "' >'" + log.string() + "' 2>&1";
    verdict.valid = std::system(command.c_str()) == 0;
    std::ifstream in(log);
    verdict.report.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return verdict;
}

}  // namespace quorint::test
