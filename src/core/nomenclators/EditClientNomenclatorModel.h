#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/nomenclators/ClientRow.h"

namespace quorint {

class Database;
class Prompter;

// The client edit window (`frmEditClientNomenclator`): a new client ("Adauga client nou") or
// the fields of a listed one ("Modifica date client"), checked and written in one go.
class EditClientNomenclatorModel {
  public:
    // The field the window puts the focus on after a refusal.
    enum class Field {
        None,
        txtClientNume,
        txtClientSediu,
        txtClientJudet,
        txtClientCodFiscal,
        txtClientTara
    };
    struct Outcome {
        bool done = false;
        Field focus = Field::None;
    };

    EditClientNomenclatorModel(Database& db, Prompter& prompter);

    // Empty fields, for adding.
    void Adauga();
    // The fields of row `id`, for modifying; false (nothing changes) when there is no such row.
    bool Modifica(std::int64_t id);

    // Sets a text field, cut to its box's length; true when something was cut.
    bool set(std::string ClientRow::*field, std::string_view text);
    void setAfisazaObservatii(bool shown) { fields_.ClientAfisazaObservatii = shown; }
    // A person rather than a business: no fiscal code is asked.
    void setPersoanaFizica(bool person) { fields_.PersoanaFizica = person; }
    // The length of a field's box, in characters.
    static std::size_t maxLength(std::string ClientRow::*field);

    // The button ("Adauga" or "Modifica"): checks the required fields in order (the county
    // only in Romania, after the country is known; the fiscal code only of a business), then
    // adds the client or overwrites the row with its ID. When it is done the window closes
    // and the client list is rebuilt.
    Outcome cmdAdauga_Click();

    const ClientRow& fields() const { return fields_; }
    std::string caption() const;
    std::string buttonCaption() const;

  private:
    Database& db_;
    Prompter& prompter_;
    ClientRow fields_;
    // The row being modified; none while adding.
    std::optional<std::int64_t> id_;
};

}  // namespace quorint
