#pragma once

#include <string>

namespace quorint {

// A company as the tax authority's register of VAT payers describes it on a given day.
struct AnafCompany {
    // The fiscal code, digits only.
    std::string cui;
    std::string name;
    // Street and number, details and locality of the registered office, as one address the
    // address reader takes apart again.
    std::string address;
    std::string county;
    std::string tradeRegister;
    std::string telephone;
    std::string postalCode;
    bool vatPayer = false;
    bool vatOnCollection = false;
    bool inactive = false;
    // Struck off the register: the date, empty while the company exists.
    std::string struckOff;
    bool eInvoicing = false;

    // The fiscal code as invoices print it: with "RO" in front for a VAT payer.
    std::string fiscalCode() const { return (vatPayer ? "RO" : "") + cui; }
};

}  // namespace quorint
