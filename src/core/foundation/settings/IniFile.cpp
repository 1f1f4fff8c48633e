#include "core/foundation/settings/IniFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "core/platform/FileDescriptor.h"
#include "core/text/AsciiText.h"

namespace quorint {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr mode_t kOwnerReadWriteMode = S_IRUSR | S_IWUSR;
constexpr auto kOwnerReadWrite = fs::perms::owner_read | fs::perms::owner_write;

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

// The file to work on: the target when `file` is a symbolic link, so that replacing it keeps
// the link.
fs::path targetOf(const fs::path& file) {
    return fs::is_symlink(file) ? fs::canonical(file) : file;
}

// Only a plain file is a settings file: a folder or a device named like one is neither read
// nor given the permissions of one.
void requirePlainFile(int fd, const fs::path& file) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) throwErrno("cannot read settings file", file);
    if (!S_ISREG(info.st_mode)) {
        errno = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        throwErrno("not a settings file:", file);
    }
}

std::string readFrom(int fd, const fs::path& file) {
    requirePlainFile(fd, file);
    std::string text;
    char buffer[8192];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            throwErrno("cannot read settings file", file);
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return text;
}

// The content of an existing file, nothing when there is none. Reading needs no more than read
// permission: a file the user may not change (read-only, another owner's, on a read-only
// folder) is read all the same.
std::optional<std::string> readExisting(const fs::path& file) {
    const FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) {
        if (errno == ENOENT) return std::nullopt;
        throwErrno("cannot read settings file", file);
    }
    return readFrom(fd.get(), file);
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

bool sameFile(int fd, const fs::path& path) {
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// A temporary file beside `file`, named in `temporary` and locked for as long as it is open.
// The start of the program removes the temporaries of writers that were killed, and only those
// it can lock: one removed between its creation and its lock is made again.
int lockedTemporary(const fs::path& file, fs::path& temporary) {
    constexpr int kAttempts = 8;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        std::string pattern =
            (file.parent_path() / ("." + file.filename().string() + ".XXXXXX")).string();
        const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);  // created 0600
        if (fd < 0) throwErrno("cannot create a temporary file beside", file);
        // A file system without locks leaves the temporary unlocked, and the start unable to
        // lock it: it is then never taken for a leftover.
        ::flock(fd, LOCK_EX);
        if (sameFile(fd, pattern)) {
            temporary = pattern;
            return fd;
        }
        ::close(fd);
    }
    throw std::system_error(EAGAIN, std::generic_category(),
                            "cannot keep a temporary file beside " + file.string());
}

void replaceContent(const fs::path& file, std::string_view text) {
    fs::path temporary;
    const FileDescriptor fd(lockedTemporary(file, temporary));
    try {
        writeAll(fd.get(), text, file);
        if (::fsync(fd.get()) != 0) throwErrno("cannot write settings file", file);
        // Renamed while still locked, so that no start takes it for a leftover in between.
        fs::rename(temporary, file);
    } catch (...) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        throw;
    }
}

// What a reader reads: the file's content, a missing file being created empty. Its permissions
// are reset to read and write for the owner where the user may do so; a file the user may not
// change (read-only and another owner's, on a read-only file system) is read all the same.
std::string readForReading(const fs::path& file) {
    const FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) {
        if (errno != ENOENT) throwErrno("cannot read settings file", file);
        const FileDescriptor created(
            ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kOwnerReadWriteMode));
        if (created.get() < 0 && errno != EEXIST) throwErrno("cannot create settings file", file);
        return {};
    }
    requirePlainFile(fd.get(), file);
    ::fchmod(fd.get(), kOwnerReadWriteMode);
    return readFrom(fd.get(), file);
}

// "." + the name of a settings file (*.ini) + "." + six letters or digits: a temporary of the
// writer.
bool isTemporaryName(std::string_view name) {
    constexpr std::size_t kRandom = 6;
    constexpr std::string_view kExtension = ".ini";
    if (name.size() < 1 + 1 + kExtension.size() + 1 + kRandom || name.front() != '.') return false;
    const std::string_view random = name.substr(name.size() - kRandom);
    const std::string_view settings = name.substr(1, name.size() - 1 - 1 - kRandom);
    return name[name.size() - kRandom - 1] == '.' &&
           std::all_of(random.begin(), random.end(),
                       [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)) != 0; }) &&
           settings.size() > kExtension.size() &&
           AsciiText::equalsIgnoringCase(settings.substr(settings.size() - kExtension.size()),
                                         kExtension);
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
    const std::string text = readForReading(file);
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
    const fs::path target = targetOf(file);
    const std::optional<std::string> before = readExisting(target);
    // Sections and keys are looked for in the file as it will be written: the trimming can turn
    // a first line into a section header, which the reader then finds.
    const std::string text = normalised(before.value_or(""));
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
    const std::string after = normalised(work) + std::string(kCrLf);
    // Nothing changed: the file is left as it is, even one that may not be written.
    if (before == after) return;
    // Made writable for its owner, as the reader does; a file this user may not make writable
    // is not written over.
    if (before) fs::permissions(target, kOwnerReadWrite, fs::perm_options::replace);
    replaceContent(target, after);
}

void IniFile::removeLeftovers(const fs::path& folder) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const fs::path path = it->path();
        if (!isTemporaryName(path.filename().string())) continue;
        const FileDescriptor fd(
            ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
        if (fd.get() < 0) continue;
        struct stat info {};
        // A locked temporary is a writer at work; one renamed or replaced since the listing is
        // no longer a leftover.
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0 && ::fstat(fd.get(), &info) == 0 &&
            S_ISREG(info.st_mode) && sameFile(fd.get(), path)) {
            ::unlink(path.c_str());
        }
    }
}

}  // namespace quorint
