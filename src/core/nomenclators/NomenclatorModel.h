#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/nomenclators/ClientRow.h"
#include "core/nomenclators/ClientStore.h"
#include "core/nomenclators/ProductRow.h"
#include "core/nomenclators/ProductStore.h"
#include "core/reports/ListColumn.h"
#include "core/reports/ListSort.h"

namespace quorint {

class Database;
class Prompter;

// The nomenclator window (`frmNomenclator`, "Nomenclator"): the client list (`ListView1`) and
// the product list (`ListView2`) on two tabs, their searches and price bounds, the column
// sort, the row buttons and deleting. Each list is rebuilt from the database on every change
// of its search; the add, modify and rate-replacement windows have models of their own.
class NomenclatorModel {
  public:
    enum class Tab { Clienti, Produse };

    struct ClientLine {
        std::int64_t ID = 0;
        std::string nrCrt{};
        ClientRow row{};
    };
    struct ProductLine {
        std::int64_t ID = 0;
        std::string nrCrt{};
        ProductRow row{};
    };

    static constexpr const char* kCaption = "Nomenclator";

    NomenclatorModel(Database& db, Prompter& prompter);

    // The menu entries "Clienti" and "Produse" of "Nomenclatoare": the window opens on `tab`
    // with that tab's list just rebuilt. Reads whether the company pays VAT, which sets the
    // product columns.
    void Deschide(Tab tab);
    Tab tab() const { return tab_; }
    // Another tab: every search box and both bounds are emptied and both lists rebuilt.
    void TabStrip_Click(Tab tab);

    // The client columns as created, the hidden key first.
    static const std::vector<ListColumn>& clientColumns();
    // The product columns as created; the widths depend on the company's VAT status.
    const std::vector<ListColumn>& productColumns() const;
    // The cells of a listed row, one per column.
    std::vector<std::string> clientCells(std::size_t row) const;
    std::vector<std::string> productCells(std::size_t row) const;

    // The client search: rows whose name or fiscal code contains the text.
    void txtCautare_Change(std::string_view text);
    const std::string& txtCautare() const { return clientSearch_; }
    // The product search and the price bounds; each change rebuilds the product list.
    void txtCautareProdus_Change(std::string_view text);
    void txtPretMin_Change(std::string_view text);
    void txtPretMax_Change(std::string_view text);
    const std::string& txtCautareProdus() const { return productSearch_; }
    const std::string& txtPretMin() const { return minimum_; }
    const std::string& txtPretMax() const { return maximum_; }

    // Rebuilds a list from the database with the current search, in table order. A database
    // failure leaves the list empty.
    void Populeaza_ListView1();
    void Populeaza_ListView2();
    const std::vector<ClientLine>& clients() const { return clients_; }
    const std::vector<ProductLine>& products() const { return products_; }

    // A click on a column header: sorts the list by that column (ListSort).
    void ListView1_ColumnClick(std::size_t column);
    void ListView2_ColumnClick(std::size_t column);

    // A click on a client row: the modify and delete buttons show beside a row with a name and
    // hide for an empty one.
    void ListView1_Click(std::size_t row);
    // The product rows now selected and the one clicked: the buttons show beside a clicked
    // row with a name while it is the only one selected.
    void ListView2_Click(std::vector<std::size_t> selected, std::size_t clicked);
    // Ctrl+A on the product list.
    void selectAllProducts();
    const std::vector<std::size_t>& selectedProducts() const { return selectedProducts_; }
    // Clicking into a search box or changing a bound.
    void hideRowButtons() { buttonRow_.reset(); }
    // The row the modify and delete buttons stand beside; nullopt while they are hidden.
    std::optional<std::size_t> buttonRow() const { return buttonRow_; }

    // The delete button: asks, then deletes the row the buttons stand beside and rebuilds the
    // list. Documents that name the client or product are not touched. True when deleted.
    bool cmdStergeClient_Click();
    bool cmdStergeProdus_Click();

    // The rate replacement opens only over a list with rows.
    bool canReplaceRates() const { return !products_.empty(); }
    bool platitorTVA() const { return platitorTVA_; }

  private:
    // Runs the list's query with its search and sort, numbers the rows and hides the buttons.
    void fillClients();
    void fillProducts();
    // Asks, runs `remove` on the database and takes the buttons' row out of `lines`; documents
    // are not consulted. True when deleted.
    template <typename Line, typename Remove>
    bool deleteListed(std::vector<Line>& lines, const std::string& question,
                      const std::string& title, const Remove& remove);

    Database& db_;
    Prompter& prompter_;
    ClientStore clientStore_;
    ProductStore productStore_;
    bool platitorTVA_ = false;
    std::vector<ListColumn> productColumns_;

    Tab tab_ = Tab::Clienti;
    std::string clientSearch_;
    std::string productSearch_;
    std::string minimum_;
    std::string maximum_;
    ListSort clientSort_;
    ListSort productSort_;
    std::vector<ClientLine> clients_;
    std::vector<ProductLine> products_;
    std::vector<std::size_t> selectedProducts_;
    std::optional<std::size_t> buttonRow_;
};

}  // namespace quorint
