#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorint {

class Database;
class Prompter;

// The product edit window (`frmEditProdusNomenclator`): a new product ("Adauga produs nou")
// or the fields of a listed one ("Modifica date produs"). A company that pays no VAT sees no
// rate and no include-VAT choice, and its products are written with rate "0", price with VAT.
class EditProdusNomenclatorModel {
  public:
    enum class Field { None, txtDenumireProdus, txtUM, txtPretUnitar, cboCotaTVA, cboMoneda };
    struct Outcome {
        bool done = false;
        Field focus = Field::None;
    };

    static constexpr std::size_t kNameMaxCharacters = 224;
    static constexpr std::size_t kUnitMaxCharacters = 7;
    static constexpr std::size_t kPriceMaxCharacters = 15;

    // Reads the company's VAT status and its rate items.
    EditProdusNomenclatorModel(Database& db, Prompter& prompter);

    // Empty fields, "da" and no currency, for adding.
    void Adauga();
    // The fields of row `id`, for modifying; false (nothing changes) when there is no such row.
    bool Modifica(std::int64_t id);

    // Each setter cuts the text to its box's length; true when it cut, which beeps.
    bool setDenumireProdus(std::string_view text);
    bool setUM(std::string_view text);
    bool setPretUnitar(std::string_view text);
    void setIncludeTVA(bool included) { includeTVA_ = included; }
    // Positions in cboCotaTVA() and cboMoneda(); a position past the list does nothing.
    void selectCotaTVA(std::size_t index);
    void selectMoneda(std::size_t index);

    // The button ("Adauga" or "Modifica"): checks the fields in order, then writes the
    // product. When it is done the window closes and the product list is rebuilt.
    Outcome cmdAdauga_Click();

    bool platitorTVA() const { return platitorTVA_; }
    const std::vector<std::string>& cboCotaTVA() const { return rateItems_; }
    static const std::vector<std::string>& cboMoneda();
    const std::string& txtDenumireProdus() const { return name_; }
    const std::string& txtUM() const { return unit_; }
    const std::string& txtPretUnitar() const { return price_; }
    bool includeTVA() const { return includeTVA_; }
    // The chosen rate item, which may be one the rate list no longer offers; empty for none.
    const std::string& cotaTVA() const { return rateItem_; }
    // Empty for none.
    const std::string& moneda() const { return currency_; }
    std::string caption() const;
    std::string buttonCaption() const;
    // The window is shorter without the VAT fields.
    int heightTwips() const { return platitorTVA_ ? 2955 : 2475; }

  private:
    Database& db_;
    Prompter& prompter_;
    bool platitorTVA_ = false;
    std::vector<std::string> rateItems_;

    std::string name_;
    std::string unit_;
    std::string price_;
    bool includeTVA_ = true;
    std::string rateItem_;
    std::string currency_;
    // The row being modified; none while adding.
    std::optional<std::int64_t> id_;
};

}  // namespace quorint
