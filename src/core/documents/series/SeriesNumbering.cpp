/*
 * Proposes and checks series numbers against the documents already stored, comparing numbers by
 * numeric value. next takes the highest stored number plus one, or else the series row's counter.
 * freeNumber keeps a proposal that no document holds, and otherwise recomputes next. raiseCounter
 * writes the value after a stored number into the series row.
 */
#include "core/documents/series/SeriesNumbering.h"

#include <stdexcept>

#include "core/documents/series/DocumentNumber.h"
#include "core/foundation/storage/Database.h"

namespace quorint {

SeriesNumbering::SeriesNumbering(Database& db) : db_(db), documents_(db), series_(db) {}

SeriesNumbering::Next SeriesNumbering::next(std::string_view seriesType, std::string_view series) {
    Next next;
    const auto row = series_.find(seriesType, series);
    if (row) next.seriesId = row->ID;
    if (const auto highest = documents_.highestNumber(seriesType, series)) {
        // The highest stored number "0012" gives "13": the following number never keeps leading
        // zeros.
        next.number = DocumentNumber::following(highest->value);
    } else if (row) {
        // The counter is used as it stands, without adding one, since it names the number the
        // first document takes.
        next.number = std::to_string(row->FurnizorNrCurentDocument);
    }
    return next;
}

std::string SeriesNumbering::freeNumber(std::string_view seriesType, std::string_view series,
                                        const std::string& proposed) {
    if (!db_.inTransaction()) {
        throw std::logic_error("a number is only taken inside the transaction that stores it");
    }
    // The comparison is by value, so a proposed "12" is held by a stored "012".
    if (!documents_.holdsNumber(seriesType, series, DocumentNumber::valueOf(proposed))) {
        return proposed;
    }
    // Read inside the caller's transaction, so the recomputed number counts documents other
    // installations stored before the lock was taken.
    return next(seriesType, series).number;
}

bool SeriesNumbering::heldByAnother(std::string_view seriesType, std::string_view series,
                                    std::string_view number, std::int64_t documentId) {
    return documents_.holdsNumber(seriesType, series, DocumentNumber::valueOf(number), documentId);
}

void SeriesNumbering::raiseCounter(std::int64_t seriesId, std::string_view number) {
    // A series whose row was not found has no counter to raise.
    if (seriesId <= 0) return;
    series_.setCurrentNumber(seriesId, DocumentNumber::after(DocumentNumber::valueOf(number)));
}

}  // namespace quorint
