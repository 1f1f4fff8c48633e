// The settings file: any file content reads, and a value written reads back as written, after
// the replacements the format needs (line breaks and low control characters as blanks, "[" as
// "(").
#include <stdexcept>
#include <string>

#include "FuzzInput.h"
#include "core/foundation/settings/IniFile.h"

namespace {

std::string storable(std::string_view value) {
    std::string result;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '\r' && i + 1 < value.size() && value[i + 1] == '\n') {
            result += ' ';
            ++i;
        } else if (static_cast<unsigned char>(c) <= 13) {
            result += ' ';
        } else if (c == '[') {
            result += '(';
        } else {
            result += c;
        }
    }
    return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using quorint::IniFile;
    using quorint::fuzz::FuzzInput;
    const FuzzInput input(data, size);
    const auto pieces = input.parts(4);
    static const auto file = FuzzInput::scratchFile("settings.ini");
    FuzzInput::writeFile(file, pieces[0]);
    try {
        IniFile::INIread(file, pieces[1], pieces[2]);
        IniFile::INIwrite(file, pieces[1], pieces[2], pieces[3]);
    } catch (const std::invalid_argument&) {
        return 0;
    }
    if (IniFile::INIread(file, pieces[1], pieces[2]) != storable(pieces[3])) FuzzInput::fail();
    return 0;
}
