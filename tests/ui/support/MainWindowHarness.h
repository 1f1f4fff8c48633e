#pragma once

#include <filesystem>
#include <memory>

#include "Controls.h"
#include "FixedClock.h"
#include "ScriptedPrompter.h"
#include "core/documents/editor/DocumentEditor.h"
#include "core/foundation/registry/CurrentCompany.h"
#include "core/foundation/startup/ExitSequence.h"
#include "core/foundation/startup/MainModel.h"
#include "core/foundation/storage/Database.h"
#include "core/platform/HomeFolder.h"
#include "ui/shell/FrmMain.h"

class QScreen;
class QTemporaryDir;

namespace quorint::test {

// The main window over a new company, put together as the program does once the company is
// chosen: the company file in db/ of a home folder of its own, the document editor attached,
// the exit sequence without a local backup, the clock at 10.12.2024 09:00 and a prompter whose
// questions the test answers. What a test adds to the company before the editor and the window
// are made (series, rates, clients) is offered by them: both are made on first use.
class MainWindowHarness {
  public:
    static constexpr const char* kCui = "RO5002";

    MainWindowHarness();
    ~MainWindowHarness();
    MainWindowHarness(const MainWindowHarness&) = delete;
    MainWindowHarness& operator=(const MainWindowHarness&) = delete;

    const HomeFolder& home() const { return *home_; }
    Database& db() { return db_; }
    FixedClock& clock() { return clock_; }
    ScriptedPrompter& prompter() { return prompter_; }
    MainModel& model() { return model_; }
    const CurrentCompany& company() const { return model_.company(); }
    ExitSequence& exitSequence() { return exit_; }
    DocumentEditor& editor();

    // Another main window over the same models, not shown: on `screen` when one is given.
    std::unique_ptr<FrmMain> newWindow(QScreen* screen = nullptr);
    // The window the test drives, made by the first call.
    FrmMain& window();
    // The window shown and waited for until it is active; false when it never was.
    bool show(QScreen* screen = nullptr);

    // The control `name` of the window; a missing one ends the test program.
    template <typename T>
    T* find(const char* name) {
        return child<T>(window(), name);
    }

  private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<HomeFolder> home_;
    Database db_;
    FixedClock clock_{2024, 12, 10, 9, 0, 0};
    ScriptedPrompter prompter_{[](const std::string&) {}};
    MainModel model_;
    ExitSequence exit_;
    std::unique_ptr<DocumentEditor> editor_;
    std::unique_ptr<FrmMain> window_;
};

}  // namespace quorint::test
