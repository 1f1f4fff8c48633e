/*
 * Runs the configuration commands of quorint-cli: document series, VAT rates, supplier data and
 * program settings. Each one builds a model over the database, populates it, and then prints its
 * values or sets them through the model's own setters and save. Output is tab-separated lines, or
 * indented JSON with --json. declarations() declares the commands, and the checks of supplier set
 * and settings set accept NAME=VALUE words and known names at parse time. Refusals found here go
 * to `err_` with the program's name and return kRefused; when the model itself refuses, only
 * kRefused is returned.
 */
#include "cli/ConfigCommand.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <utility>

#include "cli/CliApplication.h"
#include "cli/CommandArguments.h"
#include "core/configuration/pictures/BmpDecoder.h"
#include "core/configuration/series/SeriesAdminModel.h"
#include "core/configuration/series/VatRatesModel.h"
#include "core/configuration/settings/ProgramSettingsModel.h"
#include "core/configuration/supplier/SupplierModel.h"
#include "core/text/AmountInput.h"
#include "core/text/AsciiText.h"

namespace quorint {

namespace {

using Json = nlohmann::json;
using Field = SupplierModel::Field;

// Supplier fields set as plain text, named by their columns; the two VAT flags take Da or Nu and
// are handled apart under kPayer and kOnCollection.
constexpr std::array kFields{
    Field::FurnizorNume,       Field::FurnizorSediu,    Field::FurnizorJudet,
    Field::FurnizorCodFiscal,  Field::FurnizorNrRegCom, Field::FurnizorCapitalSoc,
    Field::FurnizorTelefon,    Field::FurnizorEmail,    Field::FurnizorWeb,
    Field::FurnizorPunctLucru, Field::FurnizorWatermark};
constexpr std::string_view kPayer = "FurnizorPlatitorTVA";
constexpr std::string_view kOnCollection = "FurnizorTvaLaIncasare";

// The names settings set accepts, in the order settings show prints them.
constexpr std::array<std::string_view, 13> kSettings{"FormatareZecimale_Valori",
                                                     "FormatareZecimale_Cantitate",
                                                     "OptionCursValutarIeriAzi",
                                                     "ProcentAdaugatLaCurs",
                                                     "OptionDoc2Color",
                                                     "OptionChit3Color",
                                                     "CheckLocalBackup",
                                                     "CheckEmailBackup",
                                                     "SaveFirst",
                                                     "CheckStringCombo1",
                                                     "CheckStringCombo2",
                                                     "CheckStringCombo3",
                                                     "Color"};

// Splits at the first "=": "A=B=C" gives ("A", "B=C") and "A=" gives an empty value. A word
// without "=" or with nothing before it is refused.
std::optional<std::pair<std::string, std::string>> split(const std::string& assignment) {
    const auto eq = assignment.find('=');
    if (eq == std::string::npos || eq == 0) return std::nullopt;
    return std::pair{assignment.substr(0, eq), assignment.substr(eq + 1)};
}

std::optional<Field> fieldNamed(std::string_view name) {
    for (const Field field : kFields) {
        if (SupplierModel::columnOf(field) == name) return field;
    }
    return std::nullopt;
}

// Flags are stored as optional<bool>: true prints "-1", false prints "0", and an unset flag prints
// "".
std::string yesNo(std::optional<bool> value) {
    if (!value) return "";
    return *value ? "-1" : "0";
}

// Only "-1" and "0" are flags; anything else, the empty text included, is not.
std::optional<bool> readYesNo(std::string_view text) {
    if (text == "-1") return true;
    if (text == "0") return false;
    return std::nullopt;
}

template <typename Range>
bool contains(const Range& range, std::string_view value) {
    return std::find(range.begin(), range.end(), value) != range.end();
}

// Whether the settings tab offers `value` for the setting `name`.
bool offered(const std::string& name, const std::string& value) {
    using Model = ProgramSettingsModel;
    if (name.starts_with("FormatareZecimale_")) return contains(Model::kDecimalPatterns, value);
    if (name == "ProcentAdaugatLaCurs") {
        // Empty adds nothing to the rate; anything else is a number, or it would be read as
        // part of itself at every fetch ("1,5" as 1).
        return (value.empty() || AmountInput::read(value)) && Model::procentAsTyped(value) == value;
    }
    if (name == "SaveFirst") return value == "1" || value == "0";
    if (name.starts_with("CheckStringCombo")) return contains(Model::kFileNameParts, value);
    if (name == "Color") return contains(Model::kSchemeNames, value);
    // Every other name in kSettings is a -1 / 0 flag.
    return readYesNo(value).has_value();
}

template <typename Check>
std::string checkAssignments(const std::vector<std::string>& assignments, Check known) {
    if (assignments.empty()) return "dati cel putin un NUME=VALOARE";
    for (const std::string& assignment : assignments) {
        const auto pair = split(assignment);
        if (!pair) return "\"" + assignment + "\" nu este NUME=VALOARE";
        if (!known(pair->first)) return "nume necunoscut \"" + pair->first + "\"";
    }
    return {};
}

}  // namespace

ConfigCommand::ConfigCommand(Database& db, Prompter& prompter, CurrentCompany company,
                             std::filesystem::path imgFolder, std::ostream& out, std::ostream& err)
    : db_(db),
      prompter_(prompter),
      company_(std::move(company)),
      imgFolder_(std::move(imgFolder)),
      out_(out),
      err_(err) {}

// The reason goes to the error stream with the program's name, and the caller gets kRefused.
int ConfigCommand::refused(const std::string& reason) {
    err_ << "quorint-cli: " << reason << '\n';
    return CliApplication::kRefused;
}

void ConfigCommand::print(const std::vector<std::pair<std::string, std::string>>& columns,
                          bool json) {
    if (json) {
        Json object = Json::object();
        for (const auto& [name, value] : columns) object[name] = value;
        out_ << object.dump(2) << '\n';
        return;
    }
    // In text each column is one line, name and value separated by a tab.
    for (const auto& [name, value] : columns) out_ << name << '\t' << value << '\n';
}

int ConfigCommand::seriesList(bool json) {
    SeriesAdminModel model(db_, prompter_);
    // The model is populated from the database before its rows are read.
    model.Populeaza();
    Json rows = Json::array();
    for (const DocumentSeriesRow& row : model.rows()) {
        if (json) {
            rows.push_back({{"ID", row.ID},
                            {"FurnizorTipDocument", row.FurnizorTipDocument},
                            {"FurnizorSerieDocument", row.FurnizorSerieDocument},
                            {"FurnizorPrimulNrDocument", row.FurnizorPrimulNrDocument},
                            {"FurnizorNrCurentDocument", row.FurnizorNrCurentDocument},
                            {"FurnizorSerieActiva", row.FurnizorSerieActiva}});
        } else {
            out_ << row.FurnizorTipDocument << '\t' << row.FurnizorSerieDocument << '\t'
                 << row.FurnizorPrimulNrDocument << '\t' << row.FurnizorNrCurentDocument << '\t'
                 << row.FurnizorSerieActiva << '\n';
        }
    }
    // The JSON array is printed once, after every row has been gathered, so no rows gives "[]";
    // the text lines are written as they go.
    if (json) out_ << rows.dump(2) << '\n';
    return CliApplication::kDone;
}

int ConfigCommand::seriesAdd(const std::string& type, const std::string& series,
                             const std::string& first) {
    // An empty type passes this test and is left to the model.
    if (!type.empty() && std::find(SeriesAdminModel::kTypes.begin(), SeriesAdminModel::kTypes.end(),
                                   type) == SeriesAdminModel::kTypes.end()) {
        return refused("tipul \"" + type + "\" nu are serii (Factura, Chitanta, Proforma, Aviz)");
    }
    SeriesAdminModel model(db_, prompter_);
    model.Populeaza();
    model.setTip(type);
    model.setSerie(series);
    model.setPrimulNumar(first);
    // What the fields keep is what would be stored: report it before the fields are cleared.
    const std::string stored = model.serie();
    // If the model did not keep `first` exactly as typed, the series is refused before Adauga
    // runs.
    if (first != model.primulNumar()) return refused("primul numar se scrie doar cu cifre");
    if (!model.Adauga().done) return CliApplication::kRefused;
    out_ << stored << '\n';
    return CliApplication::kDone;
}

int ConfigCommand::seriesDelete(const std::string& type, const std::string& series) {
    SeriesAdminModel model(db_, prompter_);
    model.Populeaza();
    const auto& rows = model.rows();
    // A series is matched by its exact type and by its name ignoring ASCII case. The first such
    // row's index is what Sterge removes.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].FurnizorTipDocument != type ||
            !AsciiText::equalsIgnoringCase(rows[i].FurnizorSerieDocument, series)) {
            continue;
        }
        return model.Sterge(i) ? CliApplication::kDone : CliApplication::kRefused;
    }
    return refused("nu exista seria \"" + series + "\" pentru tipul \"" + type + "\"");
}

int ConfigCommand::vatList(bool json) {
    VatRatesModel model(db_, prompter_);
    model.Populeaza();
    Json rows = Json::array();
    for (const VatRateRow& row : model.rows()) {
        if (json) {
            rows.push_back({{"DenumireCotaTVA", row.DenumireCotaTVA},
                            {"ValoareCotaTVA", row.ValoareCotaTVA},
                            {"CotaTVADefault", row.CotaTVADefault}});
        } else {
            out_ << row.DenumireCotaTVA << '\t' << row.ValoareCotaTVA << '\t' << row.CotaTVADefault
                 << '\n';
        }
    }
    if (json) out_ << rows.dump(2) << '\n';
    return CliApplication::kDone;
}

int ConfigCommand::supplierShow(bool json) {
    SupplierModel model(db_, prompter_, company_.settingsFile);
    model.Populeaza_Campuri_Furnizor();
    std::vector<std::pair<std::string, std::string>> columns;
    for (const Field field : kFields) {
        columns.emplace_back(SupplierModel::columnOf(field), model.text(field));
    }
    // The two VAT flags print as Da / Nu, the same words supplier set accepts.
    columns.emplace_back(kPayer, model.platitorTVA() ? "Da" : "Nu");
    columns.emplace_back(kOnCollection, model.tvaLaIncasare() ? "Da" : "Nu");
    print(columns, json);
    return CliApplication::kDone;
}

std::string ConfigCommand::checkSupplierAssignments(const std::vector<std::string>& assignments) {
    return checkAssignments(assignments, [](const std::string& name) {
        return fieldNamed(name) || name == kPayer || name == kOnCollection;
    });
}

int ConfigCommand::supplierSet(const std::vector<std::string>& assignments) {
    SupplierModel model(db_, prompter_, company_.settingsFile);
    model.Populeaza_Campuri_Furnizor();
    model.loadAccounts();
    for (const std::string& assignment : assignments) {
        // split is dereferenced without a test because the declaration's check accepted every word
        // at parse time.
        const auto [name, value] = *split(assignment);
        if (const auto field = fieldNamed(name)) {
            model.setText(*field, value);
            continue;
        }
        // A name that is no field is kPayer or kOnCollection, as the check allowed; a value other
        // than Da or Nu is refused before anything is saved.
        if (value != "Da" && value != "Nu") return refused(name + " ia valoarea Da sau Nu");
        const auto setter =
            name == kPayer ? &SupplierModel::setPlatitorTVA : &SupplierModel::setTvaLaIncasare;
        (model.*setter)(value == "Da");
    }
    // Assignments are applied in order, so a later one for the same name wins. A single Salvare at
    // the end decides the result.
    return model.Salvare().saved ? CliApplication::kDone : CliApplication::kRefused;
}

int ConfigCommand::settingsShow(bool json) {
    BmpDecoder decoder;
    ProgramSettingsModel model(db_, prompter_, decoder, company_, imgFolder_);
    model.Populeaza_setari();
    const ProgramSetariRow& values = model.values();
    const auto& parts = model.fileNameParts();
    // The columns follow kSettings, so a line printed here can be given back to settings set.
    print({{"FormatareZecimale_Valori", values.FormatareZecimale_Valori},
           {"FormatareZecimale_Cantitate", values.FormatareZecimale_Cantitate},
           {"OptionCursValutarIeriAzi", yesNo(values.OptionCursValutarIeriAzi)},
           {"ProcentAdaugatLaCurs", values.ProcentAdaugatLaCurs},
           {"OptionDoc2Color", yesNo(values.OptionDoc2Color)},
           {"OptionChit3Color", yesNo(values.OptionChit3Color)},
           {"CheckLocalBackup", yesNo(values.CheckLocalBackup)},
           {"CheckEmailBackup", yesNo(values.CheckEmailBackup)},
           {"SaveFirst", model.saveFirst() ? "1" : "0"},
           {"CheckStringCombo1", parts[0]},
           {"CheckStringCombo2", parts[1]},
           {"CheckStringCombo3", parts[2]},
           {"Color", model.colorScheme()}},
          json);
    return CliApplication::kDone;
}

std::string ConfigCommand::checkSettingsAssignments(const std::vector<std::string>& assignments) {
    return checkAssignments(assignments, [](const std::string& name) {
        return std::find(kSettings.begin(), kSettings.end(), name) != kSettings.end();
    });
}

int ConfigCommand::settingsSet(const std::vector<std::string>& assignments) {
    // Every value is checked before the first is written: a refused word changes nothing.
    for (const std::string& assignment : assignments) {
        const auto [name, value] = *split(assignment);
        if (!offered(name, value)) {
            return refused("valoare nepermisa pentru " + name + ": \"" + value + "\"");
        }
    }
    BmpDecoder decoder;
    ProgramSettingsModel model(db_, prompter_, decoder, company_, imgFolder_);
    model.Populeaza_setari();
    for (const std::string& assignment : assignments) {
        const auto [name, value] = *split(assignment);
        const std::optional<bool> flag = readYesNo(value);
        bool done = false;
        if (name == "FormatareZecimale_Valori") {
            done = model.setZecimaleValori(value);
        } else if (name == "FormatareZecimale_Cantitate") {
            done = model.setZecimaleCantitati(value);
        } else if (name == "ProcentAdaugatLaCurs") {
            done = model.setProcent(value);
        } else if (name == "SaveFirst") {
            done = model.setSaveFirst(value == "1");
        } else if (name.starts_with("CheckStringCombo")) {
            // The digit at the end picks the file-name part: "CheckStringCombo2" gives index 1.
            done = model.setFileNamePart(static_cast<std::size_t>(name.back() - '1'), value);
        } else if (name == "Color") {
            const auto& names = ProgramSettingsModel::kSchemeNames;
            const auto found = std::find(names.begin(), names.end(), value);
            // Scheme names and captions are matched by position: the caption at the index of the
            // name given is what chooseScheme receives.
            done =
                model.chooseScheme(ProgramSettingsModel::kSchemeCaptions[static_cast<std::size_t>(
                    found - names.begin())]);
        } else {
            // The names left are the five yes/no flags, any of them not named before falling to
            // setEmailBackup.
            done = name == "OptionCursValutarIeriAzi" ? model.setCursAzi(*flag)
                   : name == "OptionDoc2Color"        ? model.setDoc2Negru(*flag)
                   : name == "OptionChit3Color"       ? model.setChit3Negru(*flag)
                   : name == "CheckLocalBackup"       ? model.setLocalBackup(*flag)
                                                      : model.setEmailBackup(*flag);
        }
        // The value was one the window offers: the model has told why it was not saved.
        if (!done) return CliApplication::kRefused;
    }
    return CliApplication::kDone;
}

std::vector<CommandDeclaration> ConfigCommand::declarations() {
    std::vector<CommandDeclaration> commands;
    commands.emplace_back(std::vector<std::string>{"series", "list"},
                          "tipul, seria, primul numar, numarul curent si marcajul \"activ\" ale "
                          "fiecarei serii");
    // Every command declared here needs --company.
    commands.back().onCompany().json();
    commands.emplace_back(std::vector<std::string>{"series", "add"},
                          "adauga o serie ca fereastra de configurare; afiseaza seria asa cum "
                          "este memorata");
    commands.back()
        .onCompany()
        .required("--type", "TIP", "Factura, Chitanta, Proforma sau Aviz")
        .required("--series", "SERIE", "seria")
        .required("--first", "NR", "primul numar");
    commands.emplace_back(std::vector<std::string>{"series", "delete"},
                          "sterge o serie pe care nu o foloseste niciun document");
    commands.back()
        .onCompany()
        .required("--type", "TIP", "tipul seriei")
        .required("--series", "SERIE", "seria")
        .option({.name = "--yes", .help = "confirma stergerea", .required = true});
    commands.emplace_back(std::vector<std::string>{"vat", "list"},
                          "cotele de TVA ale ferestrei de configurare: nume, cota si \"x\" pentru "
                          "o cota predefinita");
    commands.back().onCompany().json();
    commands.emplace_back(std::vector<std::string>{"supplier", "show"},
                          "datele firmei, o coloana pe linie (FurnizorPlatitorTVA si "
                          "FurnizorTvaLaIncasare ca Da / Nu)");
    commands.back().onCompany().json();
    commands.emplace_back(std::vector<std::string>{"supplier", "set"},
                          "schimba coloane si salveaza ca \"Salvare\"; codul fiscal poate doar "
                          "castiga sau pierde prefixul RO si spatiile");
    commands.back()
        .onCompany()
        .yes("raspunde Da la intrebarile salvarii")
        .argument({.name = "COLOANA=VALOARE", .help = "o coloana a furnizorului", .repeated = true})
        .check([](const CommandArguments& arguments) {
            return checkSupplierAssignments(arguments.arguments());
        });
    commands.emplace_back(std::vector<std::string>{"settings", "show"},
                          "setarile programului: zecimale, cursul (-1 azi, 0 ieri), procentul, "
                          "culorile, copiile de siguranta, SaveFirst, CheckStringCombo1..3, Color");
    commands.back().onCompany().json();
    commands.emplace_back(std::vector<std::string>{"settings", "set"},
                          "le schimba: da/nu ca -1 / 0, SaveFirst ca 1 / 0, Color ca Grafic, "
                          "Mocha, Black sau White");
    commands.back()
        .onCompany()
        .argument({.name = "NUME=VALOARE", .help = "o setare", .repeated = true})
        .check([](const CommandArguments& arguments) {
            return checkSettingsAssignments(arguments.arguments());
        });
    return commands;
}

}  // namespace quorint
