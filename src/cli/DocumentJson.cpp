/*
 * Builds what "document show" prints for a stored document, as a JSON object or as tab-separated
 * text. Both outputs walk the same column maps, so they list the same columns. columnsOf and
 * writeColumns go through the map and read each value with RowMapping::text. of and writeText then
 * add the ID, the client's origin and the lines, in that order.
 */
#include "cli/DocumentJson.h"

#include <span>
#include <string>

#include "core/foundation/storage/RowMapping.h"

namespace quorint {

namespace {

using Json = nlohmann::json;

template <typename Row>
Json columnsOf(const Row& row, std::span<const MappedColumn<Row>> columns) {
    Json object = Json::object();
    for (const MappedColumn<Row>& column : columns) {
        const auto text = RowMapping::text(row, column);
        // An absent text becomes JSON null rather than an empty string, so a NULL column stays
        // distinct from an empty one.
        object[std::string(column.name)] = text ? Json(*text) : Json(nullptr);
    }
    return object;
}

template <typename Row>
void writeColumns(std::ostream& out, const Row& row, std::span<const MappedColumn<Row>> columns) {
    for (const MappedColumn<Row>& column : columns) {
        // The text form prints an absent value as nothing, so a NULL column and an empty one look
        // alike here.
        out << column.name << '\t' << RowMapping::text(row, column).value_or("") << '\n';
    }
}

}  // namespace

Json DocumentJson::of(const StoredDocument& stored, const DocumentStore::ClientOrigin& origin) {
    Json object = columnsOf<DocumentRow>(stored.row, kDocumentColumns);
    // The ID is written as a string, like the column texts, rather than as a number.
    object["ID"] = std::to_string(stored.ID);
    // Kept beside the document, listed after its columns.
    object["Tara"] = origin.Tara;
    // The JSON keeps this value as a boolean, while writeText prints it as Da or Nu.
    object["PersoanaFizica"] = origin.PersoanaFizica;
    object["lines"] = Json::array();
    for (const DocumentLineRow& line : stored.lines) {
        object["lines"].push_back(columnsOf<DocumentLineRow>(line, kDocumentLineColumns));
    }
    return object;
}

void DocumentJson::writeText(std::ostream& out, const StoredDocument& stored,
                             const DocumentStore::ClientOrigin& origin) {
    out << "ID\t" << stored.ID << '\n';
    writeColumns<DocumentRow>(out, stored.row, kDocumentColumns);
    out << "Tara\t" << origin.Tara << '\n'
        << "PersoanaFizica\t" << (origin.PersoanaFizica ? "Da" : "Nu") << '\n';
    for (const DocumentLineRow& line : stored.lines) {
        out << '\n';
        writeColumns<DocumentLineRow>(out, line, kDocumentLineColumns);
    }
}

}  // namespace quorint
