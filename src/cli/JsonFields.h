#pragma once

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

    // A value as it would be typed into its box: a text, or a number written as JSON writes it.
    static std::optional<std::string> typed(const nlohmann::json& value);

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
