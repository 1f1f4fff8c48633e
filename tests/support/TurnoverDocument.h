#pragma once

#include <optional>
#include <string>

#include "core/documents/DocumentStore.h"

namespace quorint::test {

// Stores a document with only what turnover sums read: type, date, grand total, currency and
// the cancelled flag; numbered one after the other in series "T".
inline void addTurnoverDocument(Database& db, const std::string& type, const std::string& date,
                                const std::string& total, const std::string& currency,
                                std::optional<bool> cancelled = false) {
    static int number = 0;
    DocumentRow row;
    row.TipDocument = type;
    row.SerieDocument = "T";
    row.NumarDocument = std::to_string(++number);
    row.DataDocument = date;
    row.TotalValoareValuta_Ron = total;
    row.Moneda = currency;
    row.Anulat = cancelled;
    DocumentStore(db).addDocument(row);
}

}  // namespace quorint::test
