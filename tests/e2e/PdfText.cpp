/*
 * Runs pdftotext with its output sent to stdout ("-") and reads the pipe in 4096-byte chunks until
 * fread returns 0.
 */
#include "PdfText.h"

#include <cstdio>
#include <memory>

namespace quorint::test {

std::string PdfText::of(const std::filesystem::path& file) {
    const std::string command = "pdftotext -enc UTF-8 -layout '" + file.string() + "' -";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string text;
    char buffer[4096];
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe.get())) {
        text.append(buffer, n);
    }
    return text;
}

}  // namespace quorint::test
