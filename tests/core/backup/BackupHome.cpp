/*
 * Builds a throwaway home folder for the backup tests. The constructor stores the database
 * password in the program config, creates company RO1's encrypted database, keeps it open in `db`
 * and adds a qxMark table to it. mark() inserts rows through that open connection. marks() reopens
 * any file with the same password and lists those rows, so a test can tell which copy holds which
 * rows. setting() writes into RO1's settings file.
 */
#include "BackupHome.h"

#include "Rows.h"
#include "core/foundation/settings/IniFile.h"
#include "core/foundation/storage/CompanySchema.h"

namespace quorint::test {

BackupHome::BackupHome() {
    std::filesystem::create_directories(home.db());
    IniFile::INIwrite(home.configIni(), ProgramSettings::kSection, "DatabasePassword", kPassword);
    company = CurrentCompany{.cui = "RO1",
                             .databaseFileName = "RO1.db",
                             .localDatabasePath = home.companyDatabase("RO1"),
                             .settingsFile = home.companySettings("RO1")};
    CompanySchema::Creaza_Baza_Date_Firma(company.localDatabasePath, kPassword, "Firma SRL", "RO1",
                                          {});
    db.emplace(Database::open(company.localDatabasePath, kPassword));
    db->execute("CREATE TABLE qxMark (Text TEXT)");
}

void BackupHome::setting(const std::string& section, const std::string& key,
                         const std::string& value) {
    IniFile::INIwrite(company.settingsFile, section, key, value);
}

void BackupHome::mark(const std::string& text) {
    db->execute("INSERT INTO qxMark (Text) VALUES (?)", text);
}

std::vector<std::string> BackupHome::marks(const std::filesystem::path& file) {
    Database copy = Database::open(file, kPassword);
    std::vector<std::string> texts;
    auto query = copy.prepare("SELECT Text FROM qxMark ORDER BY rowid");
    while (query.step()) texts.push_back(query.text(0));
    return texts;
}

}  // namespace quorint::test
