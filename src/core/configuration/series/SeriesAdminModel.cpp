/*
 * Holds the series list and the three input fields of the series tab. Populeaza loads all rows
 * from DocumentSeriesStore, and the setters filter what the user types. Adauga checks the fields
 * in order, then checks for duplicates and an active series inside one immediate transaction.
 * After adding, it clears the fields and reloads. Sterge refuses a series that documents use,
 * judged by its counter or by the collection or document stores. It removes the row from the store
 * first, then from the local list.
 */
#include "core/configuration/series/SeriesAdminModel.h"

#include <algorithm>
#include <stdexcept>

#include "core/collections/CollectionStore.h"
#include "core/configuration/DocumentSeriesStore.h"
#include "core/documents/DocumentStore.h"
#include "core/documents/lines/CharacterLimit.h"
#include "core/documents/series/DocumentTypes.h"
#include "core/foundation/storage/Transaction.h"
#include "core/platform/Prompter.h"
#include "core/text/AsciiText.h"
#include "core/text/TextFilter.h"

namespace quorint {

namespace {

constexpr std::size_t kSeriesLimit = 45;
// Six digits keep the first number at most 999999, well inside std::stoll's range.
constexpr std::size_t kFirstNumberLimit = 6;

// Keeps ASCII digits only: "A-12 3" gives "123".
std::string digitsOnly(std::string_view text) {
    std::string digits;
    for (const char c : text) {
        if (c >= '0' && c <= '9') digits += c;
    }
    return digits;
}

}  // namespace

SeriesAdminModel::SeriesAdminModel(Database& db, Prompter& prompter)
    : db_(db), prompter_(prompter) {}

void SeriesAdminModel::Populeaza() {
    try {
        // A failed read shows an empty list rather than propagating the error.
        rows_ = DocumentSeriesStore(db_).all();
    } catch (const std::runtime_error&) {
        rows_.clear();
    }
    // Plain byte comparison of the type names. The sort is stable, so series of one type keep the
    // store's order.
    std::stable_sort(rows_.begin(), rows_.end(), [](const auto& a, const auto& b) {
        return a.FurnizorTipDocument < b.FurnizorTipDocument;
    });
}

void SeriesAdminModel::setTip(std::string_view type) {
    tip_ = std::string(type);
    // An empty type clears the choice but leaves the first number as it was.
    if (!tip_.empty()) primulNumar_.assign(1, '1');
}

void SeriesAdminModel::setSerie(std::string_view text) {
    // Filtering comes before the cut, so "AB-12" keeps four characters: "AB12".
    serie_ = CharacterLimit::apply(TextFilter::lettersAndDigits(text), kSeriesLimit).text;
}

void SeriesAdminModel::setPrimulNumar(std::string_view text) {
    // Digits first, then the first six: "12a3456789" gives "123456".
    primulNumar_ = digitsOnly(text).substr(0, kFirstNumberLimit);
}

// Only the first empty field is reported, and its focus tells the window where to put the cursor.
SeriesAdminModel::Outcome SeriesAdminModel::Adauga() {
    if (tip_.empty()) {
        prompter_.showMessage(MessageIcon::Information, "Selectati tipul documentului !",
                              "Tip document");
        return {.focus = Focus::Tip};
    }
    if (serie_.empty()) {
        prompter_.showMessage(MessageIcon::Information, "Introduceti seria !",
                              "Seria documentului");
        return {.focus = Focus::Serie};
    }
    if (primulNumar_.empty()) {
        prompter_.showMessage(MessageIcon::Information, "Introduceti primul numar !",
                              "Primul numar");
        return {.focus = Focus::PrimulNumar};
    }
    // serie_ only changes through setSerie, so filtering again normally leaves it as it was.
    const std::string series = TextFilter::lettersAndDigits(serie_);
    try {
        DocumentSeriesStore store(db_);
        // Read and written under one lock: two installations adding the same series at once
        // must not both pass the duplicate check.
        Transaction transaction(db_, Transaction::Mode::Immediate);
        bool duplicate = false;
        bool typeHasActive = false;
        // Types and series are compared ignoring case, and the stored series is filtered first, so
        // a stored "ab-1" matches "AB1".
        for (const DocumentSeriesRow& row : store.all()) {
            if (!AsciiText::equalsIgnoringCase(row.FurnizorTipDocument, tip_)) continue;
            if (AsciiText::equalsIgnoringCase(
                    TextFilter::lettersAndDigits(row.FurnizorSerieDocument), series)) {
                duplicate = true;
            }
            // Only the exact text "activ" counts as active.
            if (row.FurnizorSerieActiva == "activ") typeHasActive = true;
        }
        if (duplicate) {
            prompter_.showMessage(MessageIcon::Error,
                                  "Aceasta serie exista deja in baza de date, nu puteti adauga "
                                  "doua serii identice pentru acelasi tip de document !",
                                  "Inregistrare dubla");
            // The fields are kept so the user can change the series and retry.
            return {};
        }
        // primulNumar_ holds one to six digits here, so stoll cannot fail: "007" gives 7.
        const std::int64_t first = std::stoll(primulNumar_);
        // The current number starts at the first. inUse treats any later advance as issued
        // documents. The row becomes active only when its type has no active series yet.
        store.add({.FurnizorTipDocument = tip_,
                   .FurnizorSerieDocument = series,
                   .FurnizorPrimulNrDocument = first,
                   .FurnizorNrCurentDocument = first,
                   .FurnizorSerieActiva = typeHasActive ? "" : "activ"});
        transaction.commit();
    } catch (const std::runtime_error& error) {
        refuseSave("Seria nu a fost adaugata.", error);
        return {};
    }
    // The type list is filled again, so no type stays chosen.
    tip_.clear();
    serie_.clear();
    primulNumar_.clear();
    // Reading back from the store gives the new row its stored ID and its sorted place.
    Populeaza();
    return {.done = true};
}

void SeriesAdminModel::refuseSave(const char* what, const std::runtime_error& error) {
    prompter_.showMessage(MessageIcon::Error, std::string(what) + "\n\n" + error.what(),
                          "Eroare la salvare");
}

bool SeriesAdminModel::deletable(std::size_t row) const {
    // A row without a series has nothing to delete.
    return row < rows_.size() && !rows_[row].FurnizorSerieDocument.empty();
}

bool SeriesAdminModel::inUse(const DocumentSeriesRow& row) {
    // A counter past the first number means numbers were already given out.
    if (row.FurnizorPrimulNrDocument < row.FurnizorNrCurentDocument) return true;
    // The counter alone is not enough: documents may have been written with numbers typed by
    // hand, or the counter set back, while the series was in use.
    if (row.FurnizorTipDocument == DocumentTypes::kChitanta) {
        // Receipts are looked up in the collection store; every other type in the document store.
        return CollectionStore(db_).holdsReceiptSeries(row.FurnizorSerieDocument);
    }
    return DocumentStore(db_)
        .highestNumber(row.FurnizorTipDocument, row.FurnizorSerieDocument)
        .has_value();
}

bool SeriesAdminModel::Sterge(std::size_t row) {
    // Unlike the VAT tab, no question is asked before the checks.
    if (row >= rows_.size()) return false;
    try {
        if (inUse(rows_[row])) {
            prompter_.showMessage(MessageIcon::Error,
                                  "Aceasta serie nu poate fi stearsa, au fost emise deja "
                                  "documente !",
                                  "Seria nu poate fi stearsa");
            return false;
        }
        // Both inUse and remove can throw runtime_error; either way the row stays in the list.
        DocumentSeriesStore(db_).remove(rows_[row].ID);
    } catch (const std::runtime_error& error) {
        refuseSave("Seria nu a fost stearsa.", error);
        return false;
    }
    // The local list is trimmed only after the store agreed, which keeps row indexes matching the
    // shown rows without rereading.
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(row));
    return true;
}

}  // namespace quorint
