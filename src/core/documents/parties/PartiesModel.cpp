/*
 * Owns the editor's party sections and ties them to the company settings: open loads the three
 * tick boxes and fills each list, each tick box change is saved at once, and Retine_Parti writes
 * client, issuer and delegate in one Transaction.
 */
#include "core/documents/parties/PartiesModel.h"

#include <stdexcept>

#include "core/configuration/SetariStore.h"
#include "core/foundation/storage/Transaction.h"

namespace quorint {

// Members are built in declaration order, so delegate_ exists before client_ takes a reference to
// it.
PartiesModel::PartiesModel(Database& db, const Clock& clock, Prompter& prompter)
    : db_(db),
      supplier_(db),
      delegate_(db),
      client_(db, delegate_),
      issuer_(db),
      product_(db),
      observations_(db),
      dates_(db, clock, prompter) {}

void PartiesModel::Populeaza_Furnizor() {
    supplier_.Populeaza_Campuri_Furnizor();
    supplier_.Populeaza_Campuri_Iban_Banca();
}

void PartiesModel::open() {
    AutoUpdateSwitches switches;
    try {
        switches = SetariStore(db_).loadAutoUpdateSwitches();
    } catch (const std::runtime_error&) {
        switches = {};
    }
    // The name is cleared first, then the other details, since clearDetails keeps the name.
    if (switches.AutoActualizareClienti) client_.details().ClientNume.clear();
    client_.clearDetails();
    client_.setKept(switches.AutoActualizareClienti);
    issuer_.Populeaza_cboEmitentNume();
    product_.setKept(switches.AutoActualizareProduse);
    // kept must be set before the fill, which reads it.
    observations_.setKept(switches.AutoActualizareObservatii);
    observations_.Populeaza_cboObservatii();
    dates_.open();
}

void PartiesModel::setClientsKept(bool kept) {
    client_.setKept(kept);
    saveSwitches();
}

void PartiesModel::setProductsKept(bool kept) {
    product_.setKept(kept);
    saveSwitches();
}

void PartiesModel::setObservationsKept(bool kept) {
    observations_.setKept(kept);
    saveSwitches();
}

void PartiesModel::saveSwitches() {
    try {
        SetariStore(db_).saveAutoUpdateSwitches(
            {.AutoActualizareClienti = client_.kept(),
             .AutoActualizareProduse = product_.kept(),
             .AutoActualizareObservatii = observations_.kept()});
    } catch (const std::runtime_error&) {
        // The boxes act for this run; the company keeps its earlier choice.
    }
}

std::int64_t PartiesModel::Retine_Parti() {
    Transaction transaction(db_);
    client_.Retine_Client();
    issuer_.Retine_Emitent();
    // The delegate comes after the client because it is stored under the client id that
    // Retine_Client fixes, possibly a new one.
    delegate_.Retine_Delegat(client_.id());
    // A throw from any step above skips the commit.
    transaction.commit();
    return client_.id();
}

void PartiesModel::clearClientAfterSave() {
    client_.clearDetails();
    client_.Populeaza_cboClientNume();
}

}  // namespace quorint
