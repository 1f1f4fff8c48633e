#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/configuration/VatRateRow.h"

namespace quorint {

class Database;
class Prompter;

// The VAT rate tab ("Cote TVA") of frmConfigurare: the built-in rates, always present, and the
// user's own. Changes live in the list until the window closes, which rewrites tblCoteTVA.
class VatRatesModel {
  public:
    enum class Focus { None, Denumire, Valoare };
    struct Outcome {
        bool done = false;
        Focus focus = Focus::None;
    };

    VatRatesModel(Database& db, Prompter& prompter);

    // The built-in rates, then the stored rates not marked built in, sorted by name (rates of
    // one name in that order). A stored rate equal to a built-in one in name and value is
    // shown once.
    void Populeaza();
    const std::vector<VatRateRow>& rows() const { return rows_; }

    const std::string& denumire() const { return denumire_; }
    const std::string& valoare() const { return valoare_; }
    // At most 20 characters.
    void setDenumire(std::string_view text);
    // Keeps only the digits, at most 2.
    void setValoare(std::string_view text);

    // "Adauga": the user's rate joins the list in its sorted place; nothing is written yet.
    Outcome Adauga();
    // Whether the row shows its "Sterge" button: only a user's rate.
    bool deletable(std::size_t row) const;
    // "Sterge": asks first; a built-in rate is refused after the question.
    bool Sterge(std::size_t row);

    // The close step: the list, in its order, replaces tblCoteTVA. False when the file
    // refused, leaving the rates it had.
    bool write();

  private:
    void sortRows();

    Database& db_;
    Prompter& prompter_;
    std::vector<VatRateRow> rows_;
    std::string denumire_;
    std::string valoare_;
};

}  // namespace quorint
