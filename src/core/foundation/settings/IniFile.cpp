#include "core/foundation/settings/IniFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "core/text/AsciiText.h"

namespace quorint {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kCrLf = "\r\n";

bool isControl(char ch) { return static_cast<unsigned char>(ch) < 32; }

// Codes the writer trims from both ends of the file.
bool isTrimmed(char ch) { return static_cast<unsigned char>(ch) <= 13; }

void checkName(std::string_view name, const char* what) {
    bool bad = name.empty();
    for (char ch : name) bad = bad || ch == '[' || isControl(ch);
    if (bad) {
        throw std::invalid_argument(std::string("settings file: unusable ") + what + " name \"" +
                                    std::string(name) + "\"");
    }
}

std::string storableValue(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char ch = value[i];
        if (ch == '\r' && i + 1 < value.size() && value[i + 1] == '\n') {
            out += ' ';
            ++i;
        } else if (ch == '[') {
            out += '(';
        } else {
            out += isTrimmed(ch) ? ' ' : ch;
        }
    }
    return out;
}

[[noreturn]] void throwErrno(const std::string& what, const fs::path& file) {
    throw std::system_error(errno, std::generic_category(), what + " " + file.string());
}

// Creates a missing file and resets the permissions of an existing one. Returns the file to
// work on: the target when `file` is a symbolic link, so that replacing it keeps the link.
fs::path prepare(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) throwErrno("cannot create settings file", file);
    ::close(fd);
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write,
                    fs::perm_options::replace);
    return fs::is_symlink(file) ? fs::canonical(file) : file;
}

std::string readAll(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throwErrno("cannot read settings file", file);
    std::string text;
    char buffer[8192];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            ::close(fd);
            errno = error;
            throwErrno("cannot read settings file", file);
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return text;
}

void writeAll(int fd, std::string_view text, const fs::path& file) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            throwErrno("cannot write settings file", file);
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

void replaceContent(const fs::path& file, std::string_view text) {
    std::string pattern =
        (file.parent_path() / ("." + file.filename().string() + ".XXXXXX")).string();
    int fd = ::mkstemp(pattern.data());  // created 0600
    if (fd < 0) throwErrno("cannot create a temporary file beside", file);
    const fs::path temporary = pattern;
    try {
        writeAll(fd, text, file);
        if (::fsync(fd) != 0) throwErrno("cannot write settings file", file);
        const int closed = ::close(fd);
        fd = -1;
        if (closed != 0) throwErrno("cannot write settings file", file);
        fs::rename(temporary, file);
    } catch (...) {
        if (fd >= 0) ::close(fd);
        std::error_code ignored;
        fs::remove(temporary, ignored);
        throw;
    }
}

// At most one empty line in a row, nothing below code 14 at either end.
std::string normalised(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (text.substr(i, kCrLf.size()) != kCrLf) {
            out += text[i++];
            continue;
        }
        int breaks = 0;
        while (text.substr(i, kCrLf.size()) == kCrLf) {
            if (++breaks <= 2) out += kCrLf;
            i += kCrLf.size();
        }
    }
    std::size_t begin = 0;
    while (begin < out.size() && isTrimmed(out[begin])) ++begin;
    std::size_t end = out.size();
    while (end > begin && isTrimmed(out[end - 1])) --end;
    return out.substr(begin, end - begin);
}

// The lines of a settings file, without their ends. CR LF, a lone CR and a lone LF each end a
// line, so a file edited by hand on any system reads and writes alike.
std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + (text.substr(end, kCrLf.size()) == kCrLf ? kCrLf.size() : 1);
    }
    return lines;
}

}  // namespace

std::string IniFile::INIread(const fs::path& file, std::string_view section, std::string_view key) {
    checkName(section, "section");
    checkName(key, "key");
    const std::string text = readAll(prepare(file));
    const std::string header = "[" + std::string(section) + "]";
    const std::string prefix = std::string(key) + "=";

    bool inside = false;
    for (const std::string_view line : linesOf(text)) {
        if (AsciiText::equalsIgnoringCase(line, header)) {
            inside = true;
        } else if (line.find('[') != std::string_view::npos) {
            inside = false;
        } else if (inside && AsciiText::equalsIgnoringCase(line.substr(0, prefix.size()), prefix)) {
            return std::string(line.substr(prefix.size()));
        }
    }
    return {};
}

void IniFile::INIwrite(const fs::path& file, std::string_view section, std::string_view key,
                       std::string_view value) {
    checkName(section, "section");
    checkName(key, "key");
    const std::string entry = std::string(key) + "=" + storableValue(value);
    const fs::path target = prepare(file);
    // Sections and keys are looked for in the file as it will be written: the trimming can turn
    // a first line into a section header, which the reader then finds.
    const std::string text = normalised(readAll(target));
    const std::string header = "[" + std::string(section) + "]";
    const std::string prefix = std::string(key) + "=";

    std::vector<std::string_view> lines = linesOf(text);
    const auto found = std::find_if(lines.begin(), lines.end(), [&header](std::string_view line) {
        return AsciiText::equalsIgnoringCase(line, header);
    });
    if (found != lines.end()) {
        // The section runs to the first line holding a "[", as for the reader.
        const auto sectionEnd = std::find_if(found + 1, lines.end(), [](std::string_view line) {
            return line.find('[') != std::string_view::npos;
        });
        const auto existing = std::find_if(found + 1, sectionEnd, [&prefix](std::string_view line) {
            return AsciiText::equalsIgnoringCase(line.substr(0, prefix.size()), prefix);
        });
        if (existing != sectionEnd) {
            *existing = entry;
        } else {
            lines.insert(found + 1, entry);
        }
    } else {
        lines.insert(lines.end(), {std::string_view(), header, entry});
    }

    std::string work;
    for (const std::string_view line : lines) {
        work += line;
        work += kCrLf;
    }
    replaceContent(target, normalised(work) + std::string(kCrLf));
}

}  // namespace quorint
