/*
 * Keeps the editor's client fields and, while the client nomenclator is kept, matches the typed
 * name against a lowercase index built by Populeaza_cboClientNume, reads the matched row by id and
 * tells DelegateSection which client to list. setName feeds Pune_dateClient, which always ends by
 * refilling the delegate list; Retine_Client, run at registration, writes the fields back and adds
 * a new name to the index and list so later matches find it.
 */
#include "core/documents/parties/ClientSection.h"

#include <stdexcept>
#include <utility>

#include "core/documents/parties/DelegateSection.h"
#include "core/documents/parties/TextLimit.h"
#include "core/foundation/settings/Setting.h"
#include "core/text/AsciiText.h"

namespace quorint {

std::size_t ClientSection::codeLimit(const std::filesystem::path& companySettingsFile) {
    // Only the exact text "1" widens the boxes; any other value, or none, keeps kCodeLimit.
    return Setting::read(companySettingsFile, "Main", "Av") == "1" ? 250 : kCodeLimit;
}

ClientSection::ClientSection(Database& db, DelegateSection& delegate)
    : store_(db), delegate_(delegate) {}

void ClientSection::setKept(bool kept) {
    kept_ = kept;
    if (kept_) {
        Populeaza_cboClientNume();
    } else {
        items_.clear();
        idByName_.clear();
        clearDetails();
    }
    delegate_.Populeaza_cboDelegatNume(kept_, id_);
}

void ClientSection::Populeaza_cboClientNume() {
    idByName_.clear();
    if (!kept_) {
        items_.clear();
        return;
    }
    std::vector<ClientStore::Name> rows;
    try {
        rows = store_.names();
    } catch (const std::runtime_error&) {
        items_.clear();
        return;
    }
    std::vector<std::string> names;
    names.reserve(rows.size());
    idByName_.reserve(rows.size());
    for (auto& row : rows) {
        // Later rows overwrite earlier ones, so of "Acme" then "ACME" the second one's ID is kept.
        idByName_[AsciiText::lower(row.ClientNume)] = row.ID;
        names.push_back(std::move(row.ClientNume));
    }
    items_.assign(std::move(names));
}

bool ClientSection::setName(std::string name) {
    const bool cut = TextLimit::cut(name, kNameLimit);
    fields_.ClientNume = std::move(name);
    Pune_dateClient();
    return cut;
}

void ClientSection::Pune_dateClient() {
    if (kept_) {
        clearDetails();
        // Clearing first means a name with no match leaves only the name and id 0.
        const auto found = idByName_.find(AsciiText::lower(fields_.ClientNume));
        if (found != idByName_.end()) {
            std::optional<ClientRow> row;
            try {
                row = store_.byId(found->second);
            } catch (const std::runtime_error&) {
                row.reset();
            }
            if (row) {
                id_ = found->second;
                // The name stays as typed, so typing "acme" for a stored "ACME" keeps "acme",
                // which Retine_Client later writes back.
                row->ClientNume = fields_.ClientNume;
                row->ClientAfisazaObservatii = row->ClientAfisazaObservatii.value_or(false);
                fields_ = std::move(*row);
            }
        }
    }
    delegate_.Populeaza_cboDelegatNume(kept_, id_);
}

void ClientSection::clearDetails() {
    ClientRow cleared;
    cleared.ClientNume = std::move(fields_.ClientNume);
    cleared.ClientAfisazaObservatii = false;
    fields_ = std::move(cleared);
    id_ = 0;
}

void ClientSection::Retine_Client() {
    if (!kept_ || fields_.ClientNume.empty()) return;
    // A row removed since the match (or by a rolled-back save) is added again.
    if (id_ != 0 && store_.update(id_, fields_)) return;
    // The new row becomes the client and is indexed at once, so typing its name again matches
    // without refilling the list.
    id_ = store_.add(fields_);
    idByName_[AsciiText::lower(fields_.ClientNume)] = id_;
    items_.insert(fields_.ClientNume);
}

}  // namespace quorint
