#pragma once

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/nomenclators/ClientRow.h"

namespace quorint {

// The columns a script gives in its JSON object, by name, as the boxes of a window would hold
// them.
class JsonFields {
  public:
    using Fields = std::vector<std::pair<std::string, std::string>>;

    // A value as it would be typed into its box: a text, or a whole number written as JSON
    // writes it (JsonInput keeps every other number as the text the script wrote).
    static std::optional<std::string> typed(const nlohmann::json& value);

    // Empty when `text`, given for `key`, is what a box for an amount, quantity, percentage
    // or rate takes whole: nothing (the model asks for it), or a plain decimal number
    // (AmountInput) of at most `characters` characters. Otherwise the message that names
    // both, since such a text would be read as another number or cut to the box.
    static std::string numberProblem(std::string_view key, std::string_view text,
                                     std::size_t characters = std::string_view::npos);

    // Empty when the column is not given.
    static std::string of(const Fields& fields, std::string_view name);
    static bool has(const Fields& fields, std::string_view name);

    // Whether `name` is one of the client's columns that fillClient copies.
    static bool isClientColumn(std::string_view name);
    // Copies the client's columns that are given (all but the name, which goes through the
    // window's own name box) and leaves the others as the client list filled them.
    static void fillClient(const Fields& fields, ClientRow& client);
};

}  // namespace quorint
