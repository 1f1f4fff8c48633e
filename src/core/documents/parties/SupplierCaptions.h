#pragma once

#include <string>
#include <string_view>

namespace quorint {

// A document stores the supplier's data as the editor's header shows it, each value after the
// caption of its label ("Cod fiscal: RO31845218", or the bare "Sediu:" when the supplier has no
// address), so that the page prints it as stored. What is not printed reads the values back
// through this one rule.
class SupplierCaptions {
  public:
    // `stored` without the caption the label of `column` (FurnizorSediu, FurnizorCodFiscal…)
    // puts before it, compared without regard to ASCII case, and without surrounding blanks;
    // a text that does not begin with the caption is the value itself. The trade-register
    // caption is read with and without its last full stop ("Nr.reg.com:", "Nr.reg.com.:").
    static std::string valueOf(std::string_view column, std::string_view stored);
};

}  // namespace quorint
