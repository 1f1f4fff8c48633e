#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "core/text/ColumnAmount.h"
#include "core/text/ColumnDate.h"

namespace quorint {

// What a column holds, as its row member reads it.
enum class ColumnKind { Text, Amount, Date, YesNo, Id };

// One column of a table and the member of its row struct that holds it. A table's columns are
// declared once, as an array of these, and that array writes its INSERT and UPDATE, reads its
// SELECT (RowMapping) and keys its JSON. A member that may be NULL is an optional; a yes/no
// column always may be.
template <typename Row>
struct MappedColumn {
    using Member =
        std::variant<std::string Row::*, ColumnAmount Row::*, std::optional<ColumnAmount> Row::*,
                     ColumnDate Row::*, std::optional<ColumnDate> Row::*,
                     std::optional<bool> Row::*, std::int64_t Row::*>;

    std::string_view name;
    Member member;

    constexpr ColumnKind kind() const {
        constexpr ColumnKind kinds[] = {ColumnKind::Text, ColumnKind::Amount, ColumnKind::Amount,
                                        ColumnKind::Date, ColumnKind::Date,   ColumnKind::YesNo,
                                        ColumnKind::Id};
        return kinds[member.index()];
    }
};

}  // namespace quorint
