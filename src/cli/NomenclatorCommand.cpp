/*
 * Prints the clients and products nomenclators as the nomenclator window lists them, either as
 * tab-separated lines or as a JSON array. Each command opens a NomenclatorModel on one tab. The
 * text form prints the model's own cells for each row, flattened to one line each. The JSON form
 * reads the raw row fields instead, so its keys are column names and its values keep their types.
 */
#include "cli/NomenclatorCommand.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "cli/CliApplication.h"
#include "core/nomenclators/NomenclatorModel.h"

namespace quorint {

namespace {

using Json = nlohmann::json;

// An unset tri-state becomes JSON null instead of false, so "not set" stays distinct from "no".
Json yesNo(std::optional<bool> value) { return value ? Json(*value) : Json(nullptr); }

// A cell on one line of a tab-separated table: an address typed on two lines, or a tab,
// would otherwise split its row.
std::string flat(std::string cell) {
    // A tab, a newline or a carriage return each becomes one space; "Str. A\nNr. 3" prints as
    // "Str. A Nr. 3".
    for (char& c : cell) {
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    }
    return cell;
}

void printRow(std::ostream& out, const std::vector<std::string>& cells) {
    // Tabs go only between cells, so a row of three cells has two tabs and no trailing tab.
    for (std::size_t i = 0; i < cells.size(); ++i) out << (i == 0 ? "" : "\t") << flat(cells[i]);
    out << '\n';
}

}  // namespace

NomenclatorCommand::NomenclatorCommand(Database& db, Prompter& prompter, std::ostream& out)
    : db_(db), prompter_(prompter), out_(out) {}

int NomenclatorCommand::clients(bool json) {
    NomenclatorModel model(db_, prompter_);
    // Deschide on the Clienti tab loads the client list that clients() and clientCells() read.
    model.Deschide(NomenclatorModel::Tab::Clienti);
    if (!json) {
        // The text form uses the window's formatted cells, so it matches what the window shows.
        for (std::size_t i = 0; i < model.clients().size(); ++i)
            printRow(out_, model.clientCells(i));
        return CliApplication::kDone;
    }
    Json list = Json::array();
    for (const auto& line : model.clients()) {
        const ClientRow& c = line.row;
        // The JSON form writes the stored fields by their column names; a missing
        // display-observations flag becomes null.
        list.push_back({{"ID", line.ID},
                        {"ClientNume", c.ClientNume},
                        {"ClientSediu", c.ClientSediu},
                        {"ClientJudet", c.ClientJudet},
                        {"ClientCodFiscal", c.ClientCodFiscal},
                        {"ClientNrRegCom", c.ClientNrRegCom},
                        {"ClientIban", c.ClientIban},
                        {"ClientBanca", c.ClientBanca},
                        {"ClientTelefon", c.ClientTelefon},
                        {"ClientEmail", c.ClientEmail},
                        {"ClientObservatii", c.ClientObservatii},
                        {"ClientAfisazaObservatii", yesNo(c.ClientAfisazaObservatii)},
                        {"Tara", c.Tara},
                        {"PersoanaFizica", c.PersoanaFizica}});
    }
    // Indented by two spaces; an empty nomenclator prints "[]".
    out_ << list.dump(2) << '\n';
    return CliApplication::kDone;
}

int NomenclatorCommand::products(bool json) {
    NomenclatorModel model(db_, prompter_);
    // Same pattern as clients, on the Produse tab.
    model.Deschide(NomenclatorModel::Tab::Produse);
    if (!json) {
        for (std::size_t i = 0; i < model.products().size(); ++i) {
            printRow(out_, model.productCells(i));
        }
        return CliApplication::kDone;
    }
    Json list = Json::array();
    for (const auto& line : model.products()) {
        const ProductRow& p = line.row;
        // The VAT-inclusive price flag goes through yesNo, so an unset value prints as null.
        list.push_back({{"ID", line.ID},
                        {"DenumireProdus", p.DenumireProdus},
                        {"UM", p.UM},
                        {"PretUnitar", p.PretUnitar},
                        {"PretUnitarIncExcTVA", yesNo(p.PretUnitarIncExcTVA)},
                        {"CotaTVA", p.CotaTVA},
                        {"Moneda", p.Moneda}});
    }
    out_ << list.dump(2) << '\n';
    return CliApplication::kDone;
}

std::vector<CommandDeclaration> NomenclatorCommand::declarations() {
    std::vector<CommandDeclaration> commands;
    commands.emplace_back(std::vector<std::string>{"clients", "list"},
                          "nomenclatorul de clienti asa cum il arata fereastra lui, un client pe "
                          "linie");
    // Both list commands need an open company and accept --json.
    commands.back().onCompany().json("scrie un tablou de obiecte dupa coloane");
    commands.emplace_back(std::vector<std::string>{"products", "list"},
                          "nomenclatorul de produse, la fel");
    commands.back().onCompany().json("scrie un tablou de obiecte dupa coloane");
    return commands;
}

}  // namespace quorint
