#pragma once

#include <filesystem>
#include <string>

namespace quorint {

// The company open in this run, set once by the company selection.
struct CurrentCompany {
    // Fiscal code, or "Demo".
    std::string cui;
    // cui + ".db"
    std::string databaseFileName;
    // <home>/db/<cui>.db
    std::filesystem::path localDatabasePath;
    // <home>/db/<cui>.ini
    std::filesystem::path settingsFile;
};

}  // namespace quorint
