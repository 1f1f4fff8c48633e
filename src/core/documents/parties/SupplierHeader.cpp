/*
 * Builds the editor's supplier header labels from the supplier store. Populeaza_Campuri_Furnizor
 * fills the name, address and registration labels, plus the supplier ID and VAT flag, from the
 * supplier row. Populeaza_Campuri_Iban_Banca fills only the IBAN and bank labels, from the active
 * account, so a full header needs both calls. furnizorNume reads the name back out of its label.
 */
#include "core/documents/parties/SupplierHeader.h"

#include <optional>
#include <stdexcept>
#include <string_view>

#include "core/configuration/SupplierStore.h"

namespace quorint {

namespace {

// This is the name caption plus the blank that label() adds, so a bare "Furnizor:" does not match
// and furnizorNume gives an empty name.
constexpr std::string_view kNamePrefix = "Furnizor: ";

// The label's caption ends with ":"; a value follows it after a blank.
std::string label(std::string_view caption, const std::string& value) {
    if (value.empty()) return std::string(caption);
    return std::string(caption) + " " + value;
}

// The label shows "&" as an accelerator marker unless it is doubled.
std::string doubledAmpersands(const std::string& text) {
    std::string result;
    for (char c : text) {
        result += c;
        if (c == '&') result += '&';
    }
    return result;
}

// Example: "A&&B" becomes "A&B", and a lone "&" stays.
std::string singleAmpersands(std::string_view text) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        result += text[i];
        if (text[i] == '&' && i + 1 < text.size() && text[i + 1] == '&') ++i;
    }
    return result;
}

}  // namespace

SupplierHeader::SupplierHeader(Database& db) : db_(db) {}

void SupplierHeader::Populeaza_Campuri_Furnizor() {
    SupplierRow row;
    try {
        row = SupplierStore(db_).load();
    } catch (const std::runtime_error&) {
        row = {};
    }
    // A default SupplierLabels holds the bare captions, so each label below is its caption
    // followed by the value.
    const SupplierLabels bare;
    // Only the name is ampersand-doubled; the other values go into their labels as read.
    labels_.lblFurnizorNume = label(bare.lblFurnizorNume, doubledAmpersands(row.FurnizorNume));
    labels_.lblFurnizorSediu = label(bare.lblFurnizorSediu, row.FurnizorSediu);
    labels_.lblFurnizorJudet = label(bare.lblFurnizorJudet, row.FurnizorJudet);
    labels_.lblFurnizorCodFiscal = label(bare.lblFurnizorCodFiscal, row.FurnizorCodFiscal);
    labels_.lblFurnizorNrRegCom = label(bare.lblFurnizorNrRegCom, row.FurnizorNrRegCom);
    labels_.lblFurnizorCapitalSoc = label(bare.lblFurnizorCapitalSoc, row.FurnizorCapitalSoc);
    labels_.lblFurnizorTelefon = label(bare.lblFurnizorTelefon, row.FurnizorTelefon);
    labels_.lblFurnizorEmail = label(bare.lblFurnizorEmail, row.FurnizorEmail);
    labels_.lblFurnizorWeb = label(bare.lblFurnizorWeb, row.FurnizorWeb);
    labels_.lblFurnizorPunctLucru = label(bare.lblFurnizorPunctLucru, row.FurnizorPunctLucru);
    supplierId_ = row.ID;
    // Stored inverted: false is a payer, true and NULL are not.
    platitorTVA_ = row.FurnizorPlatitorTVA == false;
}

void SupplierHeader::Populeaza_Campuri_Iban_Banca() {
    std::optional<SupplierAccountRow> account;
    try {
        account = SupplierStore(db_).activeAccount();
    } catch (const std::runtime_error&) {
        account.reset();
    }
    const SupplierLabels bare;
    labels_.lblFurnizorIban = label(bare.lblFurnizorIban, account ? account->FurnizorIban : "");
    labels_.lblFurnizorBanca = label(bare.lblFurnizorBanca, account ? account->FurnizorBanca : "");
}

std::string SupplierHeader::furnizorNume() const {
    std::string_view shown = labels_.lblFurnizorNume;
    if (shown.starts_with(kNamePrefix)) {
        shown.remove_prefix(kNamePrefix.size());
    } else {
        shown = {};
    }
    return singleAmpersands(shown);
}

}  // namespace quorint
