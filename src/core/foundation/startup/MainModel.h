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
        // The widened limit of the client's code boxes (ClientSection::codeLimit); 0 leaves
        // them as they are.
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
