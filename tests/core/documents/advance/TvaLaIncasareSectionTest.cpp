/*
 * Checks the VAT-on-collection section of the document editor. It covers which controls show for
 * each document type and supplier setting, the remembered tick box, the advance data an invoice
 * stores on registration, a proforma storing none, and an invoice reloaded for modification
 * keeping its data. The fixture creates one 19% rate and an active series for Factura, Proforma
 * and Aviz. The clock is fixed, and its day is the default advance date.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "FixedClock.h"
#include "Rows.h"
#include "ScriptedPrompter.h"
#include "TempDir.h"
#include "core/configuration/DocumentSeriesStore.h"
#include "core/configuration/SetariStore.h"
#include "core/configuration/SupplierStore.h"
#include "core/configuration/VatRateStore.h"
#include "core/documents/advance/AvansTvaLaIncasareModel.h"
#include "core/documents/derived/DerivedDocuments.h"
#include "core/documents/editor/DocumentEditor.h"
#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/Database.h"

namespace quorint::test {
namespace {

using Entry = DocumentEditor::EntryPoint;
using namespace std::chrono_literals;

class TvaLaIncasareSectionTest : public ::testing::Test {
  protected:
    TvaLaIncasareSectionTest() {
        CompanySchema::Creaza_Baza_Date_Firma(dir_.path() / "RO1.db", "pw", "Firma", "RO1", {});
        db_.emplace(Database::open(dir_.path() / "RO1.db", "pw"));
        VatRateStore(*db_).replaceAll({
            VatRateRow{.DenumireCotaTVA = "Normala", .ValoareCotaTVA = 19, .CotaTVADefault = "x"},
        });
        DocumentSeriesStore series(*db_);
        // Each series is the first letter of its type: F, P and A.
        for (const char* type : {"Factura", "Proforma", "Aviz"}) {
            series.add({.FurnizorTipDocument = type,
                        .FurnizorSerieDocument = std::string(type).substr(0, 1),
                        .FurnizorPrimulNrDocument = 1,
                        .FurnizorNrCurentDocument = 1,
                        .FurnizorSerieActiva = "activ"});
        }
    }

    // Both flags as the configuration stores them, inverted.
    void setSupplier(bool payer, std::optional<bool> onCollection) {
        SupplierStore suppliers(*db_);
        SupplierRow supplier = suppliers.load();
        supplier.FurnizorPlatitorTVA = !payer;
        // An unset flag is saved unset rather than inverted.
        supplier.FurnizorTvaLaIncasare =
            onCollection ? std::optional<bool>(!*onCollection) : std::nullopt;
        suppliers.save(supplier);
    }

    // Each call replaces editor_ with a new editor, so state set through an earlier one is gone.
    // Supplier data is filled before the entry is opened.
    DocumentEditor& open(Entry entry) {
        editor_.emplace(*db_, clock_, prompter_);
        editor_->Populeaza_Furnizor();
        editor_->open(entry);
        return *editor_;
    }

    // Adds one line of 1 × 100 at the first rate, then registers with a Yes queued beforehand.
    void fillAndRegister() {
        editor_->parties().client().setName("Agro Nord SRL");
        editor_->setProdus("Servicii");
        editor_->lines().setCantitate("1");
        editor_->lines().setPretUM("100");
        editor_->lines().selectCotaTVA(std::size_t{0});
        ASSERT_TRUE(editor_->lines().Adauga().done);
        prompter_.answerYes();
        ASSERT_TRUE(editor_->cmdInregistrare_Click().done);
    }

    // Reads the VAT-on-collection columns of every stored document, in table order.
    std::vector<Rows::Row> stored() {
        return Rows::select(*db_,
                            "SELECT FacturaCuTvaLaIncasare, FTLIcheckDataAvans, "
                            "FTLIcheckDataLivrare, FTLIDataAvans, FTLIDataLivrare, FTLICotaTVA, "
                            "FTLIAvansBazaIncasat, FTLIAvansTvaIncasat FROM tblDocumente");
    }

    TempDir dir_;
    std::optional<Database> db_;
    FixedClock clock_{2024, 12, 10, 9, 0, 0};
    ScriptedPrompter prompter_;
    std::optional<DocumentEditor> editor_;
};

// In these cases the tick box and advance button appear only for an invoice or a storno from a VAT
// payer with VAT on collection set. The frame appears for an invoice whatever the supplier, and
// for neither a proforma nor an aviz.
TEST_F(TvaLaIncasareSectionTest, TheControlsAreOfferedByTypeAndSupplier) {
    struct Case {
        Entry entry;
        bool payer;
        std::optional<bool> onCollection;
        bool check;
        bool frame;
    };
    for (const Case& c : {
             Case{Entry::Mnu_factura, true, true, true, true},
             Case{Entry::Mnu_factura_storno, true, true, true, true},
             Case{Entry::Mnu_factura, false, true, false, true},
             Case{Entry::Mnu_factura, true, false, false, true},
             Case{Entry::Mnu_factura, true, std::nullopt, false, true},
             Case{Entry::Mnu_factura_proforma, true, true, false, false},
             Case{Entry::Mnu_aviz, true, true, false, false},
         }) {
        // The trace packs entry, payer and flag into one number, with 2 for an unset flag: a payer
        // with no flag ends in 12.
        SCOPED_TRACE(static_cast<int>(c.entry) * 100 + c.payer * 10 + c.onCollection.value_or(2));
        setSupplier(c.payer, c.onCollection);
        const TvaLaIncasareSection& vat = open(c.entry).vatOnCollection();
        EXPECT_EQ(vat.checkVisible(), c.check);
        EXPECT_EQ(vat.cmdAvansVisible(), c.check);
        EXPECT_EQ(vat.frameVisible(), c.frame);
    }
}

// The tick box starts off with the advance button disabled. Ticking enables the button and saves
// the tick through SetariStore, so the next open starts ticked.
TEST_F(TvaLaIncasareSectionTest, TheTickBoxIsRememberedAndEnablesAvans) {
    setSupplier(true, true);
    TvaLaIncasareSection& vat = open(Entry::Mnu_factura).vatOnCollection();
    EXPECT_FALSE(vat.checkFacturaCuTvaLaIncasare());
    EXPECT_FALSE(vat.cmdAvansEnabled());
    vat.setFacturaCuTvaLaIncasare(true);
    EXPECT_TRUE(vat.cmdAvansEnabled());
    EXPECT_TRUE(SetariStore(*db_).loadFacturaCuTvaLaIncasare());
    EXPECT_TRUE(open(Entry::Mnu_factura).vatOnCollection().checkFacturaCuTvaLaIncasare());
}

TEST_F(TvaLaIncasareSectionTest, AnInvoiceStoresItsAdvanceData) {
    setSupplier(true, true);
    TvaLaIncasareSection& vat = open(Entry::Mnu_factura).vatOnCollection();
    // The advance date defaults to the fixed clock's day.
    EXPECT_EQ(vat.dataAvans(), 2024y / 12 / 10);
    EXPECT_FALSE(vat.checkDataAvans());
    vat.setFacturaCuTvaLaIncasare(true);
    vat.setCheckDataAvans(true);
    vat.setDataAvans(2024y / 11 / 20);
    // The window is given the section's own AdvanceValues, so its Salveaza fills the section: 119
    // at 19% holds a base of 100.00 and VAT of 19.00.
    AvansTvaLaIncasareModel window(*db_, vat.advance(), prompter_);
    window.Deschide();
    window.setCotaTVA("19%");
    window.setValoareIncasata("119");
    ASSERT_TRUE(window.Salveaza());
    fillAndRegister();
    // With delivery unticked, the stored delivery date equals the due date, which is read first;
    // set flags store -1 and unset ones 0.
    const std::string due = *Rows::select(*db_, "SELECT ScadentaDocument FROM tblDocumente")[0][0];
    EXPECT_EQ(stored(), (std::vector<Rows::Row>{{"-1", "-1", "0", "2024-11-20 00:00:00", due, "19%",
                                                 "100.00", "19.00"}}));
}

// Even with the remembered tick on, a proforma stores 0 for the flag and both ticks, its own
// document and due dates in the date columns, and NULL for rate, base and VAT.
TEST_F(TvaLaIncasareSectionTest, AProformaStoresNoFrame) {
    setSupplier(true, true);
    SetariStore(*db_).saveFacturaCuTvaLaIncasare(true);
    TvaLaIncasareSection& vat = open(Entry::Mnu_factura_proforma).vatOnCollection();
    // Ticks left from an invoice do not reach a proforma.
    vat.setCheckDataAvans(true);
    vat.setCheckDataLivrare(true);
    vat.advance() = {"19%", "84.03", "15.97"};
    fillAndRegister();
    const auto dates =
        Rows::select(*db_, "SELECT DataDocument, ScadentaDocument FROM tblDocumente");
    EXPECT_EQ(stored(), (std::vector<Rows::Row>{{"0", "0", "0", dates[0][0], dates[0][1],
                                                 std::nullopt, std::nullopt, std::nullopt}}));
}

TEST_F(TvaLaIncasareSectionTest, AModifiedInvoiceKeepsItsAdvanceData) {
    setSupplier(true, true);
    TvaLaIncasareSection& vat = open(Entry::Mnu_factura).vatOnCollection();
    vat.setFacturaCuTvaLaIncasare(true);
    vat.setCheckDataLivrare(true);
    vat.setDataLivrare(2025y / 1 / 15);
    vat.advance() = {"19%", "84.03", "15.97"};
    fillAndRegister();
    const auto before = stored();
    // The ID comes back as text and is parsed for Modifica.
    const std::int64_t id = std::stoll(*Rows::select(*db_, "SELECT ID FROM tblDocumente")[0][0]);

    // Another document's values linger in the editor until the stored ones replace them.
    open(Entry::Mnu_factura).vatOnCollection().advance() = {"9%", "1", "2"};
    // Modifica loads the stored document and replaces the lingering 9% values. Registering again
    // then leaves every column as it was.
    editor_->prepareForModification();
    ASSERT_TRUE(DerivedDocuments(*db_, *editor_, prompter_).Modifica(id));
    const TvaLaIncasareSection& loaded = editor_->vatOnCollection();
    EXPECT_TRUE(loaded.checkFacturaCuTvaLaIncasare());
    EXPECT_TRUE(loaded.checkDataLivrare());
    EXPECT_EQ(loaded.dataLivrare(), 2025y / 1 / 15);
    EXPECT_EQ(loaded.frameVisible(), true);
    EXPECT_EQ(editor_->vatOnCollection().advance(), (AdvanceValues{"19%", "84.03", "15.97"}));
    prompter_.answerYes();
    ASSERT_TRUE(editor_->cmdInregistrare_Click().done);
    EXPECT_EQ(stored(), before);
}

}  // namespace
}  // namespace quorint::test
