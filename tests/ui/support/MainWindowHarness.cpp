/*
 * Builds a new company in a temporary home folder and assembles the main window over it. The
 * constructor makes the folder, the company file and the models. editor() and window() build
 * theirs on first call, and newWindow() calls editor(), so a test adds series, rates or clients
 * before asking for either.
 */
#include "MainWindowHarness.h"

#include <QTemporaryDir>
#include <QtTest>

#include "core/foundation/registry/SelectCompanyModel.h"
#include "core/foundation/storage/CompanySchema.h"

namespace quorint::test {

namespace fs = std::filesystem;

namespace {

Database newCompany(const HomeFolder& home) {
    fs::create_directories(home.db());
    const fs::path file = home.companyDatabase(MainWindowHarness::kCui);
    CompanySchema::Creaza_Baza_Date_Firma(file, "pw", "Firma SRL", MainWindowHarness::kCui, {});
    return Database::open(file, "pw");
}

}  // namespace

// Members initialise in declaration order: home_ needs dir_, and db_ and model_ need the company
// file that newCompany() writes into home_.
MainWindowHarness::MainWindowHarness()
    : dir_(std::make_unique<QTemporaryDir>()),
      home_(std::make_unique<HomeFolder>(fs::path(dir_->path().toStdString()))),
      db_(newCompany(*home_)),
      model_(SelectCompanyModel::companyFor(*home_, kCui)),
      exit_(*home_) {
    // The local backup runs this empty lambda, so exiting writes no backup.
    exit_.setLocalBackup([] {});
}

MainWindowHarness::~MainWindowHarness() = default;

DocumentEditor& MainWindowHarness::editor() {
    if (!editor_) editor_ = std::make_unique<DocumentEditor>(db_, clock_, prompter_);
    return *editor_;
}

std::unique_ptr<FrmMain> MainWindowHarness::newWindow(QScreen* screen) {
    auto window = std::make_unique<FrmMain>(model_, exit_);
    window->attachEditor(editor(), clock_, company().settingsFile);
    if (screen != nullptr) window->setScreen(screen);
    return window;
}

FrmMain& MainWindowHarness::window() {
    if (!window_) window_ = newWindow();
    return *window_;
}

bool MainWindowHarness::show(QScreen* screen) {
    if (screen != nullptr) window().setScreen(screen);
    window().show();
    window().activateWindow();
    return QTest::qWaitForWindowActive(&window());
}

}  // namespace quorint::test
