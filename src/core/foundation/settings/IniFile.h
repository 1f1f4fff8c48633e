#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quorint {

// The classic sections-and-keys settings files: the company settings file, config.ini and
// the hand-over file of the backup agent. Every read and write opens, uses and closes the
// file; nothing is cached, so two programs sharing a file see each other's last write.
//
// Format: UTF-8 text with CR LF line ends (the backup agent reads the same way). A file edited
// by hand may end its lines with LF or CR alone: reading and writing split lines alike at CR LF,
// CR or LF, and a write puts CR LF at the end of every line. A header is a line "[name]" and
// nothing else; an entry is "key=value" with no blanks around "=". Section
// and key names compare ignoring the case of ASCII letters; values keep theirs. A section runs
// to the next line holding a "[" anywhere.
//
// Both operations create a missing file and (re)set the file's permissions to read and write
// for the owner only, since these files can hold passwords. Reading needs only read permission:
// a file the user may not change is still read. A write that changes nothing leaves the file
// untouched; one that changes it replaces the file in one step (a temporary file in the same
// folder, locked while it is written, renamed over it), so a crash leaves either the old or the
// new content, never half of it, and at most a temporary that removeLeftovers() takes away.
//
// I/O failures throw std::runtime_error (std::system_error or std::filesystem::filesystem_error);
// callers decide whether to ignore them. Section and key names come from code: an empty one,
// or one holding a "[" or a control character, throws std::invalid_argument.
class IniFile {
  public:
    // The value as it stands after "key=", untrimmed, or empty text when the file, the section
    // or the key is missing. The first matching entry in file order wins, even in a repeated
    // section. A missing file is created empty.
    static std::string INIread(const std::filesystem::path& file, std::string_view section,
                               std::string_view key);

    // Sets the value, adding the key directly below the section header when missing and the
    // section at the end of the file, after one empty line, when missing. The format cannot
    // hold a line break or a "[" inside a value, nor keep control characters at the end of the
    // file, so before writing each line break (CR LF, CR or LF) and each other character with
    // a code of 13 or less becomes one blank, and each "[" becomes "(".
    static void INIwrite(const std::filesystem::path& file, std::string_view section,
                         std::string_view key, std::string_view value);

    // Removes from `folder` the temporaries that writers killed before their rename left
    // behind. A temporary that a running writer holds is left alone. Failures are ignored.
    static void removeLeftovers(const std::filesystem::path& folder);
};

}  // namespace quorint
