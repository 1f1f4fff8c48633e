/*
 * Lists the issuers, matches the typed name to fill the id and CNP, and at registration adds or
 * rewrites the issuer, marks it active and lists again.
 */
#include "core/documents/parties/IssuerSection.h"

#include <stdexcept>

#include "core/documents/parties/TextLimit.h"

namespace quorint {

IssuerSection::IssuerSection(Database& db) : store_(db) {}

void IssuerSection::Populeaza_cboEmitentNume() {
    items_.clear();
    std::vector<IssuerRow> rows;
    try {
        rows = store_.all();
    } catch (const std::runtime_error&) {
        // A failing read leaves the list empty and the current name and CNP as they were.
        return;
    }
    std::vector<std::string> names;
    const IssuerRow* active = nullptr;
    for (const auto& row : rows) {
        names.push_back(row.EmitentNume);
        if (row.EmitentActiv == "activ") active = &row;
    }
    items_.assign(std::move(names));
    if (active != nullptr) setName(active->EmitentNume);
}

bool IssuerSection::setName(std::string name) {
    const bool cut = TextLimit::cut(name, kNameLimit);
    name_ = std::move(name);
    Pune_dateEmitent();
    return cut;
}

void IssuerSection::Pune_dateEmitent() {
    // Resetting first means an empty or unmatched name leaves id 0 and an empty CNP.
    id_ = 0;
    cnp_.clear();
    if (name_.empty()) return;
    std::optional<IssuerRow> match;
    try {
        match = store_.byName(name_);
    } catch (const std::runtime_error&) {
        return;
    }
    if (!match) return;
    id_ = match->ID;
    cnp_ = match->EmitentCNP;
}

void IssuerSection::Retine_Emitent() {
    if (name_.empty()) return;
    // A row removed since the match (or by a rolled-back save) is added again.
    if (id_ == 0 || !store_.update(id_, name_, cnp_)) {
        id_ = store_.add({.EmitentNume = name_, .EmitentCNP = cnp_, .EmitentActiv = "activ"});
    }
    store_.markActive(id_);
    // Refilling proposes whichever row reads "activ" through setName, reading its id and CNP
    // again.
    Populeaza_cboEmitentNume();
}

}  // namespace quorint
