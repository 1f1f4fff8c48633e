#pragma once

#include <string>

#include "core/foundation/registry/CurrentCompany.h"
#include "core/foundation/settings/ProgramSettings.h"
#include "core/platform/HomeFolder.h"
#include "core/platform/Prompter.h"

namespace quorint {

// The create-company dialog: a company is born as db/<cui>.ini holding its name and
// db/<cui>.db with its tables and first rows.
class CompanyCreateModel {
  public:
    static constexpr const char* kTitle = "Quorint - Adauga firma !";
    static constexpr int kMaxLength = 125;
    enum class Focus { None, Name, FiscalCode };
    struct Outcome {
        bool created = false;
        Focus focus = Focus::None;
        CurrentCompany company;
    };

    CompanyCreateModel(HomeFolder home, ProgramSettings settings, Prompter& prompter);

    // "Adauga": the checks and messages, the settings file, the database with its first rows.
    // A name or code of blanks only counts as empty. A fiscal code is taken when db/ holds its
    // settings file under any letter case; a database left there without its settings file is
    // kept as it is and the refusal says what the user can do. Nothing is left behind when the
    // database cannot be made.
    Outcome Adauga(const std::string& name, const std::string& cui);

  private:
    Outcome refuse(MessageIcon icon, const std::string& text, Focus focus);

    HomeFolder home_;
    ProgramSettings settings_;
    Prompter& prompter_;
};

}  // namespace quorint
