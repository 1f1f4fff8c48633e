#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/documents/parties/SortedNames.h"
#include "core/nomenclators/ProductStore.h"

namespace quorint {

class Database;

// The product name of the entry row, matched against the product nomenclator while the box
// "Actualizare automata a nomenclatorului de produse" is ticked (the nomenclator is "kept").
// A nomenclator product is its currency and name together.
class ProductSection {
  public:
    // What a match puts into the entry row. Without a match the unit and price are empty and
    // the include-VAT option and rate item stay as the entry row has them.
    struct Offer {
        std::string UM{};
        std::string PretUnitar{};
        // "da" or "nu"; only for a VAT payer.
        std::optional<std::string> includeVat{};
        std::optional<std::string> rateItem{};

        friend bool operator==(const Offer&, const Offer&) = default;
    };

    // The entry row as "Adauga" finds it.
    struct Entry {
        std::string name{};
        std::string unit{};
        // As typed.
        std::string price{};
        // The "da" choice.
        bool includeVat = false;
        std::string rateItem{};
    };

    // The rate item of every product of a supplier that does not pay VAT.
    static constexpr std::string_view kNonPayerRateItem = "0% - TVA inclus";

    explicit ProductSection(Database& db);

    // The tick box: kept, the list is filled; not kept, the list, unit and price are cleared.
    void setKept(bool kept);
    bool kept() const { return kept_; }
    // Lists every product name (all currencies) while the nomenclator is kept.
    void Populeaza_cboProdus();
    // The name typed or chosen, matched in the currency of the document ("RON (Leu)", "EURO",
    // "USD"): a product of another currency offers nothing.
    void setName(std::string name, std::string_view currencyCaption, bool vatPayer);

    // Called by "Adauga" before the line is added; database failures throw. Kept and named:
    // the matched row is rewritten unless some row already holds exactly these values, or a
    // new row is added and becomes the match, so the next line of the same name finds it.
    void Retine_Produs(const Entry& entry, std::string_view currencyCaption, bool vatPayer);

    // A key pressed in the name box drops the list down while there is a list and no name yet.
    bool dropsDownOnKey() const { return !items_.items().empty() && name_.empty(); }

    const std::vector<std::string>& items() const { return items_.items(); }
    const std::string& name() const { return name_; }
    const Offer& offer() const { return offer_; }
    std::int64_t id() const { return id_; }

  private:
    static std::string key(std::string_view currency, std::string_view name);

    ProductStore store_;
    bool kept_ = false;
    SortedNames items_;
    // Currency and name, ASCII-lowercased, to the ID of the last product bearing them.
    std::unordered_map<std::string, std::int64_t> idByKey_;
    std::string name_;
    Offer offer_;
    std::int64_t id_ = 0;
};

}  // namespace quorint
