/*
 * Lists and matches the delegates of the client ClientSection reports, remembering that client in
 * clientId_ so name matches prefer its rows, and at registration writes the delegate back under
 * the registered client and marks it active.
 */
#include "core/documents/parties/DelegateSection.h"

#include <stdexcept>

#include "core/documents/parties/TextLimit.h"

namespace quorint {

DelegateSection::DelegateSection(Database& db) : store_(db) {}

void DelegateSection::Populeaza_cboDelegatNume(bool clientsKept, std::int64_t clientId) {
    clear();
    items_.clear();
    // Without a kept client nomenclator the client is forgotten too, so a later match has no
    // client to prefer.
    clientId_ = clientsKept ? clientId : 0;
    if (!clientsKept) return;
    std::vector<DelegateRow> rows;
    try {
        rows = store_.ofClient(clientId);
    } catch (const std::runtime_error&) {
        return;
    }
    std::vector<std::string> names;
    const DelegateRow* active = nullptr;
    for (const auto& row : rows) {
        names.push_back(row.DelegatNume);
        // Should several rows say "activ", the last one listed is proposed.
        if (row.DelegatActiv == "activ") active = &row;
    }
    items_.assign(std::move(names));
    // Proposing goes through setName, so the active delegate's identity card and vehicle are
    // filled too.
    if (active != nullptr) setName(active->DelegatNume);
}

bool DelegateSection::setName(std::string name) {
    const bool cut = TextLimit::cut(name, kNameLimit);
    name_ = std::move(name);
    Pune_dateDelegat();
    return cut;
}

void DelegateSection::Pune_dateDelegat() {
    id_ = 0;
    ci_.clear();
    auto_.clear();
    if (name_.empty()) return;
    std::optional<DelegateRow> match;
    try {
        match = store_.byName(name_, clientId_);
    } catch (const std::runtime_error&) {
        return;
    }
    if (!match) return;
    id_ = match->ID;
    ci_ = match->DelegatCI;
    auto_ = match->DelegatAuto;
}

void DelegateSection::clear() {
    name_.clear();
    ci_.clear();
    auto_.clear();
    id_ = 0;
}

void DelegateSection::Retine_Delegat(std::int64_t clientId) {
    if (name_.empty()) return;
    DelegateRow edited{.ID = id_,
                       .ClientID = clientId,
                       .DelegatNume = name_,
                       .DelegatCI = ci_,
                       .DelegatAuto = auto_,
                       .DelegatActiv = "activ"};
    const std::optional<DelegateRow> remembered =
        id_ != 0 ? store_.byId(id_) : std::optional<DelegateRow>{};
    // Example: a delegate matched among client 3's rows and registered for client 5 gets a new row
    // for 5, and client 3's row is left as it is.
    if (remembered && remembered->ClientID == clientId) {
        if (!store_.holds(edited)) store_.update(edited);
    } else {
        id_ = store_.add(edited);
    }
    store_.markActive(id_);
    clientId_ = clientId;
}

}  // namespace quorint
