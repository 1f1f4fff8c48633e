#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/configuration/DocumentSeriesStore.h"
#include "core/documents/DocumentStore.h"

namespace quorint {

class Database;

// The next number of a series. It comes from the documents already stored, not from a
// counter: the greatest number of the series plus one. The counter kept with the series only
// seeds the first document.
class SeriesNumbering {
  public:
    explicit SeriesNumbering(Database& db);

    struct Next {
        // Empty when the series row is not found and the series has no document.
        std::string number;
        // The series row, 0 when not found: the counter raised after registration.
        std::int64_t seriesId = 0;
    };
    // The number the editor proposes for a new document of the series.
    Next next(std::string_view seriesType, std::string_view series);

    // The number a document about to be stored takes, called inside the registration's
    // immediate transaction, so nobody else can store a number until it commits. Two
    // installations sharing one file may both have proposed the same number: the proposed
    // one stands while no document of the series holds it, otherwise the next number of the
    // series as it stands now. Throws std::logic_error outside a transaction.
    std::string freeNumber(std::string_view seriesType, std::string_view series,
                           const std::string& proposed);

    // Whether a document of the series other than `documentId` holds the number.
    bool heldByAnother(std::string_view seriesType, std::string_view series,
                       std::string_view number, std::int64_t documentId);

    // After a new document is stored: its series counter moves past its number.
    void raiseCounter(std::int64_t seriesId, std::string_view number);

  private:
    Database& db_;
    DocumentStore documents_;
    DocumentSeriesStore series_;
};

}  // namespace quorint
