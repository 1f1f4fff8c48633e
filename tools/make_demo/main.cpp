// Builds Demo.db and Demo.ini, the demonstration company, from the JSON source in data/demo/.
// Usage: quorint-make-demo <demo.json> <output folder>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

#include "DemoDocuments.h"
#include "core/configuration/DocumentSeriesStore.h"
#include "core/configuration/SetariStore.h"
#include "core/configuration/SupplierStore.h"
#include "core/configuration/VatRateStore.h"
#include "core/foundation/settings/ProgramSettings.h"
#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/RelayAccount.h"
#include "core/foundation/storage/Transaction.h"
#include "core/nomenclators/ClientStore.h"
#include "core/nomenclators/ProductStore.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Throws from the JSON library when the key is missing or its value is not a string, which main()
// reports as a failed build.
std::string text(const json& object, const char* key) { return object.at(key).get<std::string>(); }

// The same rule applies to integers: a string such as "5" in the source throws instead of
// converting.
std::int64_t number(const json& object, const char* key) {
    return object.at(key).get<std::int64_t>();
}

void fillSupplier(quorint::Database& db, const json& supplier) {
    quorint::SupplierStore store(db);
    // Starts from the row the new schema holds, so fields not set here keep what creation put
    // there.
    quorint::SupplierRow row = store.load();
    row.FurnizorNume = text(supplier, "FurnizorNume");
    row.FurnizorSediu = text(supplier, "FurnizorSediu");
    row.FurnizorJudet = text(supplier, "FurnizorJudet");
    row.FurnizorCodFiscal = text(supplier, "FurnizorCodFiscal");
    row.FurnizorNrRegCom = text(supplier, "FurnizorNrRegCom");
    row.FurnizorCapitalSoc = text(supplier, "FurnizorCapitalSoc");
    row.FurnizorTelefon = text(supplier, "FurnizorTelefon");
    row.FurnizorEmail = text(supplier, "FurnizorEmail");
    row.FurnizorWeb = text(supplier, "FurnizorWeb");
    row.FurnizorPunctLucru = text(supplier, "FurnizorPunctLucru");
    // Both flags are stored inverted: a VAT payer without VAT on collection.
    row.FurnizorPlatitorTVA = false;
    row.FurnizorTvaLaIncasare = true;
    store.save(row);
}

void fillRows(quorint::Database& db, const json& data) {
    quorint::SupplierStore supplier(db);
    // Each bank account in "conturi" is added as given, with its active flag copied as text.
    for (const json& row : data.at("conturi")) {
        supplier.addAccount({.FurnizorContIbanActiv = text(row, "FurnizorContIbanActiv"),
                             .FurnizorIban = text(row, "FurnizorIban"),
                             .FurnizorBanca = text(row, "FurnizorBanca")});
    }

    // A new series starts with its counter on its first number, and each type has one series,
    // which is therefore the active one.
    quorint::DocumentSeriesStore series(db);
    for (const json& row : data.at("serii")) {
        const std::int64_t first = number(row, "FurnizorPrimulNrDocument");
        series.add({.FurnizorTipDocument = text(row, "FurnizorTipDocument"),
                    .FurnizorSerieDocument = text(row, "FurnizorSerieDocument"),
                    .FurnizorPrimulNrDocument = first,
                    .FurnizorNrCurentDocument = first,
                    .FurnizorSerieActiva = "activ"});
    }

    quorint::ClientStore clients(db);
    // These must include every ClientNume a demo document names, since a document naming no listed
    // client throws in DemoDocuments.
    for (const json& row : data.at("clienti")) {
        clients.add({.ClientNume = text(row, "ClientNume"),
                     .ClientSediu = text(row, "ClientSediu"),
                     .ClientJudet = text(row, "ClientJudet"),
                     .ClientCodFiscal = text(row, "ClientCodFiscal"),
                     .ClientNrRegCom = text(row, "ClientNrRegCom"),
                     .ClientEmail = text(row, "ClientEmail")});
    }

    quorint::ProductStore products(db);
    // Here PretUnitarIncExcTVA is a number, with nonzero meaning true, unlike the "da" text the
    // demo documents use for their lines.
    for (const json& row : data.at("produse")) {
        products.add({.DenumireProdus = text(row, "DenumireProdus"),
                      .UM = text(row, "UM"),
                      .PretUnitar = text(row, "PretUnitar"),
                      .PretUnitarIncExcTVA = number(row, "PretUnitarIncExcTVA") != 0,
                      .CotaTVA = text(row, "CotaTVA"),
                      .Moneda = text(row, "Moneda")});
    }

    quorint::VatRateStore rates(db);
    for (const json& row : data.at("coteTVA")) {
        rates.add({.DenumireCotaTVA = text(row, "DenumireCotaTVA"),
                   .ValoareCotaTVA = number(row, "ValoareCotaTVA"),
                   .CotaTVADefault = text(row, "CotaTVADefault")});
    }

    const json& settings = data.at("setari");
    quorint::SetariStore setari(db);
    // Only the two decimal formats and the due-day count change; every other setting keeps what
    // load() returned.
    quorint::SetariRow row = setari.load();
    row.FormatareZecimale_Valori = text(settings, "FormatareZecimale_Valori");
    row.FormatareZecimale_Cantitate = text(settings, "FormatareZecimale_Cantitate");
    row.NrZileScadenta = number(settings, "NrZileScadenta");
    setari.save(row);
}

void writeSettingsFile(const fs::path& file, const std::string& name) {
    // Binary mode writes the \r\n endings byte for byte on every platform, and trunc replaces a
    // leftover Demo.ini.part.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    // For example, a supplier named "Firma SRL" gives "[Main]", then "FurnizorNume=Firma SRL",
    // each ended by \r\n.
    out << "[Main]\r\nFurnizorNume=" << name << "\r\n";
    // A failed write may show only at flush, so the check comes after it and the error names the
    // file.
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Exit code 2 marks a wrong call, 1 a failed build and 0 success.
    if (argc != 3) {
        std::cerr << "usage: quorint-make-demo <demo.json> <output folder>\n";
        return 2;
    }
    const fs::path source = argv[1];
    const fs::path outDir = argv[2];
    // Built beside the targets and moved into place at the end, so an interrupted build never
    // leaves a half-filled Demo.db that the next build would take as up to date.
    const fs::path dbPart = outDir / "Demo.db.part";
    const fs::path iniPart = outDir / "Demo.ini.part";
    // Any exception from here on, including JSON parse errors and missing keys, reaches the catch
    // below.
    try {
        std::ifstream in(source);
        if (!in) {
            throw std::runtime_error("cannot read " + source.string());
        }
        const json data = json::parse(in);
        const json& supplier = data.at("furnizor");
        const std::string name = text(supplier, "FurnizorNume");

        fs::create_directories(outDir);
        // A part file from an interrupted run is removed first, so the schema is created into an
        // empty path.
        fs::remove(dbPart);
        // The relay account comes from the program's defaults, as for any new company; an
        // empty settings file next to the outputs yields exactly those defaults.
        const fs::path configIni = outDir / "make-demo-config.ini";
        fs::remove(configIni);
        const quorint::ProgramSettings defaults(configIni);
        const quorint::RelayAccount relay{defaults.relayHost(), defaults.relaySender(),
                                          defaults.relayPasswordScrambled()};
        // The company is created under the program's default database password, the same one
        // Database::open uses below.
        quorint::CompanySchema::Creaza_Baza_Date_Firma(
            dbPart, quorint::ProgramSettings::kDefaultDatabasePassword, name,
            text(supplier, "FurnizorCodFiscal"), relay);
        // Removed again so the temporary settings file does not remain in the output folder.
        fs::remove(configIni);
        {
            // db is destroyed at the end of this block, before the renames.
            quorint::Database db =
                quorint::Database::open(dbPart, quorint::ProgramSettings::kDefaultDatabasePassword);
            // The setup rows are committed together, and only then are documents registered
            // through the editor, outside this transaction.
            quorint::Transaction transaction(db);
            fillSupplier(db, supplier);
            fillRows(db, data);
            transaction.commit();
            quorint::DemoDocuments::registerAll(db, data.at("documente"));
        }
        writeSettingsFile(iniPart, name);
        // Demo.db is renamed before Demo.ini. std::filesystem::rename replaces an existing target,
        // so an earlier build's outputs are overwritten only at this point.
        fs::rename(dbPart, outDir / "Demo.db");
        fs::rename(iniPart, outDir / "Demo.ini");
    } catch (const std::exception& e) {
        // The error_code overload keeps cleanup from throwing inside the handler, and removing a
        // missing part file is harmless.
        std::error_code ec;
        fs::remove(dbPart, ec);
        fs::remove(iniPart, ec);
        std::cerr << "quorint-make-demo: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
