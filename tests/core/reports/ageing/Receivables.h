#pragma once

#include <cstdint>
#include <string>

#include "FixedClock.h"
#include "PrintCompany.h"

namespace quorint::test {

// Three clients' invoices and collections of 2026, looked at on 10 December 2026. Alfa SRL
// (in the nomenclator, RO111, contabil@alfa.ro) owes lei and euro, Beta SRL (only on its
// documents, one of them spelled "BETA SRL") owes lei past due, Gama SRL owes lei not yet due.
// The rests come from the collections' shares, as the program computes them.
//
//   Alfa  A1  15.01 due 14.02  RON 1000.00  paid by CH1 10.02 (1000.00)      rest 0
//         A2  01.09 due 01.10  RON  500.00  paid by CH2 20.10 (200.00)       rest 300, 70 days
//         A3  20.11 due 20.12  RON  250.00                                   rest 250, not due
//         A4  25.11 storno     RON -100.00
//         A5  01.06 due 01.07  EUR  100.00                                   rest 100, 162 days
//         A6  01.05 cancelled  RON  999.00; CH3 01.11 (50.00) cancelled; OP 7 01.12 (80.00)
//         without invoice
//   Beta  A7  05.11 due 20.11  RON  119.00                                   rest 119, 20 days
//         A8  01.10 due 31.10  RON  238.00 (BETA SRL)                         rest 238, 40 days
//   Gama  A9  01.12 due 31.12  RON   50.00                                   rest 50, not due
//         A10 01.09 due 10.09  RON   10.00  paid by CH4 05.09                 rest 0
class Receivables {
  public:
    Receivables();

    Database& db() { return company.db(); }

    PrintCompany company;
    FixedClock clock{2026, 12, 10, 9, 0, 0};

  private:
    std::int64_t invoice(const std::string& type, const std::string& number,
                         const std::string& client, const std::string& date, const std::string& due,
                         const std::string& currency, const std::string& total,
                         bool cancelled = false);
    std::int64_t collection(const std::string& kind, const std::string& series,
                            const std::string& number, const std::string& client,
                            const std::string& date, const std::string& currency,
                            const std::string& value, const std::string& paid,
                            bool cancelled = false);
    void share(std::int64_t collection, std::int64_t invoice, const std::string& value,
               bool cancelled = false);
};

}  // namespace quorint::test
