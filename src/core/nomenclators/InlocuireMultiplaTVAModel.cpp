#include "core/nomenclators/InlocuireMultiplaTVAModel.h"

#include <stdexcept>

#include "core/configuration/VatRateStore.h"
#include "core/documents/lines/VatRateItem.h"
#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/Transaction.h"
#include "core/nomenclators/NomenclatorModel.h"
#include "core/nomenclators/ProductStore.h"
#include "core/platform/Prompter.h"

namespace quorint {

InlocuireMultiplaTVAModel::InlocuireMultiplaTVAModel(Database& db, Prompter& prompter,
                                                     NomenclatorModel& list)
    : db_(db), prompter_(prompter), list_(list) {
    try {
        for (const VatRateRow& rate : VatRateStore(db_).list()) {
            rateItems_.push_back(VatRateItem::text(rate));
        }
    } catch (const std::runtime_error&) {
        rateItems_.clear();
    }
    // The second rate is the one most often replaced into; a company with a single rate gets
    // that one.
    if (rateItems_.size() >= 2) {
        selected_ = 1;
    } else if (!rateItems_.empty()) {
        selected_ = 0;
    }
}

void InlocuireMultiplaTVAModel::selectCotaTVA(std::size_t index) {
    if (index < rateItems_.size()) selected_ = index;
}

bool InlocuireMultiplaTVAModel::cmdInlocuieste_Click(const Progress& progress) {
    if (!selected_) return false;
    const std::string& rate = rateItems_[*selected_];
    const auto& products = list_.products();
    try {
        ProductStore store(db_);
        // Half the rows with the new rate and half with the old would leave the user unable
        // to tell which were changed: all of them land, or none.
        Transaction transaction(db_);
        for (const std::size_t row : list_.selectedProducts()) {
            store.setRate(products[row].ID, rate);
            note_ = products[row].nrCrt + ": " + products[row].row.DenumireProdus;
            if (progress) progress(note_);
        }
        transaction.commit();
    } catch (const std::runtime_error&) {
        note_ = kNote;
        prompter_.showMessage(MessageIcon::Error, "Cota TVA nu a putut fi inlocuita !",
                              "Inlocuire multipla cota TVA !");
        return false;
    }
    list_.Populeaza_ListView2();
    prompter_.showMessage(MessageIcon::Information,
                          "Cota TVA a fost inlocuita in randurile selectate !",
                          "Inlocuire multipla cota TVA !");
    return true;
}

}  // namespace quorint
