#include "core/reports/ListSort.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <utility>

#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/Statement.h"
#include "core/reports/SortKey.h"
#include "core/text/RomanianOrder.h"

namespace quorint {

namespace {

// Row IDs are unique and nearly dense, the gaps left by deleted rows aside. Where their span is
// within a few times their number, a table of flags orders them in one pass, a fraction of the
// comparison sort's time on a list of every invoice of ten years. False when they do not fit.
bool arrangeDense(std::vector<std::int64_t>& ids) {
    if (ids.size() < 2) return true;
    const auto [low, high] = std::minmax_element(ids.begin(), ids.end());
    const std::int64_t first = *low;
    const auto span = static_cast<std::uint64_t>(*high) - static_cast<std::uint64_t>(first);
    if (span >= 4 * static_cast<std::uint64_t>(ids.size())) return false;
    std::vector<unsigned char> present(static_cast<std::size_t>(span) + 1, 0);
    for (const std::int64_t id : ids) {
        unsigned char& flag = present[static_cast<std::size_t>(id - first)];
        if (flag != 0) return false;
        flag = 1;
    }
    std::size_t next = 0;
    for (std::size_t offset = 0; offset < present.size(); ++offset) {
        if (present[offset] != 0) ids[next++] = first + static_cast<std::int64_t>(offset);
    }
    return true;
}

std::string numberKey(std::string_view text) { return SortKey::number(text); }
std::string dateKey(std::string_view text) { return SortKey::date(text); }
std::string amountKey(std::string_view text) { return SortKey::amount(text); }
int romanianOrder(std::string_view a, std::string_view b) { return RomanianOrder::compare(a, b); }

// Column names reach the SQL text, so they are held to what a column name can be.
const std::string& checkedName(const std::string& name) {
    const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == '_';
    });
    if (!plain) throw std::invalid_argument("not a column name: \"" + name + "\"");
    return name;
}

const char* sqlOf(ListSort::Direction direction) {
    return direction == ListSort::Direction::Ascending ? " ASC" : " DESC";
}

ListSort::Direction reversed(ListSort::Direction direction) {
    return direction == ListSort::Direction::Ascending ? ListSort::Direction::Descending
                                                       : ListSort::Direction::Ascending;
}

}  // namespace

void ListSort::install(Database& db) {
    db.defineFunction(kNumberKey, numberKey);
    db.defineFunction(kDateKey, dateKey);
    db.defineFunction(kAmountKey, amountKey);
    db.defineCollation(kTextOrder, romanianOrder);
}

ListSort::ListSort(std::string keyColumn, Direction base)
    : keyColumn_(std::move(keyColumn)), base_(base) {
    checkedName(keyColumn_);
}

void ListSort::Sorteaza_Coloana(std::span<const ListColumn> columns, std::size_t column) {
    if (column >= columns.size()) throw std::out_of_range("no such list column");
    const ListColumn& clicked = columns[column];
    if (!clicked.field.empty()) checkedName(clicked.field);
    direction_ = reversed(direction_);
    column_ = column;
    sort_ = clicked.sort;
    field_ = clicked.field;
    yesNo_ = clicked.isYesNo();
    yesFirst_ = RomanianOrder::less(clicked.yes, clicked.no);
}

void ListSort::sortBy(std::span<const ListColumn> columns, std::size_t column,
                      Direction direction) {
    Sorteaza_Coloana(columns, column);
    direction_ = direction;
}

std::string ListSort::orderBy(Database& db, std::span<const ListColumn> columns) const {
    install(db);
    const std::string base = "ORDER BY " + keyColumn_ + sqlOf(base_);
    if (!column_) return base;
    if (*column_ >= columns.size() || columns[*column_].field != field_) {
        throw std::logic_error("the list's columns changed since the click");
    }
    // A column without a field shows nothing to sort by: the list keeps its own order.
    if (field_.empty() && sort_ != ListColumn::Sort::Number) return base;
    // The running number is the position in the list's own order.
    if (field_.empty()) {
        return "ORDER BY " + keyColumn_ +
               sqlOf(direction_ == Direction::Ascending ? base_ : reversed(base_));
    }
    return "ORDER BY " + key() + sqlOf(direction_) + ", " + keyColumn_ + sqlOf(base_);
}

std::optional<std::string> ListSort::sortedField() const {
    if (!column_ || field_.empty()) return std::nullopt;
    return field_;
}

std::string ListSort::keyOf(const Statement& row, int column) const {
    if (yesNo_) {
        // As the ORDER BY's (IFNULL(field, 0) = 0) or (… <> 0): the first text's rows first.
        const bool yes = row.yesNo(column).value_or(false);
        return yes == yesFirst_ ? "0" : "1";
    }
    switch (sort_) {
        case ListColumn::Sort::Number:
            return SortKey::number(row.text(column));
        case ListColumn::Sort::Date:
            return SortKey::date(row.text(column));
        case ListColumn::Sort::Text:
        case ListColumn::Sort::None:
            break;
    }
    return RomanianOrder::sortKey(row.text(column));
}

ListSort::Direction ListSort::idDirection() const {
    // The running number counts in the list's own order.
    if (column_ && field_.empty() && sort_ == ListColumn::Sort::Number) {
        return direction_ == Direction::Ascending ? base_ : reversed(base_);
    }
    return base_;
}

void ListSort::arrange(std::vector<std::int64_t>& ids) const {
    if (!arrangeDense(ids)) std::sort(ids.begin(), ids.end());
    if (idDirection() == Direction::Descending) std::reverse(ids.begin(), ids.end());
}

void ListSort::arrange(std::vector<Entry>& entries) const {
    const bool ascending = direction_ == Direction::Ascending;
    const bool idsAscending = base_ == Direction::Ascending;
    std::sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
        if (const int order = a.key.compare(b.key); order != 0) {
            return ascending ? order < 0 : order > 0;
        }
        return idsAscending ? a.id < b.id : a.id > b.id;
    });
}

std::string ListSort::key() const {
    // The cells of a yes/no column read as two texts, so it sorts in the order of its texts.
    if (yesNo_) return "(IFNULL(" + field_ + ", 0) " + (yesFirst_ ? "=" : "<>") + " 0)";
    switch (sort_) {
        case ListColumn::Sort::Number:
            return std::string(kNumberKey) + "(" + field_ + ")";
        case ListColumn::Sort::Date:
            return std::string(kDateKey) + "(" + field_ + ")";
        case ListColumn::Sort::Text:
        case ListColumn::Sort::None:
            break;
    }
    // As text even where the column holds numbers (an ID): the collation orders texts only,
    // and keyOf() reads every cell as text.
    return "IFNULL(CAST(" + field_ + " AS TEXT), '') COLLATE " + kTextOrder;
}

}  // namespace quorint
