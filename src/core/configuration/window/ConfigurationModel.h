#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/configuration/series/SeriesAdminModel.h"
#include "core/configuration/series/VatRatesModel.h"
#include "core/configuration/settings/ProgramSettingsModel.h"
#include "core/configuration/supplier/SupplierModel.h"
#include "core/foundation/registry/CurrentCompany.h"

namespace quorint {

class Database;
class PictureDecoder;
class Prompter;

// frmConfigurare: its eight tabs, the title each of the first five sets, and the closing that
// writes the bank accounts and the VAT rates and offers to save the supplier data.
class ConfigurationModel {
  public:
    enum class Tab { Furnizor, Conturi, Serii, CoteTVA, Setari, Backup, Smtp, Spv };
    static constexpr std::array<std::string_view, 8> kCaptions{
        "Furnizor", "Conturi", "Serii", "Cote TVA", "Setari", "Backup", "SMTP", "e-Factura"};

    ConfigurationModel(Database& db, Prompter& prompter, PictureDecoder& decoder,
                       const CurrentCompany& company, const std::filesystem::path& imgFolder);

    // Loads every tab; the window keeps its content between openings of one run.
    void load();
    bool loaded() const { return loaded_; }

    Tab tab() const { return tab_; }
    const std::string& title() const { return title_; }
    // Choosing a tab; the first five and the e-Factura tab set the window title.
    void setTab(Tab tab);
    // Opened from a document type without a series: the series tab with the type chosen and
    // "1" as first number.
    void openSeriesOf(std::string_view seriesType);
    // After "Salvare" when the user wants the accounts configured now.
    void showAccountsForSetup();

    // Closing: accounts, VAT rates, the supplier-data question (unless the program is ending).
    // False when the window stays open. The editor reads rates, settings and the supplier
    // header from the file, so its owner opens it again afterwards.
    bool Inchide(bool programEnding = false);

    SupplierModel& supplier() { return supplier_; }
    SeriesAdminModel& series() { return series_; }
    VatRatesModel& vatRates() { return vatRates_; }
    ProgramSettingsModel& settings() { return settings_; }

  private:
    SupplierModel supplier_;
    SeriesAdminModel series_;
    VatRatesModel vatRates_;
    ProgramSettingsModel settings_;
    bool loaded_ = false;
    Tab tab_ = Tab::Furnizor;
    std::string title_;
};

}  // namespace quorint
