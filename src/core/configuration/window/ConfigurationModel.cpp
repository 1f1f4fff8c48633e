/*
 * Builds the four tab models of the configuration window from one database and prompter, fills
 * them all in one load pass, and tracks the chosen tab and its title. Inchide runs the closing
 * sequence.
 */
#include "core/configuration/window/ConfigurationModel.h"

namespace quorint {

namespace {

constexpr std::array<std::string_view, 5> kTitles{"Introduceti datele furnizorului",
                                                  "Conturi furnizor", "Serii documente", "Cote TVA",
                                                  "Setari program"};

}  // namespace

ConfigurationModel::ConfigurationModel(Database& db, Prompter& prompter, PictureDecoder& decoder,
                                       const CurrentCompany& company,
                                       const std::filesystem::path& imgFolder)
    : supplier_(db, prompter, company.settingsFile),
      series_(db, prompter),
      vatRates_(db, prompter),
      settings_(db, prompter, decoder, company, imgFolder) {}

void ConfigurationModel::load() {
    supplier_.Populeaza_Campuri_Furnizor();
    supplier_.loadAccounts();
    series_.Populeaza();
    vatRates_.Populeaza();
    settings_.Populeaza_setari();
    loaded_ = true;
}

void ConfigurationModel::setTab(Tab tab) {
    tab_ = tab;
    const auto index = static_cast<std::size_t>(tab);
    // Only the first five tabs have an entry in kTitles. Backup and Smtp leave the previous title
    // as it was, and Spv sets its own title.
    if (index < kTitles.size()) title_ = std::string(kTitles[index]);
    if (tab == Tab::Spv) title_ = "e-Factura (SPV)";
}

void ConfigurationModel::openSeriesOf(std::string_view seriesType) {
    setTab(Tab::Serii);
    series_.setTip(seriesType);
}

void ConfigurationModel::showAccountsForSetup() {
    setTab(Tab::Conturi);
    title_ = "Configurati conturile bancare ale furnizorului !";
}

bool ConfigurationModel::Inchide(bool programEnding) {
    // Accounts and VAT rates are written before the supplier question. They are therefore kept
    // even when the window stays open, and the rates are reloaded at once from what was written.
    supplier_.writeAccounts();
    vatRates_.write();
    vatRates_.Populeaza();
    if (!programEnding && !supplier_.offerSaveOnClose()) return false;
    supplier_.loadAccounts();
    return true;
}

}  // namespace quorint
