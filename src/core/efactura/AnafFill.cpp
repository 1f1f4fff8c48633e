/*
 * Fills a company window from the tax register's record for the fiscal code typed in it. Each
 * window-specific Completeaza overload copies the window into a Fields, passes it to the Fields
 * overload, and writes the result back. The Fields overload looks the code up through
 * AnafLookupModel, collects every field that really differs into one yes/no question through the
 * Prompter, and then applies the register's values. kTextFields, kClientMembers and
 * kSupplierFields list the same six fields in the same order, so index i means the same field in
 * all three; the copy loops depend on that.
 */
#include "core/efactura/AnafFill.h"

#include <iterator>
#include <string_view>

#include "core/configuration/supplier/SupplierModel.h"
#include "core/documents/parties/ClientSection.h"
#include "core/efactura/AddressReader.h"
#include "core/efactura/AnafLookupModel.h"
#include "core/nomenclators/EditClientNomenclatorModel.h"
#include "core/platform/Prompter.h"
#include "core/text/CountryCodes.h"

namespace quorint {

namespace {

// A field of Fields with the caption the question names it by.
struct TextField {
    // A pointer to a member, so that the question pass and the apply pass both read and write
    // Fields through this one table.
    std::string AnafFill::Fields::*member;
    const char* caption;
};

// Index 0 is the name and index 3 the fiscal code; kClientMembers and kSupplierFields follow this
// order entry for entry.
constexpr TextField kTextFields[] = {
    {&AnafFill::Fields::name, "Denumire"},
    {&AnafFill::Fields::address, "Sediu"},
    {&AnafFill::Fields::county, "Judet"},
    {&AnafFill::Fields::fiscalCode, "Cod fiscal"},
    {&AnafFill::Fields::tradeRegister, "Nr. Reg. Com."},
    {&AnafFill::Fields::telephone, "Telefon"},
};

struct FlagField {
    std::optional<bool> AnafFill::Fields::*member;
    const char* caption;
};

// A window without VAT choices leaves these unset, and both flag loops in Completeaza then skip
// them.
constexpr FlagField kFlagFields[] = {
    {&AnafFill::Fields::vatPayer, "Platitor TVA"},
    {&AnafFill::Fields::vatOnCollection, "TVA la incasare"},
};

// Blanks, letter case and diacritics typed or left out are no difference worth a question:
// "021 318 45 70" is the register's "0213184570", and stays as the user wrote it.
bool same(std::string_view a, std::string_view b) {
    // Compares the folded text with spaces, tabs and line breaks removed, so two values that
    // differ only in those ways count as equal.
    const auto comparable = [](std::string_view text) {
        std::string kept;
        for (const char c : AddressReader::folded(text)) {
            if (c != ' ' && c != '\t' && c != '\r' && c != '\n') kept += c;
        }
        return kept;
    };
    return comparable(a) == comparable(b);
}

// The code asked for names the company the register answered about (the client refuses any
// other), so the register's form of it, "RO" for a VAT payer, is taken without a question.
bool isCode(std::string AnafFill::Fields::*member) {
    // Member pointers are compared, so only the fiscalCode entry of kTextFields qualifies.
    return member == &AnafFill::Fields::fiscalCode;
}

const char* yesNo(bool value) { return value ? "Da" : "Nu"; }

// Both flags are always set here, which lets Completeaza dereference the register's flags without
// a check.
AnafFill::Fields registerFields(const AnafCompany& company) {
    AnafFill::Fields fields;
    fields.name = company.name;
    fields.address = company.address;
    fields.county = company.county;
    fields.fiscalCode = company.fiscalCode();
    fields.tradeRegister = company.tradeRegister;
    fields.telephone = company.telephone;
    fields.vatPayer = company.vatPayer;
    fields.vatOnCollection = company.vatOnCollection;
    return fields;
}

// The VAT flags stay unset because a client row carries none, so no client window is asked about
// them.
AnafFill::Fields ofClient(const ClientRow& row) {
    AnafFill::Fields fields;
    fields.name = row.ClientNume;
    fields.address = row.ClientSediu;
    fields.county = row.ClientJudet;
    fields.fiscalCode = row.ClientCodFiscal;
    fields.tradeRegister = row.ClientNrRegCom;
    fields.telephone = row.ClientTelefon;
    return fields;
}

// The client fields the register fills, in the order of Fields.
constexpr std::string ClientRow::*kClientMembers[] = {
    &ClientRow::ClientNume,      &ClientRow::ClientSediu,    &ClientRow::ClientJudet,
    &ClientRow::ClientCodFiscal, &ClientRow::ClientNrRegCom, &ClientRow::ClientTelefon,
};

// Same order as kTextFields, so the supplier's field at index i is read into, and written back
// from, the Fields member at index i.
constexpr SupplierModel::Field kSupplierFields[] = {
    SupplierModel::Field::FurnizorNume,     SupplierModel::Field::FurnizorSediu,
    SupplierModel::Field::FurnizorJudet,    SupplierModel::Field::FurnizorCodFiscal,
    SupplierModel::Field::FurnizorNrRegCom, SupplierModel::Field::FurnizorTelefon,
};

}  // namespace

AnafFill::AnafFill(AnafLookupModel& lookup, Prompter& prompter)
    : lookup_(lookup), prompter_(prompter) {}

bool AnafFill::Completeaza(Fields& fields) {
    // Cauta has already told the user why when it returns nothing, so this method only reports
    // false.
    const std::optional<AnafCompany> company = lookup_.Cauta(fields.fiscalCode);
    if (!company) return false;
    const Fields found = registerFields(*company);

    std::string differences;
    for (const TextField& field : kTextFields) {
        const std::string& mine = fields.*field.member;
        const std::string& theirs = found.*field.member;
        // No question for the fiscal code, for an empty value on either side, or for a value that
        // differs only in blanks, case or diacritics. For example, an empty address is filled
        // later without being listed here.
        if (isCode(field.member) || mine.empty() || theirs.empty() || same(mine, theirs)) {
            continue;
        }
        differences +=
            "\n" + std::string(field.caption) + ": \"" + mine + "\" -> \"" + theirs + "\"";
    }
    for (const FlagField& field : kFlagFields) {
        const std::optional<bool>& mine = fields.*field.member;
        const bool theirs = *(found.*field.member);
        // A flag the window does not have is never asked about.
        if (!mine || *mine == theirs) continue;
        differences +=
            "\n" + std::string(field.caption) + ": " + yesNo(*mine) + " -> " + yesNo(theirs);
    }
    // The question is asked only when something is listed; with no differences, replace stays
    // false and no dialog appears.
    const bool replace =
        !differences.empty() &&
        prompter_.askYesNo(MessageIcon::Question,
                           "Datele din registrul ANAF difera de cele completate:\n" + differences +
                               "\n\nInlocuiti datele completate cu cele din registrul ANAF ?",
                           AnafLookupModel::kTitle);

    for (const TextField& field : kTextFields) {
        std::string& mine = fields.*field.member;
        const std::string& theirs = found.*field.member;
        // A value the register leaves empty never clears what the window holds.
        if (theirs.empty()) continue;
        // The code always takes the register's form, and an empty field is always filled. A
        // differing field changes only after a yes; a field that is merely "the same" keeps the
        // user's spelling even then.
        if (isCode(field.member) || mine.empty() || (replace && !same(mine, theirs))) {
            mine = theirs;
        }
    }
    for (const FlagField& field : kFlagFields) {
        std::optional<bool>& mine = fields.*field.member;
        // Flags change only after a yes; a flag that already matched is rewritten with the same
        // value.
        if (mine && replace) mine = found.*field.member;
    }
    return true;
}

bool AnafFill::Completeaza(ClientSection& client) {
    // Copied before setName runs, so the IBAN, bank, e-mail and remarks the user typed can be put
    // back afterwards. Only the non-empty ones are restored.
    const ClientRow before = client.fields();
    Fields fields = ofClient(before);
    if (!Completeaza(fields)) return false;
    if (fields.name != before.ClientNume) {
        client.setName(fields.name);
        ClientRow& details = client.details();
        for (std::string ClientRow::*typed :
             {&ClientRow::ClientIban, &ClientRow::ClientBanca, &ClientRow::ClientEmail,
              &ClientRow::ClientObservatii}) {
            if (!(before.*typed).empty()) details.*typed = before.*typed;
        }
        // The flag for showing remarks is restored only together with remarks the user had typed.
        if (!before.ClientObservatii.empty()) {
            details.ClientAfisazaObservatii = before.ClientAfisazaObservatii;
        }
    }
    // The name went through setName above, with its matching.
    ClientRow& details = client.details();
    // Starts at 1 because index 0, the name, was already set through setName.
    for (std::size_t i = 1; i < std::size(kClientMembers); ++i) {
        details.*kClientMembers[i] = fields.*kTextFields[i].member;
    }
    // The register holds businesses of Romania only.
    details.Tara = CountryCodes::kRomania;
    // Every company in the register is a business, never a natural person.
    details.PersoanaFizica = false;
    return true;
}

bool AnafFill::Completeaza(EditClientNomenclatorModel& client) {
    Fields fields = ofClient(client.fields());
    if (!Completeaza(fields)) return false;
    // Starts at 0: the nomenclator window has no name matching, so the name is set like the other
    // fields.
    for (std::size_t i = 0; i < std::size(kClientMembers); ++i) {
        client.set(kClientMembers[i], fields.*kTextFields[i].member);
    }
    client.set(&ClientRow::Tara, CountryCodes::kRomania);
    client.setPersoanaFizica(false);
    return true;
}

bool AnafFill::Completeaza(SupplierModel& supplier) {
    Fields fields;
    // Reads the six supplier texts into Fields in the shared order; the VAT flags are set next, so
    // both are present when written back.
    for (std::size_t i = 0; i < std::size(kSupplierFields); ++i) {
        fields.*kTextFields[i].member = supplier.text(kSupplierFields[i]);
    }
    fields.vatPayer = supplier.platitorTVA();
    fields.vatOnCollection = supplier.tvaLaIncasare();
    if (!Completeaza(fields)) return false;
    for (std::size_t i = 0; i < std::size(kSupplierFields); ++i) {
        supplier.setText(kSupplierFields[i], fields.*kTextFields[i].member);
    }
    supplier.setPlatitorTVA(*fields.vatPayer);
    // VAT on collection is kept only for a VAT payer. For example, if the register answers "not a
    // payer", the flag is saved as false whatever the register says about collection.
    supplier.setTvaLaIncasare(*fields.vatPayer && *fields.vatOnCollection);
    return true;
}

}  // namespace quorint
