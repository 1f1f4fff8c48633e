/*
 * Drives the nomenclator window over two lists. Search, bound and tab changes store their text and
 * rebuild a list through ClientStore or ProductStore, header clicks go to a ListSort, and row
 * clicks set buttonRow_, the one index the delete commands act on. Each rebuild resets the buttons
 * (and for products the selection) because row indices change, then numbers the rows with
 * RunningNumbers. Until Deschide runs, the product columns are built with
 * makeProductColumns(false).
 */
#include "core/nomenclators/NomenclatorModel.h"

#include <algorithm>
#include <stdexcept>

#include "core/configuration/SupplierStore.h"
#include "core/platform/Prompter.h"
#include "core/reports/RunningNumbers.h"
#include "core/text/AmountText.h"

namespace quorint {

namespace {

using Align = ListColumn::Align;
using Sort = ListColumn::Sort;

// When `payer` is false the two VAT columns get width 0 and the freed width goes to name, unit and
// price; column 6 carries the "da"/"nu" texts that productCells uses for the include-VAT flag.
std::vector<ListColumn> makeProductColumns(bool payer) {
    return {
        {"ID", 0, Align::Left, Sort::None, "ID"},
        {"Nr.crt", 700, Align::Left, Sort::Number, ""},
        {"Denumire produs", payer ? 4800 : 7500, Align::Left, Sort::Text, "DenumireProdus"},
        {"UM", payer ? 1200 : 1950, Align::Centre, Sort::Text, "UM"},
        {"Moneda", 900, Align::Centre, Sort::Text, "Moneda"},
        {"Pret unitar", payer ? 1450 : 1950, Align::Centre, Sort::Number, "PretUnitar"},
        {"Pretul unitar include TVA", payer ? 2150 : 0, Align::Centre, Sort::Text,
         "PretUnitarIncExcTVA", "da", "nu"},
        {"Cota TVA", payer ? 1800 : 0, Align::Centre, Sort::Text, "CotaTVA"},
        {"", 700, Align::Left, Sort::None, ""},
    };
}

std::optional<Amount> boundOf(const std::string& text) {
    // An empty bound box means no bound, so the search binds NULL for it.
    if (text.empty()) return std::nullopt;
    return AmountText::read(text);
}

}  // namespace

NomenclatorModel::NomenclatorModel(Database& db, Prompter& prompter)
    : db_(db),
      prompter_(prompter),
      clientStore_(db),
      productStore_(db),
      productColumns_(makeProductColumns(false)) {}

const std::vector<ListColumn>& NomenclatorModel::clientColumns() {
    // Built once on first call and shared by every model; the last column's "true"/"false" texts
    // are what clientCells shows for the show-remarks flag.
    static const std::vector<ListColumn> columns{
        {"ID", 0, Align::Left, Sort::None, "ID"},
        {"Nr.crt", 700, Align::Left, Sort::Number, ""},
        {"Denumire client", 1600, Align::Left, Sort::Text, "ClientNume"},
        {"Sediu", 1600, Align::Left, Sort::Text, "ClientSediu"},
        {"Judet", 1050, Align::Centre, Sort::Text, "ClientJudet"},
        {"Cod fiscal/CNP", 1250, Align::Centre, Sort::Text, "ClientCodFiscal"},
        {"Nr.reg.com./C.I.", 1350, Align::Centre, Sort::Text, "ClientNrRegCom"},
        {"Iban", 1050, Align::Left, Sort::Text, "ClientIban"},
        {"Banca", 1050, Align::Left, Sort::Text, "ClientBanca"},
        {"Telefon", 1150, Align::Centre, Sort::Number, "ClientTelefon"},
        {"Email", 1150, Align::Centre, Sort::Text, "ClientEmail"},
        {"Observatii", 1150, Align::Centre, Sort::Text, "ClientObservatii"},
        {"Afisaza observatii", 0, Align::Centre, Sort::None, "ClientAfisazaObservatii", "true",
         "false"},
    };
    return columns;
}

const std::vector<ListColumn>& NomenclatorModel::productColumns() const { return productColumns_; }

void NomenclatorModel::Deschide(Tab tab) {
    // A failure loading the supplier data leaves platitorTVA_ false rather than stopping the
    // window from opening.
    try {
        platitorTVA_ = SupplierStore(db_).load().FurnizorPlatitorTVA == false;
    } catch (const std::runtime_error&) {
        platitorTVA_ = false;
    }
    productColumns_ = makeProductColumns(platitorTVA_);
    tab_ = tab;
    // Only the opened tab's list is rebuilt here; the other is filled by the next tab change or
    // search.
    if (tab == Tab::Clienti) {
        Populeaza_ListView1();
    } else {
        Populeaza_ListView2();
    }
}

void NomenclatorModel::TabStrip_Click(Tab tab) {
    tab_ = tab;
    clientSearch_.clear();
    productSearch_.clear();
    minimum_.clear();
    maximum_.clear();
    Populeaza_ListView1();
    Populeaza_ListView2();
}

std::vector<std::string> NomenclatorModel::clientCells(std::size_t row) const {
    const ClientLine& line = clients_.at(row);
    const ClientRow& c = line.row;
    return {std::to_string(line.ID),
            line.nrCrt,
            c.ClientNume,
            c.ClientSediu,
            c.ClientJudet,
            c.ClientCodFiscal,
            c.ClientNrRegCom,
            c.ClientIban,
            c.ClientBanca,
            c.ClientTelefon,
            c.ClientEmail,
            c.ClientObservatii,
            clientColumns().back().text(c.ClientAfisazaObservatii)};
}

std::vector<std::string> NomenclatorModel::productCells(std::size_t row) const {
    const ProductLine& line = products_.at(row);
    const ProductRow& p = line.row;
    return {std::to_string(line.ID),
            line.nrCrt,
            p.DenumireProdus,
            p.UM,
            p.Moneda,
            p.PretUnitar,
            productColumns_[6].text(p.PretUnitarIncExcTVA),
            p.CotaTVA,
            ""};
}

void NomenclatorModel::txtCautare_Change(std::string_view text) {
    clientSearch_ = text;
    Populeaza_ListView1();
}

void NomenclatorModel::txtCautareProdus_Change(std::string_view text) {
    productSearch_ = text;
    Populeaza_ListView2();
}

void NomenclatorModel::txtPretMin_Change(std::string_view text) {
    minimum_ = text;
    Populeaza_ListView2();
}

void NomenclatorModel::txtPretMax_Change(std::string_view text) {
    maximum_ = text;
    Populeaza_ListView2();
}

void NomenclatorModel::Populeaza_ListView1() {
    // Forgetting the sort column makes each search change list rows in table order again, while a
    // header click calls fillClients directly and keeps the chosen sort.
    clientSort_.forgetColumn();
    fillClients();
}

void NomenclatorModel::Populeaza_ListView2() {
    productSort_.forgetColumn();
    fillProducts();
}

void NomenclatorModel::fillClients() {
    buttonRow_.reset();
    clients_.clear();
    // A failing query can leave part of the rows appended, so the catch empties the list to keep
    // it all or nothing.
    try {
        for (auto& listed :
             clientStore_.search(clientSearch_, clientSort_.orderBy(db_, clientColumns()))) {
            clients_.push_back({listed.ID, {}, std::move(listed.row)});
        }
    } catch (const std::runtime_error&) {
        clients_.clear();
    }
    RunningNumbers::Pune_nrcrt(clients_, &ClientLine::nrCrt);
}

void NomenclatorModel::fillProducts() {
    buttonRow_.reset();
    // Selection indices point into the old list, so they are dropped with it.
    selectedProducts_.clear();
    products_.clear();
    try {
        for (auto& listed :
             productStore_.search(productSearch_, boundOf(minimum_), boundOf(maximum_),
                                  productSort_.orderBy(db_, productColumns_))) {
            products_.push_back({listed.ID, {}, std::move(listed.row)});
        }
    } catch (const std::runtime_error&) {
        products_.clear();
    }
    RunningNumbers::Pune_nrcrt(products_, &ProductLine::nrCrt);
}

void NomenclatorModel::ListView1_ColumnClick(std::size_t column) {
    clientSort_.Sorteaza_Coloana(clientColumns(), column);
    fillClients();
}

void NomenclatorModel::ListView2_ColumnClick(std::size_t column) {
    productSort_.Sorteaza_Coloana(productColumns_, column);
    fillProducts();
}

void NomenclatorModel::ListView1_Click(std::size_t row) {
    buttonRow_.reset();
    if (row < clients_.size() && !clients_[row].row.ClientNume.empty()) buttonRow_ = row;
}

void NomenclatorModel::ListView2_Click(std::vector<std::size_t> selected, std::size_t clicked) {
    // Out-of-range indices are dropped, then the rest are sorted and deduplicated: with 5
    // products, {4, 1, 4, 9} becomes {1, 4}.
    std::erase_if(selected, [this](std::size_t row) { return row >= products_.size(); });
    std::sort(selected.begin(), selected.end());
    selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
    selectedProducts_ = std::move(selected);
    buttonRow_.reset();
    // Zero selected rows also count as alone, so a click that leaves nothing selected can still
    // show the buttons beside the clicked row.
    const bool alone = selectedProducts_.size() < 2;
    if (alone && clicked < products_.size() && !products_[clicked].row.DenumireProdus.empty()) {
        buttonRow_ = clicked;
    }
}

void NomenclatorModel::selectAllProducts() {
    selectedProducts_.clear();
    for (std::size_t i = 0; i < products_.size(); ++i) selectedProducts_.push_back(i);
    // With every row selected the buttons hide; ListView2_Click would do the same for two or more
    // rows.
    buttonRow_.reset();
}

bool NomenclatorModel::cmdStergeClient_Click() {
    if (!buttonRow_) return false;
    const ClientLine& line = clients_[*buttonRow_];
    // `line` stays valid while the lambda runs because deleteListed erases the row only after
    // remove returns.
    return deleteListed(clients_, "Stergeti clientul \"" + line.row.ClientNume + "\" ?",
                        "Stergere client", [&] { clientStore_.remove(line.ID); });
}

bool NomenclatorModel::cmdStergeProdus_Click() {
    if (!buttonRow_) return false;
    const ProductLine& line = products_[*buttonRow_];
    if (!deleteListed(products_, "Stergeti produsul \"" + line.row.DenumireProdus + "\" ?",
                      "Stergere produs", [&] { productStore_.remove(line.ID); })) {
        return false;
    }
    // Deleting shifts the indices after the removed row, so the selection is cleared rather than
    // adjusted.
    selectedProducts_.clear();
    return true;
}

template <typename Line, typename Remove>
bool NomenclatorModel::deleteListed(std::vector<Line>& lines, const std::string& question,
                                    const std::string& title, const Remove& remove) {
    // Declining, or a delete that throws, returns false with the list, its numbers and buttonRow_
    // unchanged.
    if (!prompter_.askYesNo(MessageIcon::Information, question, title)) return false;
    try {
        remove();
    } catch (const std::runtime_error&) {
        return false;
    }
    // The row is taken out of the shown list instead of rebuilding it, so search, bounds and sort
    // stay as they are; the numbers are then recomputed so they run on without a gap.
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(*buttonRow_));
    RunningNumbers::Pune_nrcrt(lines, &Line::nrCrt);
    buttonRow_.reset();
    return true;
}

}  // namespace quorint
