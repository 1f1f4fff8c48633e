/*
 * Draws invoices and receipts in every combination of watermark, pictures with cancellation, and
 * font kind, then checks with PdfChecker that each page declares every resource it uses. The
 * fixture builds the variants and turns each one into LayoutInputs. When pictures are wanted, it
 * first writes the logo and stamp bitmaps into the company folder. A counter gives each drawn
 * document its own number and file name. The invoice test crosses the variants with three VAT
 * arrangements; the receipt test draws one receipt per variant.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../pdf/PdfChecker.h"
#include "Bitmaps.h"
#include "FixedClock.h"
#include "PrintCompany.h"
#include "core/collections/CollectionStore.h"
#include "core/output/layouts/InvoiceLayout.h"
#include "core/output/layouts/ReceiptLayout.h"
#include "core/output/records/PrintSettingsStore.h"
#include "core/output/records/ReceiptRecords.h"

namespace quorint::test {
namespace {

namespace fs = std::filesystem;

// Every font a page selects and every picture or form it draws must be declared in its
// resources: readers that find one missing report the page as damaged and may draw nothing.
class PageResourcesTest : public ::testing::Test {
  protected:
    // Watermark or none, pictures and a cancelled document or neither, old or embedded fonts.
    struct Variant {
        // Either empty, for no watermark, or the test watermark text from variants().
        std::string watermark;
        // When true, adds a logo and a stamp to the inputs and marks the stored document
        // cancelled, so half of the drawings show the cancelled state.
        bool picturesAndCancelled;
        bool legacyFonts;
    };

    // Two watermarks times two extras settings times two font kinds give eight variants, always in
    // the same order.
    static std::vector<Variant> variants() {
        std::vector<Variant> list;
        for (const char* watermark : {"", "FIRMA TEST"}) {
            for (const bool extras : {false, true}) {
                for (const bool legacy : {false, true}) list.push_back({watermark, extras, legacy});
            }
        }
        return list;
    }

    LayoutInputs inputsFor(const Variant& variant) {
        LayoutInputs inputs;
        // Starts from the company's stored print settings and overrides only the watermark, so
        // every other setting stays as the store loads it.
        inputs.settings = PrintSettingsStore(company_.db()).load();
        inputs.settings.watermark = variant.watermark;
        inputs.footer = "Generat cu programul de facturare Quorint";
        inputs.valuePattern = "0.00";
        inputs.legacyFonts = variant.legacyFonts;
        if (variant.picturesAndCancelled) {
            inputs.logo = company_.home() / "img" / "logo.bmp";
            inputs.stamp = company_.home() / "img" / "stamp.bmp";
            // The bitmaps are written before any layout is drawn, so the files exist at the paths
            // the inputs name.
            Bitmaps::framed(inputs.logo, 60, 24);
            Bitmaps::framed(inputs.stamp, 30, 30);
        }
        return inputs;
    }

    // Builds the trace text, e.g. watermark "FIRMA TEST", pictures, cancelled, old fonts.
    static std::string describe(const Variant& variant) {
        return "watermark \"" + variant.watermark + "\"" +
               (variant.picturesAndCancelled ? ", pictures, cancelled" : "") +
               (variant.legacyFonts ? ", old fonts" : "");
    }

    PrintCompany company_;
    FixedClock clock_{2026, 3, 5, 10, 20, 30};
    // Bumped before each drawing, so the first document is number 1 and no two documents in a test
    // share a number or a PDF file name.
    int drawn_ = 0;
};

TEST_F(PageResourcesTest, EveryInvoiceArrangementDeclaresWhatItsPageUses) {
    struct Kind {
        const char* name;
        const char* rate;
        bool payer;
    };
    // Three VAT arrangements with eight variants each give twenty-four invoices; only the
    // non-payer arrangement also marks the supplier as not paying VAT.
    for (const Kind& kind :
         {Kind{"single rate", "19% - Normala", true}, Kind{"multiple rates", "Multipla", true},
          Kind{"non-payer", "0", false}}) {
        for (const Variant& variant : variants()) {
            SCOPED_TRACE(std::string(kind.name) + ", " + describe(variant));
            DocumentRow row = PrintCompany::invoice();
            row.NumarDocument = std::to_string(++drawn_);
            row.CotaTVA = kind.rate;
            row.FurnizorPlatitorTVA = kind.payer;
            row.Anulat = variant.picturesAndCancelled;
            const std::int64_t id =
                company_.add(row, {PrintCompany::line("Surub", "4", "10", "1.90")});
            const fs::path file = company_.home() / ("invoice" + std::to_string(drawn_) + ".pdf");
            InvoiceLayout::draw(*PrintRecords(company_.db()).document(id), inputsFor(variant), file,
                                clock_);
            // An empty list means the page selects or draws nothing under a name its resources
            // leave out.
            EXPECT_EQ(PdfChecker(file).undeclaredResources(), std::vector<std::string>{});
        }
    }
}

TEST_F(PageResourcesTest, EveryReceiptDeclaresWhatItsPageUses) {
    for (const Variant& variant : variants()) {
        SCOPED_TRACE(describe(variant));
        // A receipt is stored as a collection row; its number comes from the same counter as the
        // invoices.
        const auto id = CollectionStore(company_.db())
                            .addCollection({.TipIncasare = "Chitanta",
                                            .DataIncasare = "2026-03-05 00:00:00",
                                            .SerieChitanta = "CH",
                                            .NumarDocument = std::to_string(++drawn_),
                                            .Date_Factura = "AB12 / 05.03.2026, ",
                                            .FurnizorNume = "Firma Test SRL",
                                            .ClientNume = "Alfa Beta SRL",
                                            .ValoareIncasare = "150",
                                            .Anulat = variant.picturesAndCancelled,
                                            .Moneda = "RON",
                                            .TotalValoare_Ron = "150"});
        const fs::path file = company_.home() / ("receipt" + std::to_string(drawn_) + ".pdf");
        ReceiptLayout::draw(*ReceiptRecords(company_.db()).receipt(id), inputsFor(variant), file,
                            clock_);
        EXPECT_EQ(PdfChecker(file).undeclaredResources(), std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace quorint::test
