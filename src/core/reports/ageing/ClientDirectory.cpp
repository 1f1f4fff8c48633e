/*
 * Gathers clients from two sources, the nomenclator (ClientStore) and the client names written on
 * documents (DocumentStore). It answers three questions about them: every distinct name, which
 * client a name or fiscal code points to, and the contact details to print or send to. Names
 * compare after SearchFold folding and fiscal codes after codeKey. In each lookup the nomenclator
 * is searched before the documents, so a client kept there wins over one only written on
 * documents.
 */
#include "core/reports/ageing/ClientDirectory.h"

#include <algorithm>
#include <unordered_set>

#include "core/documents/DocumentStore.h"
#include "core/nomenclators/ClientStore.h"
#include "core/output/records/PrintRecords.h"
#include "core/text/AsciiText.h"
#include "core/text/RomanianOrder.h"
#include "core/text/SearchFold.h"

namespace quorint {

namespace {

// The nomenclator in the order its clients were added, the newest last.
constexpr const char* kTableOrder = "ORDER BY ID";

}  // namespace

ClientDirectory::ClientDirectory(Database& db) : db_(db) {}

// Example: " ro 12 345" loses its blanks to "ro12345", is put in capitals as "RO12345", then loses
// the prefix to give "12345". Text that is empty or all blanks gives an empty key, which find
// treats as no code.
std::string ClientDirectory::codeKey(std::string_view code) {
    std::string key;
    for (const char c : code) {
        if (c != ' ' && c != '\t') key += c;
    }
    key = AsciiText::upper(key);
    if (key.starts_with("RO")) key.erase(0, 2);
    return key;
}

std::vector<std::string> ClientDirectory::names() {
    std::vector<std::string> names;
    std::unordered_set<std::string> seen;
    // The first spelling met of each folded name is kept, so a nomenclator name hides any document
    // name that folds to the same text.
    const auto add = [&](const std::string& name) {
        if (seen.insert(SearchFold::fold(name)).second) names.push_back(name);
    };
    for (const ClientStore::Name& client : ClientStore(db_).names()) add(client.ClientNume);
    for (const std::string& name : DocumentStore(db_).clientNames()) add(name);
    // stable_sort keeps first-met order among names RomanianOrder ranks equal.
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return RomanianOrder::less(a, b);
    });
    return names;
}

std::optional<std::string> ClientDirectory::find(std::string_view nameOrCode) {
    const std::string code = codeKey(nameOrCode);
    const std::string folded = SearchFold::fold(nameOrCode);
    const std::vector<ClientStore::Listed> kept = ClientStore(db_).search("", kTableOrder);
    const std::vector<DocumentStore::ClientCode> written = DocumentStore(db_).clientCodes();
    // Any input that is not blank is tried as a code first, a name included; e.g. "ro 123" matches
    // a client whose code is stored as "123".
    if (!code.empty()) {
        for (const ClientStore::Listed& client : kept) {
            // Nomenclator rows without a name are skipped so that a code match always yields a
            // name.
            if (!client.row.ClientNume.empty() && codeKey(client.row.ClientCodFiscal) == code) {
                return client.row.ClientNume;
            }
        }
        for (const DocumentStore::ClientCode& client : written) {
            if (codeKey(client.ClientCodFiscal) == code) return client.ClientNume;
        }
    }
    // The name is tried only when no code matched in either source.
    for (const ClientStore::Listed& client : kept) {
        if (SearchFold::fold(client.row.ClientNume) == folded) return client.row.ClientNume;
    }
    for (const DocumentStore::ClientCode& client : written) {
        if (SearchFold::fold(client.ClientNume) == folded) return client.ClientNume;
    }
    return std::nullopt;
}

ClientDirectory::Contact ClientDirectory::contactOf(std::string_view name) {
    const std::string folded = SearchFold::fold(name);
    std::optional<ClientRow> kept;
    // The table is read in ID order and the loop does not stop at a match, so the last, newest
    // client of that name is the one kept.
    for (const ClientStore::Listed& client : ClientStore(db_).search("", kTableOrder)) {
        if (SearchFold::fold(client.row.ClientNume) == folded) kept = client.row;
    }
    // The documents' record is read even when the nomenclator holds the client, to fill in the
    // fields the nomenclator left empty.
    const ClientRow written = PrintRecords(db_).client(name);
    const auto either = [](const std::string& first, const std::string& second) {
        return first.empty() ? second : first;
    };
    const ClientRow& chosen = kept ? *kept : written;
    // The name falls back to the name asked for, and every other field falls back to the
    // documents' value; e.g. a nomenclator client with no e-mail gets the one from its documents.
    return {either(chosen.ClientNume, std::string(name)),
            either(chosen.ClientCodFiscal, written.ClientCodFiscal),
            either(chosen.ClientSediu, written.ClientSediu),
            either(chosen.ClientJudet, written.ClientJudet),
            either(chosen.ClientEmail, written.ClientEmail)};
}

}  // namespace quorint
