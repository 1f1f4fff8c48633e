#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/configuration/SupplierAccountRow.h"
#include "core/configuration/SupplierRow.h"

namespace quorint {

class Database;
class Prompter;

// The supplier tab ("Furnizor") and the accounts tab ("Conturi") of frmConfigurare: the
// company's own data with its fiscal-code check, the bank account list written back when the
// window closes, and the five extra account blocks written as they change.
class SupplierModel {
  public:
    // The text fields, in the order of the tab.
    enum class Field {
        FurnizorNume,
        FurnizorSediu,
        FurnizorJudet,
        FurnizorCodFiscal,
        FurnizorNrRegCom,
        FurnizorCapitalSoc,
        FurnizorTelefon,
        FurnizorEmail,
        FurnizorWeb,
        FurnizorPunctLucru,
        FurnizorWatermark
    };
    static constexpr std::size_t kFieldCount = 11;
    static std::string_view columnOf(Field field);
    // Characters the field takes.
    static std::size_t limitOf(Field field);

    // Where the window puts the focus after an action that was not done.
    enum class Focus { None, Iban, Banca };
    struct Outcome {
        bool done = false;
        Focus focus = Focus::None;
    };
    struct SaveOutcome {
        bool saved = false;
        // The user wants the bank accounts configured now: the window shows the accounts tab
        // titled "Configurati conturile bancare ale furnizorului !".
        bool configureAccounts = false;
    };

    // `settingsFile` is the company settings file, which keeps the name for the company list.
    SupplierModel(Database& db, Prompter& prompter, std::filesystem::path settingsFile);

    // Fills the fields whose stored value is not empty and remembers the fiscal code loaded.
    void Populeaza_Campuri_Furnizor();
    // Loads the bank accounts and the extra account blocks.
    void loadAccounts();

    const std::string& text(Field field) const;
    // Keeps at most limitOf(field) characters.
    void setText(Field field, std::string_view text);
    // False while the e-mail field holds something that is not an address (shown in red).
    bool emailLooksValid() const;

    // "Platitor TVA:" and "TVA la incasare:", true for "Da".
    bool platitorTVA() const { return platitorTVA_; }
    bool tvaLaIncasare() const { return tvaLaIncasare_; }
    void setPlatitorTVA(bool da) { platitorTVA_ = da; }
    void setTvaLaIncasare(bool da) { tvaLaIncasare_ = da; }
    bool tvaLaIncasareEnabled() const { return platitorTVA_; }

    // "Salvare": the fiscal-code check, the row, the name in the settings file, the message,
    // then the question about bank accounts when there are none.
    SaveOutcome Salvare();
    // Whether a field differs from the stored row; a stored NULL matches anything.
    bool changedSinceStored();
    // The close step: asks whether to save changed data and saves it on Yes. False when the
    // window must stay open (the fiscal code was changed).
    bool offerSaveOnClose();

    // Bank accounts.
    const std::vector<SupplierAccountRow>& accounts() const { return accounts_; }
    const std::string& iban() const { return iban_; }
    const std::string& banca() const { return banca_; }
    void setIban(std::string_view text);
    void setBanca(std::string_view text);
    // "Adauga": appends IBAN and bank; the first account becomes the active one.
    Outcome AdaugaCont();
    // A click on a row: the row becomes the active account.
    void selectAccount(std::size_t row);
    // Whether the row shows its "Sterge" button: only a row with a bank.
    bool accountDeletable(std::size_t row) const;
    // "Sterge" on a row; the active account only after confirmation.
    bool StergeCont(std::size_t row);
    // The close step: the list replaces the stored accounts, IDs 1..n in list order.
    void writeAccounts();

    // Extra account blocks 1..5.
    const std::string& extraAccount(int block) const;
    // Written at once; at most 126 characters.
    void setExtraAccount(int block, std::string_view text);

  private:
    bool fiscalCodeUnchanged();
    bool save();
    SupplierRow rowOfFields() const;

    Database& db_;
    Prompter& prompter_;
    std::filesystem::path settingsFile_;
    std::array<std::string, kFieldCount> fields_{};
    bool platitorTVA_ = true;
    bool tvaLaIncasare_ = false;
    // The fiscal code the window loaded; the logo and stamp are named after the company
    // file, not after this.
    std::string loadedFiscalCode_;
    std::vector<SupplierAccountRow> accounts_;
    std::string iban_;
    std::string banca_;
    std::array<std::string, 5> extra_{};
};

}  // namespace quorint
