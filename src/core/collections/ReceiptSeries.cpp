/*
 * Keeps the receipt series list, the selected index, the shown number and the chosen series' ID,
 * all read from the series store. fill or choose sets the selection, showNumber resolves it to
 * seriesId_, and take uses that ID to draw the number.
 */
#include "core/collections/ReceiptSeries.h"

#include "core/collections/CollectionStore.h"
#include "core/configuration/DocumentSeriesStore.h"

namespace quorint {

ReceiptSeries::ReceiptSeries(Database& db) : db_(db) {}

bool ReceiptSeries::exists() { return DocumentSeriesStore(db_).hasSeriesOfType(kType); }

void ReceiptSeries::fill() {
    items_.clear();
    selected_ = -1;
    number_.clear();
    for (const DocumentSeriesRow& row : DocumentSeriesStore(db_).all()) {
        if (row.FurnizorTipDocument != kType) continue;
        // When several rows are marked "activ" the last one is selected; with none, selected_
        // stays -1 and the number box stays empty.
        if (row.FurnizorSerieActiva == "activ") selected_ = static_cast<int>(items_.size());
        items_.push_back(row.FurnizorSerieDocument);
    }
    showNumber();
}

std::string ReceiptSeries::selectedSeries() const {
    return selected_ < 0 ? std::string() : items_[static_cast<std::size_t>(selected_)];
}

void ReceiptSeries::showNumber() {
    seriesId_ = 0;
    number_.clear();
    if (selected_ < 0) return;
    // A series name that is no longer found leaves seriesId_ at 0, so take() then returns empty
    // text.
    if (const auto row = DocumentSeriesStore(db_).find(kType, selectedSeries())) {
        number_ = std::to_string(row->FurnizorNrCurentDocument);
        seriesId_ = row->ID;
    }
}

void ReceiptSeries::choose(int index) {
    selected_ = index >= 0 && index < static_cast<int>(items_.size()) ? index : -1;
    showNumber();
    DocumentSeriesStore store(db_);
    // An index out of range clears the mark from every receipt series and marks none.
    store.clearActive(kType);
    if (seriesId_ > 0) store.markActive(seriesId_);
}

std::string ReceiptSeries::take() {
    if (seriesId_ <= 0) return {};
    DocumentSeriesStore store(db_);
    // The counter is read again here instead of being taken from number_, so a number raised
    // meanwhile by another installation is respected. For a counter of 12 with receipts 12 and 13
    // stored, take() returns "14", stores 15 as the counter and shows 15.
    for (const DocumentSeriesRow& row : store.all()) {
        if (row.ID != seriesId_) continue;
        std::int64_t number = row.FurnizorNrCurentDocument;
        CollectionStore collections(db_);
        while (collections.holdsReceiptNumber(row.FurnizorSerieDocument, std::to_string(number))) {
            ++number;
        }
        store.setCurrentNumber(row.ID, number + 1);
        number_ = std::to_string(number + 1);
        return std::to_string(number);
    }
    return {};
}

}  // namespace quorint
