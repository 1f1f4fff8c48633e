/*
 * Loads a written PDF into memory once, finds its objects by plain text search on the CR LF
 * framing the writer uses, and hands the other checks to external programs run through a shell.
 * Objects are found by their "n 0 obj" record at the start of a line. object, streamData and
 * contentRecords all begin at that offset. undeclaredResources combines them with the shared
 * resource dictionary, object 4. Every external command goes through run, which collects standard
 * output and turns the wait status into an exit code, or -1 when the program did not exit
 * normally.
 */
#include "PdfChecker.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>
#include <stdexcept>

#include "PdfText.h"

namespace quorint::test {

namespace {

// Wraps the path in single quotes and turns each embedded quote into '\'' (close, escaped quote,
// reopen), so a'b becomes 'a'\''b' and the shell passes it as one word.
std::string quoted(const std::filesystem::path& path) {
    std::string result = "'";
    for (char c : path.string()) {
        result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return result + "'";
}

}  // namespace

PdfChecker::PdfChecker(std::filesystem::path path) : path_(std::move(path)) {
    std::ifstream in(path_, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path_.string());
    }
    bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Requiring CR LF before the match rejects hits inside a longer number: searching for "1 0 obj"
// also finds it one byte into "11 0 obj", but there the byte before is '1', so the search moves
// on.
std::size_t PdfChecker::objectOffset(int number) const {
    const std::string head = std::to_string(number) + " 0 obj\r\n";
    for (std::size_t at = bytes_.find(head); at != std::string::npos;
         at = bytes_.find(head, at + 1)) {
        if (at >= 2 && bytes_.compare(at - 2, 2, "\r\n") == 0) {
            return at;
        }
    }
    return std::string::npos;
}

std::vector<int> PdfChecker::objectOrder() const {
    std::vector<int> order;
    // The leading CR LF keeps numbers inside streams or longer numbers from matching; the first
    // object follows the "%PDF-1.3" header line, which ends in CR LF.
    static const std::regex head("\r\n([0-9]+) 0 obj\r\n");
    for (auto it = std::sregex_iterator(bytes_.begin(), bytes_.end(), head);
         it != std::sregex_iterator(); ++it) {
        order.push_back(std::stoi((*it)[1].str()));
    }
    return order;
}

// The body starts after the LF that ends the header line and stops right before "endobj", so it
// keeps the object's own trailing CR LF, which the tests compare as part of the text.
std::string PdfChecker::object(int number) const {
    const std::size_t start = objectOffset(number);
    if (start == std::string::npos) {
        return {};
    }
    const std::size_t body = bytes_.find('\n', start) + 1;
    const std::size_t end = bytes_.find("endobj\r\n", body);
    return bytes_.substr(body, end - body);
}

std::string PdfChecker::streamData(int number) const {
    const std::size_t start = objectOffset(number);
    // 8 is the length of "stream" plus CR LF, so data points at the first byte of the stream.
    const std::size_t data = bytes_.find("stream\r\n", start) + 8;
    const std::size_t end = bytes_.find("endstream\r\n", data);
    // Image and palette streams end with a CR before "endstream"; content streams with CR LF.
    std::size_t length = end - data;
    if (length > 0 && bytes_[data + length - 1] == '\r') {
        --length;
    }
    return bytes_.substr(data, length);
}

// Records may still hold lone CRs, because only CR LF splits them; an image drawing comes back as
// one record.
std::vector<std::string> PdfChecker::contentRecords(int number) const {
    const std::size_t start = objectOffset(number);
    const std::size_t data = bytes_.find("stream\r\n", start) + 8;
    const std::size_t end = bytes_.find("endstream\r\n", data);
    std::vector<std::string> records;
    for (std::size_t at = data; at < end;) {
        const std::size_t lineEnd = bytes_.find("\r\n", at);
        records.push_back(bytes_.substr(at, lineEnd - at));
        at = lineEnd + 2;
    }
    return records;
}

std::vector<std::string> PdfChecker::undeclaredResources() const {
    const std::string resources = object(4);
    // Collects the names in "/Font <<" or "/XObject <<" up to the first ">>", one per "/Name n 0
    // R" entry; an absent dictionary yields no names.
    const auto declared = [&resources](const std::string& dictionary) {
        std::vector<std::string> names;
        const std::size_t start = resources.find("/" + dictionary + " <<");
        if (start == std::string::npos) return names;
        const std::size_t end = resources.find(">>", start);
        static const std::regex entry("/([^\\s/<>]+) [0-9]+ 0 R");
        const std::string body = resources.substr(start, end - start);
        for (auto it = std::sregex_iterator(body.begin(), body.end(), entry);
             it != std::sregex_iterator(); ++it) {
            names.push_back((*it)[1].str());
        }
        return names;
    };
    const std::vector<std::string> fonts = declared("Font");
    const std::vector<std::string> objects = declared("XObject");
    const auto known = [](const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    std::vector<std::string> streams;
    static const std::regex contents("/Contents ([0-9]+) 0 R");
    for (const int number : objectOrder()) {
        const std::string text = object(number);
        std::smatch match;
        // The CR after "/Type /Page" excludes the page tree, whose type is "/Pages"; a form
        // XObject is scanned as its own content stream.
        if (text.find("/Type /Page\r") != std::string::npos &&
            std::regex_search(text, match, contents)) {
            streams.push_back(match[1].str());
        } else if (text.find("/Subtype /Form") != std::string::npos) {
            streams.push_back(std::to_string(number));
        }
    }
    // A font selection must fill a whole record such as "/F1 10 Tf", while Do may appear several
    // times inside one record, as in a CR-separated image drawing.
    static const std::regex font("^/([^\\s/]+) [0-9.]+ Tf$");
    static const std::regex drawn("/([^\\s/]+) Do");
    std::vector<std::string> missing;
    for (const std::string& stream : streams) {
        for (const std::string& record : contentRecords(std::stoi(stream))) {
            std::smatch match;
            if (std::regex_search(record, match, font) && !known(fonts, match[1].str())) {
                missing.push_back(match[1].str() + " (Tf in object " + stream + ")");
            }
            for (auto it = std::sregex_iterator(record.begin(), record.end(), drawn);
                 it != std::sregex_iterator(); ++it) {
                if (!known(objects, (*it)[1].str())) {
                    missing.push_back((*it)[1].str() + " (Do in object " + stream + ")");
                }
            }
        }
    }
    return missing;
}

std::string PdfChecker::run(const std::string& command, int& status) {
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        throw std::runtime_error("cannot run " + command);
    }
    std::string output;
    char buffer[4096];
    std::size_t read = 0;
    // Reads to end of file before pclose, so the child never blocks on a full pipe, and pclose
    // then returns its wait status.
    while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        output.append(buffer, read);
    }
    const int raw = pclose(pipe);
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return output;
}

std::string PdfChecker::qpdfCheck(int& status) const {
    return run("qpdf --check " + quoted(path_) + " 2>&1", status);
}

std::string PdfChecker::qpdfStreamData(int number) const {
    int status = 0;
    std::string data = run("qpdf --show-object=" + std::to_string(number) +
                               " --filtered-stream-data " + quoted(path_) + " 2>/dev/null",
                           status);
    // Standard error goes to /dev/null, so the output holds only stream bytes; on failure it
    // becomes part of the exception text.
    if (status != 0) {
        throw std::runtime_error("qpdf cannot decode object " + std::to_string(number) + ": " +
                                 data);
    }
    return data;
}

std::string PdfChecker::pdftotext() const { return PdfText::raw(path_); }

std::string PdfChecker::pdfinfo(const std::string& field) const {
    int status = 0;
    const std::string info = run("pdfinfo -enc UTF-8 " + quoted(path_) + " 2>&1", status);
    if (status != 0) {
        throw std::runtime_error("pdfinfo failed: " + info);
    }
    const std::string head = field + ":";
    // Walks the output line by line for "Field:" and skips the padding spaces, so "Title:   X"
    // gives "X"; a missing field or a last line without LF still ends the loop.
    for (std::size_t at = 0; at < info.size();) {
        const std::size_t end = info.find('\n', at);
        const std::string line = info.substr(at, end - at);
        if (line.starts_with(head)) {
            const std::size_t value = line.find_first_not_of(' ', head.size());
            return value == std::string::npos ? std::string() : line.substr(value);
        }
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return {};
}

std::string PdfChecker::pdftoppm(const std::filesystem::path& prefix, int& status) const {
    return run("pdftoppm -r 72 " + quoted(path_) + " " + quoted(prefix) + " 2>&1", status);
}

std::string PdfChecker::pdffonts(int& status) const {
    return run("pdffonts " + quoted(path_) + " 2>&1", status);
}

std::string PdfChecker::mutoolDraw(int& status) const {
    // mutool replaces %d with the page number, putting stem-mupdf-1.png and so on beside the PDF.
    const auto pages = path_.parent_path() / (path_.stem().string() + "-mupdf-%d.png");
    return run("mutool draw -q -r 50 -o " + quoted(pages) + " " + quoted(path_) + " 2>&1", status);
}

std::string PdfChecker::ghostscript(int& status) const {
    return run("gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=nullpage " + quoted(path_) + " 2>&1",
               status);
}

bool PdfChecker::hasTool(const std::string& program) {
    int status = 0;
    // command -v is a shell builtin that exits 0 only when it finds the program; the name goes in
    // unquoted.
    run("command -v " + program + " >/dev/null 2>&1", status);
    return status == 0;
}

}  // namespace quorint::test
