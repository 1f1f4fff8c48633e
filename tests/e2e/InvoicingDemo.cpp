/*
 * Prepares the demonstration company for invoices and registers documents through the CLI. The
 * constructor runs the CLI once, then writes the supplier's address and fiscal code, one VAT rate
 * and series A directly into the demo database. created() writes the JSON to scratch, runs
 * `document create --yes` and returns the last tab-separated field of the output.
 */
#include "InvoicingDemo.h"

#include <fstream>

#include "core/configuration/DocumentSeriesStore.h"
#include "core/configuration/VatRateStore.h"

namespace quorint::test {

InvoicingDemo::InvoicingDemo() {
    // The CLI runs before demo() opens the database.
    EXPECT_EQ(cli({"companies"}).exitCode, 0);
    Database db = demo();
    db.execute(
        "UPDATE tblDateFurnizor SET FurnizorSediu = 'Str. Traian nr. 17, Sector 3', "
        "FurnizorJudet = 'Bucuresti', FurnizorCodFiscal = 'RO31845218'");
    VatRateStore(db).replaceAll(
        {VatRateRow{.DenumireCotaTVA = "Normala", .ValoareCotaTVA = 21, .CotaTVADefault = "x"}});
    DocumentSeriesStore(db).add({.FurnizorTipDocument = "Factura",
                                 .FurnizorSerieDocument = "A",
                                 .FurnizorPrimulNrDocument = 1,
                                 .FurnizorNrCurentDocument = 1,
                                 .FurnizorSerieActiva = "activ"});
}

std::string InvoicingDemo::created(const std::string& json) const {
    const auto file = scratch / "document.json";
    std::ofstream(file) << json;
    const auto result = cli({"--company", "Demo", "document", "create", "--yes", file.string()});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // "type<TAB>series<TAB>number\n"
    const std::size_t tab = result.out.rfind('\t');
    // Returns empty when the output has no tab or no final newline; the EXPECT above has already
    // reported the failed run.
    if (tab == std::string::npos || !result.out.ends_with('\n')) return {};
    // For "Factura\tA\t1\n" the last tab is at 9 and the size is 12, so substr(10, 1) gives "1".
    return result.out.substr(tab + 1, result.out.size() - tab - 2);
}

}  // namespace quorint::test
