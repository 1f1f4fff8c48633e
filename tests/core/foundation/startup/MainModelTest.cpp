/*
 * Checks MainModel for a company RO1 in a temporary home. The configuration flag opens the
 * configuration on exactly one activate() after boolNoDatabase is cleared. The company's settings
 * file decides whether the document number is hidden and how long a client code may be. A fresh
 * model is built for each settings case so nothing read earlier carries over.
 */
#include <gtest/gtest.h>

#include "TempDir.h"
#include "core/foundation/registry/SelectCompanyModel.h"
#include "core/foundation/settings/IniFile.h"
#include "core/foundation/startup/MainModel.h"

namespace quorint::test {
namespace {

class MainModelTest : public ::testing::Test {
  protected:
    // Creates the company folder so the settings writes in the tests have somewhere to land.
    MainModelTest() { std::filesystem::create_directories(home.db()); }

    TempDir dir;
    HomeFolder home{dir.path()};
    CurrentCompany company = SelectCompanyModel::companyFor(home, "RO1");
};

TEST_F(MainModelTest, ConfigurationOpensOnceAfterACompanyIsCreated) {
    MainModel model(company);
    EXPECT_TRUE(model.boolNoDatabase);
    EXPECT_TRUE(model.boolOpenfrmMainFrames);
    EXPECT_FALSE(model.activate().openConfiguration);

    model.boolNoDatabase = false;
    // Clearing boolNoDatabase makes the next activation open the configuration and set the flag
    // back, so the one after does not.
    EXPECT_TRUE(model.activate().openConfiguration);
    EXPECT_TRUE(model.boolNoDatabase);
    EXPECT_FALSE(model.activate().openConfiguration);
}

TEST_F(MainModelTest, SettingsShapeTheEditor) {
    struct Case {
        const char* avansat;
        const char* av;
        bool hide;
        int length;
    };
    // Both keys at "1" hide the number and allow 250 characters; empty values, or "0" and "2",
    // give neither, and the version caption is the same in every case.
    const Case cases[] = {{"1", "1", true, 250}, {"", "", false, 0}, {"0", "2", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.avansat << "/" << c.av);
        IniFile::INIwrite(company.settingsFile, "DbConnect", "Avansat", c.avansat);
        IniFile::INIwrite(company.settingsFile, "Main", "Av", c.av);

        const auto activation = MainModel(company).activate();

        EXPECT_EQ(activation.hideDocumentNumber, c.hide);
        EXPECT_EQ(activation.clientCodeMaxLength, c.length);
        EXPECT_EQ(activation.versionCaption, "[6.0.37]");
    }
}

}  // namespace
}  // namespace quorint::test
