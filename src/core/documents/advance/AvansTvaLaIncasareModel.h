#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/documents/advance/AdvanceValues.h"

namespace quorint {

class Database;
class Prompter;

// The advance window (`frmAvansTvaLaIncasare`): from the value collected in advance and its
// rate, the base and the VAT of the advance. The value collected includes its VAT, so the VAT
// is value x r / (100 + r) and the base what remains; both stay editable, and what stands in
// them when saving is what counts.
class AvansTvaLaIncasareModel {
  public:
    enum class Box { txtValoareIncasata, txtBazaIncasata, txtTvaIncasat };

    static constexpr std::string_view kCaption = "Incasare in avans";
    static constexpr std::size_t kMaxCharacters = 15;

    // `held` are the values the editor keeps between openings; "Salveaza" writes them.
    AvansTvaLaIncasareModel(Database& db, AdvanceValues& held, Prompter& prompter);

    // The rates of the company, each once, and the held values back in their boxes; base and
    // VAT both given bring back the value collected as their sum.
    void Deschide();

    void setValoareIncasata(std::string_view text);
    // The rate combo, by its text ("19%").
    void setCotaTVA(std::string_view text);
    void setBazaIncasata(std::string_view text);
    void setTvaIncasat(std::string_view text);
    bool acceptsKey(Box box, char32_t key, std::size_t caret) const;

    // Holds rate, base and VAT as they stand; the value collected itself is not kept. A base
    // or VAT that is neither empty nor a number is refused with a message, nothing held, so
    // that the invoice never prints what registration would store as another number. True
    // when held: the window closes.
    bool Salveaza();

    const std::vector<std::string>& cboCotaTVA() const { return rates_; }
    const std::string& cotaTVA() const { return rate_; }
    const std::string& txtValoareIncasata() const { return value_; }
    const std::string& txtBazaIncasata() const { return base_; }
    const std::string& txtTvaIncasat() const { return vat_; }

  private:
    void recompute();
    const std::string& text(Box box) const;

    Database& db_;
    AdvanceValues& held_;
    Prompter& prompter_;
    std::vector<std::string> rates_;
    std::string rate_;
    std::string value_;
    std::string base_;
    std::string vat_;
};

}  // namespace quorint
