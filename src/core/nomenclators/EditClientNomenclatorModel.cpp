/*
 * Backs the client edit window. It holds one ClientRow being edited and, when modifying, the ID of
 * its row. Adauga or Modifica fills the fields, set cuts each text to its length in kLimits, and
 * cmdAdauga_Click checks the entries in kRequired order before adding or overwriting the row
 * through ClientStore inside a Transaction. Refusals and failures are shown through the Prompter,
 * and the Outcome tells the window which field gets the focus.
 */
#include "core/nomenclators/EditClientNomenclatorModel.h"

#include <array>
#include <stdexcept>
#include <utility>

#include "core/documents/lines/CharacterLimit.h"
#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/Transaction.h"
#include "core/nomenclators/ClientStore.h"
#include "core/platform/Prompter.h"
#include "core/text/AsciiText.h"
#include "core/text/CountryCodes.h"

namespace quorint {

namespace {

// Pairs a text member of ClientRow with the character count of its box.
struct Limit {
    std::string ClientRow::*field;
    std::size_t characters;
};

constexpr std::array kLimits{
    Limit{&ClientRow::ClientNume, 250},
    Limit{&ClientRow::ClientSediu, 250},
    Limit{&ClientRow::ClientJudet, 125},
    Limit{&ClientRow::ClientCodFiscal, 45},
    Limit{&ClientRow::ClientNrRegCom, 45},
    Limit{&ClientRow::ClientIban, 125},
    Limit{&ClientRow::ClientBanca, 125},
    Limit{&ClientRow::ClientTelefon, 95},
    Limit{&ClientRow::ClientEmail, 95},
    Limit{&ClientRow::ClientObservatii, 95},
    Limit{&ClientRow::Tara, 2},
};

struct Required {
    std::string ClientRow::*field;
    EditClientNomenclatorModel::Field focus;
    const char* message;
    const char* title;
};

// Checked in this order. The country code is tested when the county entry is reached, so name and
// seat are asked for before a bad country is reported.
constexpr std::array kRequired{
    Required{&ClientRow::ClientNume, EditClientNomenclatorModel::Field::txtClientNume,
             "Introduceti numele cumparatorului !", "Nume cumparator"},
    Required{&ClientRow::ClientSediu, EditClientNomenclatorModel::Field::txtClientSediu,
             "Introduceti sediul clientului !", "Sediu cumparator"},
    Required{&ClientRow::ClientJudet, EditClientNomenclatorModel::Field::txtClientJudet,
             "Introduceti judetul clientului !", "Judet cumparator"},
    Required{&ClientRow::ClientCodFiscal, EditClientNomenclatorModel::Field::txtClientCodFiscal,
             "Introduceti codul fiscal sau CNP-ul clientului !", "Cod fiscal / CNP cumparator"},
};

}  // namespace

EditClientNomenclatorModel::EditClientNomenclatorModel(Database& db, Prompter& prompter)
    : db_(db), prompter_(prompter) {
    Adauga();
}

void EditClientNomenclatorModel::Adauga() {
    // ClientAfisazaObservatii starts with a value, so a new client is never written with the flag
    // unset.
    fields_ = ClientRow{.ClientAfisazaObservatii = false};
    id_.reset();
}

bool EditClientNomenclatorModel::Modifica(std::int64_t id) {
    std::optional<ClientRow> row;
    // A read failure counts as no row, and the current fields stay as they were.
    try {
        row = ClientStore(db_).byId(id);
    } catch (const std::runtime_error&) {
        return false;
    }
    if (!row) return false;
    fields_ = std::move(*row);
    // A NULL flag in the stored row reads as unchecked.
    fields_.ClientAfisazaObservatii = fields_.ClientAfisazaObservatii.value_or(false);
    id_ = id;
    return true;
}

std::size_t EditClientNomenclatorModel::maxLength(std::string ClientRow::*field) {
    for (const Limit& limit : kLimits) {
        if (limit.field == field) return limit.characters;
    }
    // Thrown for any member of ClientRow that has no entry in kLimits.
    throw std::invalid_argument("not a field of the client edit window");
}

bool EditClientNomenclatorModel::set(std::string ClientRow::*field, std::string_view text) {
    // CharacterLimit::apply returns the cut text and whether it cut. Example: 50 characters given
    // for ClientCodFiscal are cut to 45, and set returns true.
    CharacterLimit::Result limited = CharacterLimit::apply(text, maxLength(field));
    fields_.*field = std::move(limited.text);
    return limited.cut;
}

EditClientNomenclatorModel::Outcome EditClientNomenclatorModel::cmdAdauga_Click() {
    // A blank country stands for Romania. read returns an empty code when Tara holds no country
    // code, which the loop below reports.
    const std::string country = CountryCodes::read(
        AsciiText::trimWhitespace(fields_.Tara).empty() ? CountryCodes::kRomania : fields_.Tara);
    for (const Required& required : kRequired) {
        // Reached only after the name and seat have passed.
        if (required.field == &ClientRow::ClientJudet && country.empty()) {
            prompter_.showMessage(MessageIcon::Information,
                                  "Tara \"" + fields_.Tara +
                                      "\" nu este un cod de tara (doua litere, ISO 3166-1: RO, "
                                      "DE, FR) !",
                                  "Tara cumparator");
            return {false, Field::txtClientTara};
        }
        // A county is asked of a client in Romania only; a person may have no personal code,
        // and the electronic invoice then states the one the rules give persons.
        if (required.field == &ClientRow::ClientJudet && country != CountryCodes::kRomania) {
            continue;
        }
        // A person passes with an empty fiscal code.
        if (required.field == &ClientRow::ClientCodFiscal && fields_.PersoanaFizica) continue;
        // Blanks alone fill a box no more than nothing does.
        if (AsciiText::trimWhitespace(fields_.*required.field).empty()) {
            prompter_.showMessage(MessageIcon::Information, required.message, required.title);
            return {false, required.focus};
        }
    }
    // Set only after every check passes, so the row stores the code as read and a blank country as
    // Romania's code. A refusal leaves Tara as typed.
    fields_.Tara = country;
    try {
        ClientStore store(db_);
        Transaction transaction(db_);
        if (!id_) {
            // The generated ID is not kept, so id_ stays empty after an add.
            store.add(fields_);
        } else if (!store.update(*id_, fields_)) {
            // Another installation deleted the row while the window was open: writing nothing
            // and closing would pass for a saved change.
            prompter_.showMessage(MessageIcon::Warning, "Clientul nu mai exista in nomenclator !",
                                  "Modifica date client");
            return {false, Field::None};
        }
        // Reached only after an add or a successful update, because the returns above skip it.
        transaction.commit();
    } catch (const std::runtime_error&) {
        // Any runtime_error from the store or the transaction ends here, and nothing is reported
        // as saved.
        prompter_.showMessage(MessageIcon::Error, "Datele clientului nu au putut fi salvate !",
                              caption());
        return {false, Field::None};
    }
    return {true, Field::None};
}

std::string EditClientNomenclatorModel::caption() const {
    // Follows id_, so the caption changes as soon as Modifica succeeds or Adauga resets.
    return id_ ? "Modifica date client" : "Adauga client nou";
}

std::string EditClientNomenclatorModel::buttonCaption() const {
    return id_ ? "Modifica" : "Adauga";
}

}  // namespace quorint
