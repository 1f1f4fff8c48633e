/*
 * Types each text of HostileText::all into many input boxes through the windows' models, each time
 * in a new company. It checks that each box either refuses the text with a message or stores what
 * the door's kept function predicts. A Door pairs a box's name with enter and kept. enter runs one
 * window's model in a Scratch company and reads back the stored value or nullopt, and kept maps
 * the typed text to the expected stored one. The builders below make doors for the invoice editor,
 * nomenclator windows, supplier data, series administration, collections without invoice, CSV
 * import and company creation. A last test checks that a collection purpose written like an
 * invoice entry lowers no invoice's rest to pay.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Files.h"
#include "FixedClock.h"
#include "HostileText.h"
#include "InvoiceEditor.h"
#include "Invoices.h"
#include "Rows.h"
#include "ScriptedPrompter.h"
#include "TempDir.h"
#include "core/collections/IncasareFaraFacturaModel.h"
#include "core/collections/RestDePlata.h"
#include "core/configuration/DocumentSeriesStore.h"
#include "core/configuration/series/SeriesAdminModel.h"
#include "core/configuration/supplier/SupplierModel.h"
#include "core/foundation/registry/CompanyCreateModel.h"
#include "core/foundation/settings/ProgramSettings.h"
#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/Database.h"
#include "core/nomenclators/EditClientNomenclatorModel.h"
#include "core/nomenclators/EditProdusNomenclatorModel.h"
#include "core/nomenclators/import/NomenclatorImportModel.h"
#include "core/platform/HomeFolder.h"
#include "core/text/AsciiText.h"

namespace quorint::test {
namespace {

namespace fs = std::filesystem;

// A raw key: every case opens a company of its own, and deriving a key from a password each
// time would dominate the run.
const std::string kKey = "x'" + std::string(64, '5') + "'";

// A new company for one text through one box.
struct Scratch {
    // The company file is made in the temporary directory and then opened with the same raw key
    // into db.
    Scratch() {
        CompanySchema::Creaza_Baza_Date_Firma(dir.path() / "RO1.db", kKey, "Firma SRL", "RO1", {});
        db.emplace(Database::open(dir.path() / "RO1.db", kKey));
    }

    // The single value `sql` selects; nullopt when it selects no row.
    std::optional<std::string> value(const std::string& sql) {
        // More than one row records a failure but still returns the first row, and a NULL cell
        // reads as "<NULL>".
        const auto rows = Rows::select(*db, sql);
        if (rows.empty()) return std::nullopt;
        EXPECT_EQ(rows.size(), 1u) << sql;
        return rows[0].at(0).value_or("<NULL>");
    }

    // dir is declared before db, so it is built first and destroyed last, and the database closes
    // before the directory holding its file goes.
    TempDir dir;
    std::optional<Database> db;
    ScriptedPrompter prompter{[](const std::string&) {}};
    FixedClock clock{2024, 12, 30, 9, 0, 0};
};

// One box of one window: `enter` types the text into it through the window's model, fills
// the other required boxes with ordinary values, saves, and reads back what was stored
// (nullopt when nothing was). `kept` is what the box keeps of a text it takes.
struct Door {
    const char* name;
    std::function<std::optional<std::string>(Scratch&, const std::string&)> enter;
    std::function<std::string(const std::string&)> kept;
};

// Serves as kept for boxes that store the text unchanged.
std::function<std::string(const std::string&)> exact() {
    return [](const std::string& text) { return text; };
}

// Serves as kept for boxes that store only the first characters up to a limit, cut at a
// character's start. cutTo(7) of the over-long text, "a" and ten thousand "ț", gives "a" and six
// "ț", with no two-byte letter split.
std::function<std::string(const std::string&)> cutTo(std::size_t characters) {
    return [characters](const std::string& text) {
        return HostileText::firstCharacters(text, characters);
    };
}

// --- the document editor: an invoice with one line, registered ---

struct InvoiceInput {
    // These are ordinary values; each door changes one member with a designated initializer and
    // leaves the others as they are.
    std::string client = "Agro Nord SRL";
    std::function<void(ClientRow&)> details = [](ClientRow&) {};
    std::string product = "Ambalaj";
    std::string unit = "buc";
};

std::optional<std::string> registerInvoice(Scratch& s, const InvoiceInput& input,
                                           const std::string& column) {
    // Sets up the rates and an active invoice series A, first number 1, before the editor is
    // built.
    InvoiceEditor::defineRates(*s.db);
    DocumentSeriesStore(*s.db).add({.FurnizorTipDocument = "Factura",
                                    .FurnizorSerieDocument = "A",
                                    .FurnizorPrimulNrDocument = 1,
                                    .FurnizorNrCurentDocument = 1,
                                    .FurnizorSerieActiva = "activ"});
    InvoiceEditor editor(*s.db, s.clock, s.prompter);
    editor.openInvoice(input.client);
    input.details(editor.parties.client().details());
    editor.lines.setProdus(input.product);
    editor.lines.setUM(input.unit);
    editor.lines.setCantitate("2");
    editor.lines.setPretUM("10");
    editor.lines.selectCotaTVA(InvoiceEditor::kNormala);
    // Adding the line of 2 at 10 at the normal rate can itself refuse the text, since the product
    // and unit boxes feed the line; a refusal here returns nullopt.
    if (!editor.lines.Adauga().done) return std::nullopt;
    // Answers yes in advance to the registration's confirmation; nothing else is scripted here.
    s.prompter.answerYes();
    if (!editor.registration.cmdInregistrare_Click().done) return std::nullopt;
    // Columns starting with "Produs" are read from tblProduse and the rest, such as "ClientNume",
    // from tblDocumente; value() then expects a single row.
    const bool line = column.starts_with("Produs");
    return s.value("SELECT " + column + " FROM " + (line ? "tblProduse" : "tblDocumente"));
}

// The text goes into the chosen member of the client's details through the pointer to member. The
// details lambda captures by reference, which holds because registerInvoice calls it before enter
// returns.
Door editorClientDetail(const char* name, std::string ClientRow::*field, const char* column) {
    return {name,
            [field, column](Scratch& s, const std::string& text) {
                return registerInvoice(s, {.details = [&](ClientRow& row) { row.*field = text; }},
                                       column);
            },
            exact()};
}

// --- the nomenclator edit windows ---

Door clientNomenclator(const char* name, std::string ClientRow::*field, const char* column,
                       std::size_t limit) {
    // Fills the name, address, county and fiscal code first and sets the tested field last, so a
    // tested name or address replaces its ordinary value.
    return {name,
            [field, column](Scratch& s, const std::string& text) -> std::optional<std::string> {
                EditClientNomenclatorModel model(*s.db, s.prompter);
                model.set(&ClientRow::ClientNume, "Gama SRL");
                model.set(&ClientRow::ClientSediu, "Str. Lunga 1");
                model.set(&ClientRow::ClientJudet, "Cluj");
                model.set(&ClientRow::ClientCodFiscal, "RO99");
                model.set(field, text);
                if (!model.cmdAdauga_Click().done) return std::nullopt;
                return s.value(std::string("SELECT ") + column + " FROM tblDateClienti");
            },
            cutTo(limit)};
}

// The setter comes as a pointer to member function, and its bool result is ignored; a refusal is
// read from cmdAdauga_Click instead.
Door productNomenclator(const char* name,
                        bool (EditProdusNomenclatorModel::*setter)(std::string_view),
                        const char* column, std::size_t limit) {
    return {name,
            [setter, column](Scratch& s, const std::string& text) -> std::optional<std::string> {
                InvoiceEditor::defineRates(*s.db);
                EditProdusNomenclatorModel model(*s.db, s.prompter);
                model.setDenumireProdus("Ambalaj");
                model.setUM("buc");
                model.setPretUnitar("10");
                model.selectCotaTVA(0);
                model.selectMoneda(0);
                (model.*setter)(text);
                if (!model.cmdAdauga_Click().done) return std::nullopt;
                return s.value(std::string("SELECT ") + column + " FROM tblNomenclator");
            },
            cutTo(limit)};
}

// --- the configuration window ---

Door supplier(const char* name, SupplierModel::Field field) {
    // Reads the column before and after the save, and a save that leaves it as it was counts as a
    // refusal, so the test then wants a message.
    return {
        name,
        [field](Scratch& s, const std::string& text) -> std::optional<std::string> {
            SupplierModel model(*s.db, s.prompter, s.dir.path() / "RO1.ini");
            model.Populeaza_Campuri_Furnizor();
            model.loadAccounts();
            const std::optional<std::string> before = s.value(
                "SELECT " + std::string(SupplierModel::columnOf(field)) + " FROM tblDateFurnizor");
            model.setText(field, text);
            // Asked after a save while the company has no bank account.
            s.prompter.answerNo();
            if (!model.Salvare().saved) return std::nullopt;
            const std::optional<std::string> after = s.value(
                "SELECT " + std::string(SupplierModel::columnOf(field)) + " FROM tblDateFurnizor");
            if (after == before) return std::nullopt;
            return after;
        },
        cutTo(SupplierModel::limitOf(field))};
}

// The series door stores only ASCII letters and digits, at most 45 of them.
Door seriesAdministration() {
    return {"series administration: series",
            [](Scratch& s, const std::string& text) -> std::optional<std::string> {
                SeriesAdminModel model(*s.db, s.prompter);
                model.Populeaza();
                model.setTip("Factura");
                model.setSerie(text);
                model.setPrimulNumar("1");
                if (!model.Adauga().done) return std::nullopt;
                // Takes the newest Factura series by ID, so a single row reaches value().
                return s.value(
                    "SELECT FurnizorSerieDocument FROM tblSeriiDocumenteFurnizor "
                    "WHERE FurnizorTipDocument = 'Factura' ORDER BY ID DESC LIMIT 1");
            },
            // The box takes only what is safe in a file name: the file of each document is
            // named after its series.
            [](const std::string& text) {
                // The diacritics text, which every box must take, is expected here as
                // "tefanndrei": the two-byte letters and the blank drop out.
                return HostileText::firstCharacters(HostileText::asciiLettersAndDigits(text), 45);
            }};
}

// --- a collection without invoice ---

struct ReceiptInput {
    std::string client = "Gama SRL";
    std::string address = "Str. Lunga 1";
    std::string purpose = "Avans lucrari";
};

// Adds series CH first, then calls the window's handlers in event order: load, currency,
// activation and client choice. The client's address, county and fiscal code are then set directly
// on the chosen client before the amount and purpose.
std::optional<std::string> collect(Scratch& s, const ReceiptInput& input,
                                   const std::string& column) {
    DocumentSeriesStore(*s.db).add({.FurnizorTipDocument = "Chitanta",
                                    .FurnizorSerieDocument = "CH",
                                    .FurnizorNrCurentDocument = 1,
                                    .FurnizorSerieActiva = "activ"});
    IncasareFaraFacturaModel receipt(*s.db, s.prompter, s.clock, s.dir.path() / "RO1.ini", {});
    receipt.Form_Load();
    receipt.cboSelectieValuta_Click("RON (Leu)");
    receipt.Form_Activate();
    receipt.cboClientNume_Change(input.client);
    receipt.client().ClientSediu = input.address;
    receipt.client().ClientJudet = "Cluj";
    receipt.client().ClientCodFiscal = "RO99";
    receipt.setAmount("150");
    receipt.setReprezentand(input.purpose);
    // A false result from cmdIncaseaza_Click is the refusal.
    if (!receipt.cmdIncaseaza_Click()) return std::nullopt;
    return s.value("SELECT " + column + " FROM tblIncasari");
}

// --- a CSV file imported into a nomenclator ---

// A cell as a spreadsheet writes one: in quotes, its quotes doubled.
std::string quoted(const std::string& cell) {
    // A cell al"fa becomes "al""fa", its outer quotes included.
    std::string out = "\"";
    for (const char c : cell) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// The import reads each cell without the blanks at its ends.
std::function<std::string(const std::string&)> trimmed() {
    // A text with a blank at its end is expected without that blank.
    return [](const std::string& text) { return std::string(AsciiText::trimWhitespace(text)); };
}

// The text as cell `cell` of the one row under `header`, the other cells ordinary.
Door imported(const char* name, NomenclatorImportModel::Kind kind, const char* header,
              std::vector<std::string> row, std::size_t cell, const char* select) {
    return {name,
            [=](Scratch& s, const std::string& text) -> std::optional<std::string> {
                std::string line;
                for (std::size_t i = 0; i < row.size(); ++i) {
                    // Builds the one data row with the tested cell quoted and the others as given.
                    // For the client name, row {"", address} with cell 0 gives the quoted text, a
                    // comma and the ordinary address.
                    line += (i == 0 ? "" : ",") + (i == cell ? quoted(text) : row[i]);
                }
                const fs::path file = s.dir.path() / "import.csv";
                // The header and the row each end in CR LF.
                Files::write(file, std::string(header) + "\r\n" + line + "\r\n");
                NomenclatorImportModel model(*s.db, s.prompter, kind);
                // A failure to open or to import the file counts as a refusal.
                if (!model.Deschide(file) || !model.Importa()) return std::nullopt;
                return s.value(select);
            },
            trimmed()};
}

// --- a new company ---

Door companyCreation() {
    // Runs in its own home folder inside the temporary directory, with a configuration file giving
    // the database password. The company is created with the text as its name and "123" as its
    // second argument, then opened with the password read back from the settings. s.db is not
    // used.
    return {"company creation: name",
            [](Scratch& s, const std::string& text) -> std::optional<std::string> {
                const HomeFolder home(s.dir.path() / "home");
                fs::create_directories(home.db());
                Files::write(home.configIni(), "[Quorint]\r\nDatabasePassword=parola\r\n");
                const ProgramSettings settings(home.configIni());
                CompanyCreateModel model(home, settings, s.prompter);
                if (!model.Adauga(text, "123").created) return std::nullopt;
                Database created =
                    Database::open(home.companyDatabase("123"), settings.databasePassword());
                const auto rows = Rows::select(created, "SELECT FurnizorNume FROM tblDateFurnizor");
                EXPECT_EQ(rows.size(), 1u);
                return rows.at(0).at(0).value_or("<NULL>");
            },
            exact()};
}

std::vector<Door> doors() {
    // The cutTo limits are the characters each box keeps: 250 for names, 224 for product names, 7
    // for units, and 45 and 95 for other nomenclator boxes. Supplier limits come from
    // SupplierModel::limitOf.
    return {
        {"editor: client name",
         [](Scratch& s, const std::string& text) {
             return registerInvoice(s, {.client = text}, "ClientNume");
         },
         cutTo(250)},
        editorClientDetail("editor: client address", &ClientRow::ClientSediu, "ClientSediu"),
        editorClientDetail("editor: client county", &ClientRow::ClientJudet, "ClientJudet"),
        editorClientDetail("editor: client fiscal code", &ClientRow::ClientCodFiscal,
                           "ClientCodFiscal"),
        {"editor: product name",
         [](Scratch& s, const std::string& text) {
             return registerInvoice(s, {.product = text}, "ProdusDenumire");
         },
         cutTo(224)},
        {"editor: unit",
         [](Scratch& s, const std::string& text) {
             return registerInvoice(s, {.unit = text}, "ProdusUM");
         },
         cutTo(7)},
        clientNomenclator("client nomenclator: name", &ClientRow::ClientNume, "ClientNume", 250),
        clientNomenclator("client nomenclator: address", &ClientRow::ClientSediu, "ClientSediu",
                          250),
        clientNomenclator("client nomenclator: fiscal code", &ClientRow::ClientCodFiscal,
                          "ClientCodFiscal", 45),
        clientNomenclator("client nomenclator: e-mail", &ClientRow::ClientEmail, "ClientEmail", 95),
        clientNomenclator("client nomenclator: remarks", &ClientRow::ClientObservatii,
                          "ClientObservatii", 95),
        productNomenclator("product nomenclator: name",
                           &EditProdusNomenclatorModel::setDenumireProdus, "DenumireProdus", 224),
        productNomenclator("product nomenclator: unit", &EditProdusNomenclatorModel::setUM, "UM",
                           7),
        supplier("supplier: name", SupplierModel::Field::FurnizorNume),
        supplier("supplier: address", SupplierModel::Field::FurnizorSediu),
        supplier("supplier: e-mail", SupplierModel::Field::FurnizorEmail),
        supplier("supplier: watermark", SupplierModel::Field::FurnizorWatermark),
        seriesAdministration(),
        {"collection without invoice: client name",
         [](Scratch& s, const std::string& text) {
             return collect(s, {.client = text}, "ClientNume");
         },
         cutTo(250)},
        {"collection without invoice: client address",
         [](Scratch& s, const std::string& text) {
             return collect(s, {.address = text}, "ClientSediu");
         },
         exact()},
        {"collection without invoice: purpose",
         [](Scratch& s, const std::string& text) {
             // The purpose is read back from Date_Factura, the column holding the collection's
             // text.
             return collect(s, {.purpose = text}, "Date_Factura");
         },
         // Stored with the two blanks that end every collection's text.
         [](const std::string& text) { return text + "  "; }},
        imported("client import: name", NomenclatorImportModel::Kind::Clienti, "Nume,Sediu",
                 {"", "Str. Lunga 1"}, 0, "SELECT ClientNume FROM tblDateClienti"),
        imported("client import: address", NomenclatorImportModel::Kind::Clienti, "Nume,Sediu",
                 {"Agro SRL", ""}, 1, "SELECT ClientSediu FROM tblDateClienti"),
        imported("product import: name", NomenclatorImportModel::Kind::Produse,
                 "Denumire,UM,Pret,Cota TVA", {"", "buc", "10", "21"}, 0,
                 "SELECT DenumireProdus FROM tblNomenclator"),
        companyCreation(),
    };
}

// Each Door is one parameter of the suite.
class ModelFieldTest : public ::testing::TestWithParam<Door> {};

TEST_P(ModelFieldTest, EachTextIsRefusedWithAMessageOrKeptExactly) {
    for (const HostileText& hostile : HostileText::all()) {
        SCOPED_TRACE(hostile.name);
        // A new Scratch serves each text, so what one text leaves in a company cannot affect the
        // next.
        Scratch scratch;
        const std::optional<std::string> stored = GetParam().enter(scratch, hostile.text);
        // A refusal passes only for a text not marked mustBeTaken and only when the prompter holds
        // at least one message.
        if (!stored) {
            EXPECT_FALSE(hostile.mustBeTaken) << "ordinary text refused";
            EXPECT_FALSE(scratch.prompter.messages().empty()) << "refused without a word";
            continue;
        }
        const std::string kept = GetParam().kept(hostile.text);
        // The message shows sizes and the first 60 bytes, since the over-long text runs to 20001
        // bytes.
        EXPECT_TRUE(*stored == kept)
            << "stored " << stored->size() << " bytes beginning \"" << stored->substr(0, 60)
            << "\", expected " << kept.size() << " bytes beginning \"" << kept.substr(0, 60) << '"';
        // gtest streams the message only when the check fails, so front() is read only when
        // unexpected() has entries.
        EXPECT_TRUE(scratch.prompter.unexpected().empty()) << scratch.prompter.unexpected().front();
    }
}

// Parameter names may hold only letters, digits and underscores, so everything but ASCII letters
// is dropped: "editor: client name" becomes "editorclientname".
INSTANTIATE_TEST_SUITE_P(Doors, ModelFieldTest, ::testing::ValuesIn(doors()),
                         [](const ::testing::TestParamInfo<Door>& door) {
                             std::string name;
                             for (const char c : std::string(door.param.name)) {
                                 if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) name += c;
                             }
                             return name;
                         });

// The text of a collection names the invoices it pays; a description that reads like such a
// name must not lower the rest to pay of the invoice it names, now or at the next start.
TEST(CollectionPurposeTest, ADescriptionNamingAnInvoicePaysNothing) {
    Scratch scratch;
    // Adds an invoice FCT 1 with a total of 1000.
    const std::int64_t invoice =
        Invoices::add(*scratch.db, {.series = "FCT", .number = "1", .total = "1000"});

    // The purpose is the invoice-entry form of HostileText with its trailing blank, and collect
    // must store it for the test to go on.
    ASSERT_TRUE(collect(scratch, {.purpose = "FCT1 / 01.03.2024, "}, "Date_Factura"));
    EXPECT_EQ(Invoices::rest(*scratch.db, invoice), "1000");
    // The rest is checked right after the collection and again after Recalculeaza_RestDePlata runs
    // over the database.
    RestDePlata::Recalculeaza_RestDePlata(*scratch.db);
    EXPECT_EQ(Invoices::rest(*scratch.db, invoice), "1000");
}

}  // namespace
}  // namespace quorint::test
