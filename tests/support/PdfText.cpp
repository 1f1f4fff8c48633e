/*
 * Gets text out of PDF files for tests by running pdftotext and reading its standard output. of()
 * and raw() return the whole text in layout order and in content order. words() asks for the XHTML
 * bounding-box output instead and scans it for page and word elements. It turns each word's box
 * into millimetres measured from the page's bottom-left corner.
 */
#include "PdfText.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <charconv>
#include <cstdio>
#include <stdexcept>

namespace quorint::test {

namespace {

// The standard output of a program run without a shell, so that a test file name never becomes
// part of a command line; throws when it fails.
std::string output(std::vector<std::string> arguments) {
    std::array<int, 2> pipeEnds{};
    if (pipe(pipeEnds.data()) != 0) throw std::runtime_error("pipe");
    // arguments is taken by value, so the child can take non-const pointers into its own copy.
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork");
    if (child == 0) {
        // Only standard output is redirected; the child's standard error stays the test's.
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        // execvp searches PATH; if it fails, the child exits with 127, which the parent then
        // reports as a failure.
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    std::string text;
    std::array<char, 4096> buffer{};
    // The pipe is drained before waitpid, so a child with more output than the pipe can hold
    // cannot block forever.
    for (;;) {
        const ssize_t n = read(pipeEnds[0], buffer.data(), buffer.size());
        if (n <= 0) break;
        text.append(buffer.data(), static_cast<std::size_t>(n));
    }
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        // In every caller here the second-to-last argument is the PDF path.
        throw std::runtime_error(arguments[0] + " could not read " +
                                 arguments[arguments.size() - 2]);
    }
    return text;
}

double attribute(const std::string& element, const std::string& name) {
    const std::size_t at = element.find(" " + name + "=\"");
    if (at == std::string::npos) throw std::runtime_error("no " + name + " in " + element);
    // Read whatever the locale: the file writes "." as its decimal separator.
    const char* start = element.data() + at + name.size() + 3;
    double value = 0;
    // A value that does not parse leaves 0.
    std::from_chars(start, element.data() + element.size(), value);
    return value;
}

// The text of an XHTML element with its entities read back.
std::string unescaped(const std::string& text) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            result += text[i];
            continue;
        }
        // Only the five XML entities are turned back, and others such as "&#233;" stay as written;
        // setting i to the ';' lets the loop's increment step past it.
        const std::size_t end = text.find(';', i);
        const std::string entity = text.substr(i + 1, end - i - 1);
        result += entity == "amp"    ? "&"
                  : entity == "lt"   ? "<"
                  : entity == "gt"   ? ">"
                  : entity == "quot" ? "\""
                  : entity == "apos" ? "'"
                                     : "&" + entity + ";";
        i = end;
    }
    return result;
}

}  // namespace

std::string PdfText::of(const std::filesystem::path& pdf) {
    // "-" sends the text to standard output; -layout keeps columns in place.
    return output({"pdftotext", "-layout", "-enc", "UTF-8", pdf.string(), "-"});
}

std::string PdfText::raw(const std::filesystem::path& pdf) {
    // -raw keeps the order of the content stream instead.
    return output({"pdftotext", "-raw", "-enc", "UTF-8", pdf.string(), "-"});
}

std::vector<PdfText::Word> PdfText::words(const std::filesystem::path& pdf) {
    const std::string xhtml = output({"pdftotext", "-bbox", "-enc", "UTF-8", pdf.string(), "-"});
    // pdftotext gives coordinates in points, 1/72 inch each.
    constexpr double kMillimetres = 25.4 / 72;
    std::vector<Word> words;
    int page = 0;
    double height = 0;
    // Every '<' is visited, closing tags included, but only elements starting with "<page " or
    // "<word " are used.
    for (std::size_t at = xhtml.find('<'); at != std::string::npos; at = xhtml.find('<', at + 1)) {
        const std::size_t close = xhtml.find('>', at);
        const std::string element = xhtml.substr(at, close - at + 1);
        if (element.starts_with("<page ")) {
            // Pages count from 1, and each word takes the height of the page element before it.
            ++page;
            height = attribute(element, "height");
        } else if (element.starts_with("<word ")) {
            const std::size_t end = xhtml.find("</word>", close);
            // y is flipped against the page height: on an 842-point page, yMax 800 becomes (842 -
            // 800) × 25.4 / 72 ≈ 14.82 mm from the bottom.
            words.push_back({unescaped(xhtml.substr(close + 1, end - close - 1)), page,
                             attribute(element, "xMin") * kMillimetres,
                             (height - attribute(element, "yMax")) * kMillimetres,
                             attribute(element, "xMax") * kMillimetres,
                             (height - attribute(element, "yMin")) * kMillimetres});
        }
    }
    return words;
}

}  // namespace quorint::test
