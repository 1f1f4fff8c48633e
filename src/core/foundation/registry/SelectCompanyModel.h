#pragma once

#include <string>
#include <vector>

#include "core/foundation/registry/CompanyRow.h"
#include "core/foundation/registry/CurrentCompany.h"
#include "core/platform/Clock.h"
#include "core/platform/HomeFolder.h"
#include "core/platform/Prompter.h"

namespace quorint {

// The company selection window: the registry is the db/ folder, one <cui>.ini and <cui>.db
// per company.
class SelectCompanyModel {
  public:
    static constexpr const char* kTitle = "Quorint 2016   -   Selectati o firma !   ";
    static constexpr const char* kDemoName = "Firma demo";
    static constexpr const char* kDemoCui = "Demo";
    static constexpr const char* kAddRowName = " ... adauga firma ...";
    enum class MenuEntry { Deschide, Separator, Sterge, AdaugaFirma };

    SelectCompanyModel(HomeFolder home, Prompter& prompter, const Clock& clock);

    // The paths of the company with this fiscal code (or "Demo") under the home folder.
    static CurrentCompany companyFor(const HomeFolder& home, const std::string& cui);

    // Deletes db/*.db.ini, builds the list; true when only the demo row and the add row
    // exist, so the window opens the create-company dialog at once.
    bool Load();
    // Builds the list from db/ and changes no file there.
    void RefreshList();
    const std::vector<CompanyRow>& rows() const { return rows_; }
    // The popup menu for a row (empty when the row is out of range).
    std::vector<MenuEntry> popupMenu(int row) const;
    // "Deschide" (also double click and Enter). False (message shown) on the add row.
    bool Deschide(int row);
    // "Sterge": the two warning questions, then the two files moved aside; true when the
    // company has left the registry.
    bool Sterge(int row);
    bool boolCompanySelected() const { return companySelected_; }
    // The chosen company's paths (valid once boolCompanySelected()).
    CurrentCompany currentCompany() const;
    // "Se incarca: " + name of the chosen row.
    std::string loadingCaption() const { return loadingCaption_; }

  private:
    const CompanyRow* rowAt(int row) const;
    // ddmmyyhhmmss in local time, taken anew for each file moved.
    std::string stamp() const;
    void moveAside(const std::string& cui, const std::string& extension,
                   const std::string& infix) const;

    HomeFolder home_;
    Prompter& prompter_;
    const Clock& clock_;
    std::vector<CompanyRow> rows_;
    bool companySelected_ = false;
    std::string cuiSelected_;
    std::string loadingCaption_;
};

}  // namespace quorint
