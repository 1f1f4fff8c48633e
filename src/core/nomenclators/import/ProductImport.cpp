/*
 * Turns mapped CSV rows into product records and adds them to the nomenclator. check passes every
 * row through an ImportRow that records refused cells in a shared problem list, and only rows
 * without refusals become candidates. write then adds the candidates in one immediate transaction,
 * skipping any whose currency and normalized name already exists or was taken by an earlier
 * candidate. The constructor loads the VAT flag and the company's rate items, which check and
 * rateItem rely on.
 */
#include "core/nomenclators/import/ProductImport.h"

#include "core/configuration/SupplierStore.h"
#include "core/configuration/VatRateStore.h"
#include "core/documents/lines/VatRateItem.h"
#include "core/foundation/storage/Transaction.h"
#include "core/nomenclators/EditProdusNomenclatorModel.h"
#include "core/nomenclators/ProductStore.h"
#include "core/nomenclators/import/DuplicateKeys.h"
#include "core/nomenclators/import/ImportRow.h"
#include "core/nomenclators/import/ImportSource.h"
#include "core/text/AmountInput.h"
#include "core/text/AsciiText.h"

namespace quorint {

namespace {

using F = ImportFields::Product;

// Joins with ", " to list the company's rate items in refusals.
std::string listed(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
    return text;
}

}  // namespace

// Rate items are kept as their display text, the form rateItem returns and check stores in
// CotaTVA; database errors from either store are not caught here.
ProductImport::ProductImport(Database& db) : db_(db) {
    platitorTVA_ = SupplierStore(db_).load().FurnizorPlatitorTVA == false;
    for (const VatRateRow& rate : VatRateStore(db_).list()) {
        rateItems_.push_back(VatRateItem::text(rate));
    }
}

// Two attempts: the cell as a whole item text compared by headerKey, then the cell as a percent.
std::string ProductImport::rateItem(const std::string& cell, std::string& problem) const {
    const std::string key = ImportFields::headerKey(cell);
    for (const std::string& item : rateItems_) {
        if (ImportFields::headerKey(item) == key) return item;
    }
    std::string_view number = cell;
    // A trailing % is dropped and blanks trimmed, so "19 %" reads as 19.
    if (number.ends_with('%')) number = AsciiText::trimBlanks(number.substr(0, number.size() - 1));
    // A cell that is neither an item text nor a number is refused with the list of items.
    const std::optional<Amount> percent = AmountInput::read(number);
    if (!percent) {
        problem = "\"" + cell + "\" nu este o cota TVA a firmei (" + listed(rateItems_) + ").";
        return {};
    }
    std::vector<std::string> matching;
    for (const std::string& item : rateItems_) {
        if (VatRateItem::percent(item) == *percent) matching.push_back(item);
    }
    // Exactly one item with that percent is accepted; none is refused, and several (two items both
    // at 19) are refused, naming the matching items and asking for the whole text.
    if (matching.size() == 1) return matching.front();
    if (matching.empty()) {
        problem =
            "cota TVA \"" + cell + "\" nu este intre cotele firmei (" + listed(rateItems_) + ").";
    } else {
        problem = "cota TVA \"" + cell + "\" se potriveste cu mai multe cote ale firmei (" +
                  listed(matching) + "): scrieti cota intreaga, de exemplu \"" + matching.front() +
                  "\".";
    }
    // Empty after setting problem; callers test problem, not the result.
    return {};
}

ProductImport::Checked ProductImport::check(const ImportSource& source,
                                            const ImportFields::Mapping& mapping) const {
    Checked checked;
    checked.candidates.reserve(source.rows().size());
    for (const CsvRecord& record : source.rows()) {
        // The row appends each refusal to checked.problems, so problems gathers the faults of all
        // rows while candidates only gets rows without faults.
        ImportRow row(source, record, mapping, checked.problems);
        ProductRow product;
        product.DenumireProdus =
            row.limited(F::DenumireProdus, EditProdusNomenclatorModel::kNameMaxCharacters)
                .value_or("");
        // The name is required whatever limited returned: an empty cell text refuses the row.
        if (row.text(F::DenumireProdus).empty()) {
            row.refuse(F::DenumireProdus, "lipseste denumirea produsului.");
        }
        const std::optional<std::string> unit =
            row.limited(F::UM, EditProdusNomenclatorModel::kUnitMaxCharacters);
        // Only an empty value that is present is refused here; when limited gives nullopt this
        // line adds no message and UM stays empty.
        if (unit && unit->empty()) row.refuse(F::UM, "lipseste unitatea de masura.");
        product.UM = unit.value_or("");
        const std::optional<std::string> price =
            row.limited(F::PretUnitar, EditProdusNomenclatorModel::kPriceMaxCharacters);
        if (price && price->empty()) {
            row.refuse(F::PretUnitar, "lipseste pretul unitar.");
        } else if (price && !AmountInput::read(*price)) {
            row.refuse(F::PretUnitar, "pretul \"" + *price +
                                          "\" nu este un numar: cifre, cu \".\" pentru "
                                          "zecimale (12.50), fara separator de mii.");
        }
        product.PretUnitar = price.value_or("");
        const std::string currency = AsciiText::upper(row.text(F::Moneda));
        // Compared upper-cased: empty or "lei" becomes RON, RON, EUR and USD are kept, and
        // anything else refuses the row, leaving Moneda at its default.
        if (currency.empty() || currency == "LEI") {
            product.Moneda = "RON";
        } else if (currency == "RON" || currency == "EUR" || currency == "USD") {
            product.Moneda = currency;
        } else {
            row.refuse(F::Moneda,
                       "moneda \"" + row.text(F::Moneda) + "\" nu este RON, EUR sau USD.");
        }
        // An empty cell reads as true; the value is only stored on the VAT-payer branch.
        const bool included = row.yesNo(F::PretUnitarIncExcTVA, true);
        if (platitorTVA_) {
            product.PretUnitarIncExcTVA = included;
            const std::string cell = row.text(F::CotaTVA);
            std::string problem;
            if (cell.empty()) {
                row.refuse(F::CotaTVA, "lipseste cota TVA.");
            } else if (product.CotaTVA = rateItem(cell, problem); !problem.empty()) {
                row.refuse(F::CotaTVA, problem);
            }
        } else {
            // Otherwise the file's rate and include-VAT mark are ignored: CotaTVA "0" and prices
            // marked as including VAT.
            product.PretUnitarIncExcTVA = true;
            product.CotaTVA = "0";
        }
        // Only rows without refusals become candidates, each keeping its file row number for the
        // summary.
        if (!row.refused()) checked.candidates.push_back({row.number(), std::move(product)});
    }
    return checked;
}

ImportSummary ProductImport::write(const std::vector<Candidate>& candidates) {
    ImportSummary summary;
    // The nomenclator is read under the write lock, so another installation adding the same
    // product meanwhile cannot slip between the check and the writing.
    Transaction transaction(db_, Transaction::Mode::Immediate);
    ProductStore store(db_);
    DuplicateKeys names("un produs din nomenclator");
    // Key is the upper-cased currency, a newline, then DuplicateKeys::name of the name: "eur" and
    // "EUR" with the same name collide, while the same name in RON and EUR does not.
    const auto key = [](std::string_view currency, std::string_view name) {
        return AsciiText::upper(currency) + '\n' + DuplicateKeys::name(name);
    };
    // Existing products are registered with row 0, candidates later with their file row.
    for (const ProductStore::Key& listed : store.keys()) {
        names.add(key(listed.Moneda, listed.DenumireProdus), 0);
    }
    for (const Candidate& candidate : candidates) {
        std::string name = key(candidate.product.Moneda, candidate.product.DenumireProdus);
        // A non-empty reason means the key was seen before; the candidate is listed as skipped and
        // not written.
        if (std::string reason = names.seen(name, "aceeasi denumire si moneda ca ");
            !reason.empty()) {
            summary.skipped.push_back({candidate.row, candidate.product.DenumireProdus, reason});
            continue;
        }
        store.add(candidate.product);
        // Registered after adding, so a later row with the same key is skipped against this one.
        names.add(std::move(name), candidate.row);
        ++summary.imported;
    }
    // Commit comes after the loop, so a throw from any add leaves it unreached.
    transaction.commit();
    return summary;
}

}  // namespace quorint
