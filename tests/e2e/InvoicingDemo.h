#pragma once

#include <string>

#include "CliInstallation.h"

namespace quorint::test {

// The demonstration company ready for invoices an electronic invoice accepts: a supplier with
// an address and fiscal code, one rate of 21 % and invoice series A.
class InvoicingDemo : public CliInstallation {
  protected:
    InvoicingDemo();

    // Registers the document of `json` through `document create --yes`; its number.
    std::string created(const std::string& json) const;
};

}  // namespace quorint::test
