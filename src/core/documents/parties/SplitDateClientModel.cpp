/*
 * Spreads one pasted line over the client section. The line is cut at every separator, and the
 * pieces go by position to the name and the detail fields of ClientSection.
 */
#include "core/documents/parties/SplitDateClientModel.h"

#include <string>
#include <vector>

#include "core/documents/parties/ClientSection.h"
#include "core/foundation/settings/Setting.h"

namespace quorint {

namespace {

// Always returns at least one piece: an empty line gives one empty piece, and a trailing separator
// gives an empty last piece.
std::vector<std::string> pieces(std::string_view line) {
    std::vector<std::string> result;
    for (;;) {
        const auto at = line.find(SplitDateClientModel::kSeparator);
        result.emplace_back(line.substr(0, at));
        if (at == std::string_view::npos) return result;
        line.remove_prefix(at + SplitDateClientModel::kSeparator.size());
    }
}

}  // namespace

bool SplitDateClientModel::isAvailable(const std::filesystem::path& companySettingsFile) {
    return Setting::read(companySettingsFile, "Main", "Split") == "1";
}

SplitDateClientModel::SplitDateClientModel(ClientSection& client) : client_(client) {}

void SplitDateClientModel::Split(std::string_view line) {
    const std::vector<std::string> parts = pieces(line);
    client_.setName(parts[0]);
    ClientRow& fields = client_.details();
    auto put = [&parts](std::size_t index, std::string& field) {
        // A piece that is present but empty still clears its field.
        if (index < parts.size()) field = parts[index];
    };
    put(1, fields.ClientCodFiscal);
    put(2, fields.ClientNrRegCom);
    // With exactly four pieces the address is piece 3 alone; pieces after index 9 are ignored.
    if (parts.size() > 4) {
        fields.ClientSediu = parts[3] + ", " + parts[4];
    } else {
        put(3, fields.ClientSediu);
    }
    put(5, fields.ClientJudet);
    put(6, fields.ClientIban);
    put(7, fields.ClientBanca);
    put(8, fields.ClientTelefon);
    put(9, fields.ClientEmail);
}

}  // namespace quorint
