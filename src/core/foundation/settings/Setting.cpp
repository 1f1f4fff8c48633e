/*
 * Wraps IniFile so that a failed read becomes empty text and a failed write becomes a message to
 * the user and a false result. Only std::runtime_error is caught, so std::invalid_argument, a
 * std::logic_error, still reaches the caller.
 */
#include "core/foundation/settings/Setting.h"

#include <stdexcept>

#include "core/foundation/settings/IniFile.h"
#include "core/platform/Prompter.h"

namespace quorint {

std::string Setting::read(const std::filesystem::path& file, std::string_view section,
                          std::string_view key) {
    try {
        return IniFile::INIread(file, section, key);
    } catch (const std::runtime_error&) {
        return {};
    }
}

bool Setting::write(const std::filesystem::path& file, std::string_view section,
                    std::string_view key, std::string_view value, Prompter& prompter) {
    try {
        IniFile::INIwrite(file, section, key, value);
        return true;
    } catch (const std::runtime_error& error) {
        prompter.showMessage(MessageIcon::Error,
                             "Setarea nu a fost salvata !\r\n\r\nFisierul de setari \"" +
                                 file.string() +
                                 "\" nu poate fi scris (disc plin sau fara drept de scriere):"
                                 "\r\n" +
                                 error.what(),
                             "Eroare la salvare");
        return false;
    }
}

}  // namespace quorint
