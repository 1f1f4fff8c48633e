/*
 * Reads and checks the cells of one CSV record through a field-to-column Mapping, adding each
 * refusal to a problems list the caller owns and marking the row refused. It holds only
 * references, so the source, record, mapping and list must outlive it.
 */
#include "core/nomenclators/import/ImportRow.h"

#include <algorithm>
#include <array>

#include "core/documents/lines/CharacterLimit.h"
#include "core/nomenclators/import/ImportSource.h"
#include "core/text/AsciiText.h"

namespace quorint {

ImportRow::ImportRow(const ImportSource& source, const CsvRecord& record,
                     const ImportFields::Mapping& mapping, std::vector<std::string>& problems)
    : source_(source), record_(record), mapping_(mapping), problems_(problems) {}

std::string ImportRow::text(std::size_t field) const {
    const auto& column = mapping_[field];
    if (!column) return {};
    return std::string(AsciiText::trimWhitespace(record_.cells[*column]));
}

std::optional<std::string> ImportRow::limited(std::size_t field, std::size_t characters) {
    std::string cell = text(field);
    if (CharacterLimit::apply(cell, characters).cut) {
        // Counts characters, not bytes, by skipping UTF-8 continuation bytes (10xxxxxx): "ăb" is
        // three bytes and two characters.
        const auto length =
            static_cast<std::size_t>(std::count_if(cell.begin(), cell.end(), [](char c) {
                return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
            }));
        refuse(field, "textul are " + std::to_string(length) +
                          " caractere; campul primeste cel mult " + std::to_string(characters) +
                          ".");
        return std::nullopt;
    }
    return cell;
}

bool ImportRow::yesNo(std::size_t field, bool empty) {
    // Lowered first, so "DA" and "True" are accepted.
    const std::string cell = AsciiText::lower(text(field));
    if (cell.empty()) return empty;
    static constexpr std::array<std::string_view, 4> kYes{"da", "1", "yes", "true"};
    static constexpr std::array<std::string_view, 4> kNo{"nu", "0", "no", "false"};
    for (std::size_t i = 0; i < kYes.size(); ++i) {
        if (cell == kYes[i]) return true;
        if (cell == kNo[i]) return false;
    }
    refuse(field, "\"" + text(field) + "\" nu este da sau nu.");
    // A refused cell still returns `empty`; a caller tells a refusal apart only through refused().
    return empty;
}

void ImportRow::refuse(std::size_t field, const std::string& why) {
    refused_ = true;
    // value() throws std::bad_optional_access for a field no column fills.
    problems_.push_back("Randul " + std::to_string(record_.row) + ", coloana \"" +
                        source_.columnName(mapping_[field].value()) + "\": " + why);
}

}  // namespace quorint
