/*
 * Fills the inherited company database with invoice A 7 and its single line. It also gives tests
 * an SpvClient and ways to record the registered application and its tokens in the account store.
 */
#include "SpvInvoiceCompany.h"

#include "core/efactura/spv/SpvAccountStore.h"
#include "core/platform/HttpClient.h"

namespace quorint::test {

SpvInvoiceCompany::SpvInvoiceCompany(const std::string& issued) {
    DocumentRow row;
    row.TipDocument = "Factura";
    row.SerieDocument = "A";
    row.NumarDocument = "7";
    row.DataDocument = issued + " 00:00:00";
    row.FurnizorNume = "Dacoprint SRL";
    row.FurnizorSediu = "Sediu: Str. Traian nr. 17, Sector 3, Bucuresti";
    row.FurnizorJudet = "Judet: Bucuresti";
    row.FurnizorCodFiscal = "Cod fiscal: RO31845218";
    row.FurnizorPlatitorTVA = true;
    row.ClientNume = "Agroverde Prod SRL";
    row.ClientSediu = "Str. Fabricii nr. 12, Cluj-Napoca";
    row.ClientJudet = "Cluj";
    row.ClientCodFiscal = "RO14273906";
    row.Moneda = "RON";
    row.Anulat = false;
    DocumentStore documents(*db_);
    id_ = documents.addDocument(row);
    // The line carries the same type, series and number as the document, which is how it belongs
    // to it. Its numbers agree: 4 × 125 = 500.00, and 105.00 is 21% of that.
    documents.addLine({.TipDocument = "Factura",
                       .SerieDocument = "A",
                       .NumarDocument = "7",
                       .ProdusDenumire = "Carti de vizita",
                       .ProdusUM = "buc",
                       .ProdusCantitate = "4",
                       .ProdusPretUnitar = "125",
                       .ProdusPretUnitarIncExcTVA = false,
                       .ProdusValoareFaraTVA = "500.00",
                       .ProdusValoareTVA = "105.00",
                       .ProdusCotaTVA = "21% - Normala"});
}

SpvClient SpvInvoiceCompany::client(const std::string& url, std::chrono::milliseconds timeout) {
    // The pause callback returns at once, so any wait the client asks for takes no time.
    return SpvClient({url, url, "test"}, HttpClient(HttpClient::Limits{.totalTimeout = timeout}),
                     [](std::chrono::milliseconds) {});
}

void SpvInvoiceCompany::registerApplication() {
    SpvAccountStore(*db_).saveApplication(FakeSpv::kClientId, FakeSpv::kClientSecret,
                                          "https://localhost/callback");
}

void SpvInvoiceCompany::authorise(const std::string& access, const std::string& refresh) {
    // The application record is saved before the tokens on every call.
    registerApplication();
    SpvAccountStore(*db_).saveTokens(access, refresh, 0);
}

}  // namespace quorint::test
