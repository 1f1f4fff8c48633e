#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "core/foundation/storage/MappedColumn.h"
#include "core/foundation/storage/Statement.h"

namespace quorint {

// The SQL pieces and the row traffic a table's declared columns drive. `except` names one
// column a statement leaves alone (the cancellation flag an UPDATE keeps); empty for none.
class RowMapping {
  public:
    template <typename Row>
    using Columns = std::span<const MappedColumn<Row>>;

    // "A, B, C": the column list of an INSERT or a SELECT.
    template <typename Row>
    static std::string names(Columns<Row> columns, std::string_view except = {}) {
        std::string text;
        for (const MappedColumn<Row>& column : columns) {
            if (column.name == except) continue;
            if (!text.empty()) text += ", ";
            text += column.name;
        }
        return text;
    }

    // "?, ?, ?", one for each column of names().
    template <typename Row>
    static std::string placeholders(Columns<Row> columns, std::string_view except = {}) {
        std::string text;
        for (const MappedColumn<Row>& column : columns) {
            if (column.name == except) continue;
            text += text.empty() ? "?" : ", ?";
        }
        return text;
    }

    // "A = ?, B = ?": the assignments of an UPDATE.
    template <typename Row>
    static std::string assignments(Columns<Row> columns, std::string_view except = {}) {
        std::string text;
        for (const MappedColumn<Row>& column : columns) {
            if (column.name == except) continue;
            if (!text.empty()) text += ", ";
            text += std::string(column.name) + " = ?";
        }
        return text;
    }

    // Binds the members in the order of names() from parameter `first` on; returns the next
    // parameter's index.
    template <typename Row>
    static int bind(Statement& statement, const Row& row, Columns<Row> columns, int first = 1,
                    std::string_view except = {}) {
        int index = first;
        for (const MappedColumn<Row>& column : columns) {
            if (column.name == except) continue;
            std::visit([&](auto member) { bindValue(statement, index, row.*member); },
                       column.member);
            ++index;
        }
        return index;
    }

    // Reads the members from result columns `first` on, in the order of names().
    template <typename Row>
    static void read(const Statement& statement, Row& row, Columns<Row> columns, int first = 0) {
        int index = first;
        for (const MappedColumn<Row>& column : columns) {
            std::visit([&](auto member) { readValue(statement, index, row.*member); },
                       column.member);
            ++index;
        }
    }

    // The text the column holds for the member (a yes/no as "-1" or "0", an ID in decimal);
    // empty for NULL.
    template <typename Row>
    static std::optional<std::string> text(const Row& row, const MappedColumn<Row>& column) {
        return std::visit([&](auto member) { return textOf(row.*member); }, column.member);
    }

  private:
    static void bindValue(Statement& s, int i, const std::string& v) { s.bind(i, v); }
    static void bindValue(Statement& s, int i, const ColumnAmount& v) { s.bind(i, v.text()); }
    static void bindValue(Statement& s, int i, const ColumnDate& v) { s.bind(i, v.text()); }
    static void bindValue(Statement& s, int i, std::optional<bool> v) { s.bind(i, v); }
    static void bindValue(Statement& s, int i, std::int64_t v) { s.bind(i, v); }
    template <typename Value>
    static void bindValue(Statement& s, int i, const std::optional<Value>& v) {
        if (v) {
            bindValue(s, i, *v);
        } else {
            s.bindNull(i);
        }
    }

    static void readValue(const Statement& s, int i, std::string& v) { v = s.text(i); }
    static void readValue(const Statement& s, int i, ColumnAmount& v) { v = s.text(i); }
    static void readValue(const Statement& s, int i, ColumnDate& v) { v = s.text(i); }
    static void readValue(const Statement& s, int i, std::optional<bool>& v) { v = s.yesNo(i); }
    static void readValue(const Statement& s, int i, std::int64_t& v) { v = s.integer(i); }
    template <typename Value>
    static void readValue(const Statement& s, int i, std::optional<Value>& v) {
        if (s.isNull(i)) {
            v.reset();
        } else {
            readValue(s, i, v.emplace());
        }
    }

    static std::optional<std::string> textOf(const std::string& v) { return v; }
    static std::optional<std::string> textOf(const ColumnAmount& v) { return v.text(); }
    static std::optional<std::string> textOf(const ColumnDate& v) { return v.text(); }
    static std::optional<std::string> textOf(std::int64_t v) { return std::to_string(v); }
    static std::optional<std::string> textOf(std::optional<bool> v) {
        if (!v) return std::nullopt;
        return *v ? "-1" : "0";
    }
    template <typename Value>
    static std::optional<std::string> textOf(const std::optional<Value>& v) {
        if (!v) return std::nullopt;
        return textOf(*v);
    }
};

}  // namespace quorint
