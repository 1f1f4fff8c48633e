#pragma once

#include <filesystem>

namespace quorint {

// Qt's own texts in Romanian: the menus of text fields, the standard buttons, the file dialogs.
// Debian ships no Romanian translation of Qt, so the program carries its own
// (translations/qt_ro.ts, compiled into <share>/translations/qt_ro.qm by the build).
class QtTranslation {
  public:
    // Loads the translation into the running application. False when the file is missing or
    // unreadable; Qt's texts then stay in English.
    static bool install(const std::filesystem::path& shareFolder);
};

}  // namespace quorint
