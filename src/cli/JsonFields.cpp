/*
 * Turns a script's JSON columns into the texts a window's boxes would hold: typed converts one
 * JSON value, numberProblem vets a text meant for a numeric box, and of, has and fillClient read
 * the name/value pairs. The kClientColumns table links each column name to a ClientRow member, so
 * isClientColumn and fillClient agree on which columns exist.
 */
#include "cli/JsonFields.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>

#include "core/text/AmountInput.h"

namespace quorint {

namespace {

// Adding a pair here makes the column both recognised by isClientColumn and copied by fillClient.
constexpr std::array kClientColumns = {
    std::pair{"ClientSediu", &ClientRow::ClientSediu},
    std::pair{"ClientJudet", &ClientRow::ClientJudet},
    std::pair{"ClientCodFiscal", &ClientRow::ClientCodFiscal},
    std::pair{"ClientNrRegCom", &ClientRow::ClientNrRegCom},
    std::pair{"ClientIban", &ClientRow::ClientIban},
    std::pair{"ClientBanca", &ClientRow::ClientBanca},
    std::pair{"ClientTelefon", &ClientRow::ClientTelefon},
    std::pair{"ClientEmail", &ClientRow::ClientEmail},
    std::pair{"ClientObservatii", &ClientRow::ClientObservatii},
};

}  // namespace

std::optional<std::string> JsonFields::typed(const nlohmann::json& value) {
    if (value.is_string()) return value.get<std::string>();
    // Booleans, null, arrays and objects give no value, so the caller can refuse them.
    if (value.is_number()) return value.dump();
    return std::nullopt;
}

std::string JsonFields::numberProblem(std::string_view key, std::string_view text,
                                      std::size_t characters) {
    // An empty box is the model's to ask for, with its own message.
    if (text.empty()) return {};
    const std::string named =
        "valoare nepermisa pentru " + std::string(key) + ": \"" + std::string(text) + "\" ";
    // The format is checked before the length, so a text both malformed and too long gets only the
    // format message.
    if (!AmountInput::read(text)) {
        return named +
               "(se scrie un numar cu cifre si cel mult un \".\" zecimal, fara \",\", "
               "spatii sau exponent: 12.5)";
    }
    // With the default npos no text is too long.
    if (text.size() > characters) {
        return named + "(caseta primeste cel mult " + std::to_string(characters) + " caractere)";
    }
    return {};
}

std::string JsonFields::of(const Fields& fields, std::string_view name) {
    for (const auto& [key, value] : fields) {
        // With a column given twice, the first value wins.
        if (key == name) return value;
    }
    return {};
}

bool JsonFields::has(const Fields& fields, std::string_view name) {
    return std::any_of(fields.begin(), fields.end(),
                       [name](const auto& field) { return field.first == name; });
}

bool JsonFields::isClientColumn(std::string_view name) {
    return std::any_of(kClientColumns.begin(), kClientColumns.end(),
                       [name](const auto& column) { return column.first == name; });
}

void JsonFields::fillClient(const Fields& fields, ClientRow& client) {
    for (const auto& [name, member] : kClientColumns) {
        // A column given with an empty value clears the member; an absent column leaves it
        // untouched.
        if (has(fields, name)) client.*member = of(fields, name);
    }
}

}  // namespace quorint
