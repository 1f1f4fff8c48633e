#include "core/foundation/storage/InvoiceShares.h"

#include <string>

#include "core/foundation/storage/Database.h"
#include "core/text/AmountText.h"

namespace quorint {

Amount InvoiceShares::standing(Database& db, std::int64_t invoiceId) {
    auto query = db.prepare(
        "SELECT a.ValoareIncasare FROM tblIncasaridefalcate a JOIN tblIncasari c "
        "ON c.ID = CAST(a.IDIncasare AS INTEGER) "
        "WHERE a.IDFactura = ? AND (c.Anulat IS NULL OR c.Anulat = 0)");
    query.bindAll(std::to_string(invoiceId));
    Amount sum;
    while (query.step()) sum += AmountText::read(query.text(0));
    return sum;
}

}  // namespace quorint
