#pragma once

#include <string>

#include "core/foundation/registry/CurrentCompany.h"

namespace quorint {

// The state of the main window that belongs to start-up and exit.
class MainModel {
  public:
    struct Activation {
        // A company was just created: open the configuration on its first tab.
        bool openConfiguration = false;
        // DbConnect/Avansat = "1"
        bool hideDocumentNumber = false;
        // 250 when Main/Av = "1", else 0 (leave as is)
        int clientCodeMaxLength = 0;
        // for mnuVersion
        std::string versionCaption;
    };

    explicit MainModel(CurrentCompany company);

    // False only between the creation of a company and the next activation.
    bool boolNoDatabase = true;
    bool boolOpenfrmMainFrames = true;

    // The activation handler's decisions; clears the "just created" state.
    Activation activate();
    const CurrentCompany& company() const { return company_; }

  private:
    CurrentCompany company_;
};

}  // namespace quorint
