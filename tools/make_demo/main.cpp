// Builds Demo.db and Demo.ini, the demonstration company, from the JSON source in data/demo/.
// Usage: quorint-make-demo <demo.json> <output folder>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

#include "core/foundation/settings/ProgramSettings.h"
#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/RelayAccount.h"
#include "core/foundation/storage/Transaction.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

std::string text(const json& object, const char* key) { return object.at(key).get<std::string>(); }

std::int64_t number(const json& object, const char* key) {
    return object.at(key).get<std::int64_t>();
}

void fillSupplier(quorint::Database& db, const json& supplier) {
    // FurnizorPlatitorTVA and FurnizorTvaLaIncasare are stored inverted: 0 = VAT payer,
    // -1 = no VAT on collection.
    db.execute(
        "UPDATE tblDateFurnizor SET FurnizorNume = ?, FurnizorSediu = ?, FurnizorJudet = ?, "
        "FurnizorCodFiscal = ?, FurnizorNrRegCom = ?, FurnizorCapitalSoc = ?, "
        "FurnizorPlatitorTVA = 0, FurnizorTelefon = ?, FurnizorEmail = ?, FurnizorWeb = ?, "
        "FurnizorPunctLucru = ?, FurnizorTvaLaIncasare = -1 WHERE ID = 1",
        text(supplier, "FurnizorNume"), text(supplier, "FurnizorSediu"),
        text(supplier, "FurnizorJudet"), text(supplier, "FurnizorCodFiscal"),
        text(supplier, "FurnizorNrRegCom"), text(supplier, "FurnizorCapitalSoc"),
        text(supplier, "FurnizorTelefon"), text(supplier, "FurnizorEmail"),
        text(supplier, "FurnizorWeb"), text(supplier, "FurnizorPunctLucru"));
}

void fillRows(quorint::Database& db, const json& data) {
    auto account = db.prepare(
        "INSERT INTO tblConturiFurnizor (FurnizorContIbanActiv, FurnizorIban, FurnizorBanca) "
        "VALUES (?, ?, ?)");
    for (const json& row : data.at("conturi")) {
        account.reset();
        account
            .bindAll(text(row, "FurnizorContIbanActiv"), text(row, "FurnizorIban"),
                     text(row, "FurnizorBanca"))
            .run();
    }

    // A new series starts with its counter on its first number, and each type has one series,
    // which is therefore the active one.
    auto series = db.prepare(
        "INSERT INTO tblSeriiDocumenteFurnizor (FurnizorTipDocument, FurnizorSerieDocument, "
        "FurnizorPrimulNrDocument, FurnizorNrCurentDocument, FurnizorSerieActiva) "
        "VALUES (?, ?, ?, ?, 'activ')");
    for (const json& row : data.at("serii")) {
        series.reset();
        const std::int64_t first = number(row, "FurnizorPrimulNrDocument");
        series
            .bindAll(text(row, "FurnizorTipDocument"), text(row, "FurnizorSerieDocument"), first,
                     first)
            .run();
    }

    auto client = db.prepare(
        "INSERT INTO tblDateClienti (ClientNume, ClientSediu, ClientJudet, ClientCodFiscal, "
        "ClientNrRegCom, ClientEmail) VALUES (?, ?, ?, ?, ?, ?)");
    for (const json& row : data.at("clienti")) {
        client.reset();
        client
            .bindAll(text(row, "ClientNume"), text(row, "ClientSediu"), text(row, "ClientJudet"),
                     text(row, "ClientCodFiscal"), text(row, "ClientNrRegCom"),
                     text(row, "ClientEmail"))
            .run();
    }

    auto product = db.prepare(
        "INSERT INTO tblNomenclator (DenumireProdus, UM, PretUnitar, PretUnitarIncExcTVA, "
        "CotaTVA, Moneda) VALUES (?, ?, ?, ?, ?, ?)");
    for (const json& row : data.at("produse")) {
        product.reset();
        product
            .bindAll(text(row, "DenumireProdus"), text(row, "UM"), text(row, "PretUnitar"),
                     number(row, "PretUnitarIncExcTVA"), text(row, "CotaTVA"), text(row, "Moneda"))
            .run();
    }

    auto rate = db.prepare(
        "INSERT INTO tblCoteTVA (DenumireCotaTVA, ValoareCotaTVA, CotaTVADefault) "
        "VALUES (?, ?, ?)");
    for (const json& row : data.at("coteTVA")) {
        rate.reset();
        rate.bindAll(text(row, "DenumireCotaTVA"), number(row, "ValoareCotaTVA"),
                     text(row, "CotaTVADefault"))
            .run();
    }

    const json& settings = data.at("setari");
    db.execute(
        "UPDATE tblSetari SET FormatareZecimale_Valori = ?, FormatareZecimale_Cantitate = ?, "
        "NrZileScadenta = ? WHERE ID = 1",
        text(settings, "FormatareZecimale_Valori"), text(settings, "FormatareZecimale_Cantitate"),
        number(settings, "NrZileScadenta"));
}

void writeSettingsFile(const fs::path& file, const std::string& name) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << "[Main]\r\nFurnizorNume=" << name << "\r\n";
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

}  // namespace

int main(int argc, char** argv) {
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
    try {
        std::ifstream in(source);
        if (!in) {
            throw std::runtime_error("cannot read " + source.string());
        }
        const json data = json::parse(in);
        const json& supplier = data.at("furnizor");
        const std::string name = text(supplier, "FurnizorNume");

        fs::create_directories(outDir);
        fs::remove(dbPart);
        // The relay account comes from the program's defaults, as for any new company; an
        // empty settings file next to the outputs yields exactly those defaults.
        const fs::path configIni = outDir / "make-demo-config.ini";
        fs::remove(configIni);
        const quorint::ProgramSettings defaults(configIni);
        const quorint::RelayAccount relay{defaults.relayHost(), defaults.relaySender(),
                                          defaults.relayPasswordScrambled()};
        quorint::CompanySchema::Creaza_Baza_Date_Firma(
            dbPart, quorint::ProgramSettings::kDefaultDatabasePassword, name,
            text(supplier, "FurnizorCodFiscal"), relay);
        fs::remove(configIni);
        {
            quorint::Database db =
                quorint::Database::open(dbPart, quorint::ProgramSettings::kDefaultDatabasePassword);
            quorint::Transaction transaction(db);
            fillSupplier(db, supplier);
            fillRows(db, data);
            transaction.commit();
        }
        writeSettingsFile(iniPart, name);
        fs::rename(dbPart, outDir / "Demo.db");
        fs::rename(iniPart, outDir / "Demo.ini");
    } catch (const std::exception& e) {
        std::error_code ec;
        fs::remove(dbPart, ec);
        fs::remove(iniPart, ec);
        std::cerr << "quorint-make-demo: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
