/*
 * Builds a throwaway company for print tests: the constructor makes a company database in a
 * temporary folder and sets its decimal patterns, invoice() and line() return ready-made rows, and
 * add() stores a document with its lines in one transaction. Rows from line() carry no document
 * key until add() copies the document's type, series and number onto each of them. For that
 * reason, lines should be stored through add() and not passed straight to a DocumentStore.
 */
#include "PrintCompany.h"

#include "core/configuration/SetariStore.h"
#include "core/documents/DocumentStore.h"
#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/Transaction.h"

namespace quorint::test {

PrintCompany::PrintCompany() {
    // The db folder must exist before the company file is created inside it. The img folder is
    // created empty next to it.
    std::filesystem::create_directories(dir_.path() / "db");
    std::filesystem::create_directories(dir_.path() / "img");
    const auto file = dir_.path() / "db" / "RO1.db";
    CompanySchema::Creaza_Baza_Date_Firma(file, "pw", "Firma Test SRL", "RO1", {});
    // db_ is filled only here, after the file exists; every other member dereferences it.
    db_.emplace(Database::open(file, "pw"));
    SetariStore settings(*db_);
    // The stored row is loaded first so that every setting other than the two patterns keeps its
    // stored value when the row is saved back.
    SetariRow row = settings.load();
    row.FormatareZecimale_Valori = "0.00";
    row.FormatareZecimale_Cantitate = "0.000";
    settings.save(row);
}

DocumentRow PrintCompany::invoice() {
    // The totals agree with one another: 19% of 50.00 is 9.50, and 50.00 + 9.50 = 59.50, which is
    // also the RON value at rate 1 and the amount left to pay.
    return {.TipDocument = "Factura",
            .DataDocument = "2026-03-05 00:00:00",
            .SerieDocument = "AB",
            .NumarDocument = "12",
            .ScadentaDocument = "2026-03-20 00:00:00",
            .CotaTVA = "19% - Normala",
            .AvizNr = "AV 3",
            .FurnizorID = 1,
            .FurnizorNume = "Firma Test SRL",
            .FurnizorSediu = "Strada Lunga nr. 1",
            .FurnizorJudet = "Judet: Cluj",
            .FurnizorCodFiscal = "Cod fiscal: RO1",
            .FurnizorNrRegCom = "Nr.reg.com.: J12/1/2020",
            .FurnizorIban = "IBAN: RO49AAAA1B31007593840000",
            .FurnizorBanca = "Banca: Banca Test",
            .FurnizorCapitalSoc = "Capital social: 200 lei",
            .FurnizorPlatitorTVA = true,
            .FurnizorTelefon = "Telefon: 0722 000 111",
            .FurnizorEmail = "Email: firma@test.ro",
            .FurnizorWeb = "Web: www.test.ro",
            .FurnizorPunctLucru = "Punct de lucru: Dej",
            .ClientID = 1,
            .ClientNume = "Alfa Beta SRL",
            .ClientSediu = "Bulevardul Eroilor nr. 7",
            .ClientJudet = "Brasov",
            .ClientCodFiscal = "RO7",
            .ClientNrRegCom = "J08/7/2019",
            .ClientIban = "RO66BBBB0000000000000001",
            .ClientBanca = "Banca Client",
            .ClientTelefon = "0268 111 222",
            .ClientEmail = "client@alfa.ro",
            .EmitentNume = "Ion Pop",
            .EmitentCNP = "1800101120001",
            .DelegatNume = "Vasile Ion",
            .DelegatCI = "BV 123456",
            .DelegatAuto = "BV 01 ABC",
            .Moneda = "RON",
            .TotalValoareValuta_Ron = "59.50",
            .CursValutar = "1",
            .ProdusTotalValoare = "50.00",
            .ProdusTotalTVA = "9.50",
            .ProdusTotalGENERAL = "59.50",
            .RestDePlata = "59.50",
            .Anulat = false,
            .Observatii = "Livrare la sediu",
            .ClientObservatii = "",
            .ClientAfisazaObservatii = false,
            .FacturaCuTvaLaIncasare = false,
            .FTLIcheckDataAvans = false,
            .FTLIcheckDataLivrare = false};
}

DocumentLineRow PrintCompany::line(const std::string& name, const std::string& quantity,
                                   const std::string& value, const std::string& vat,
                                   const std::string& rate) {
    // Only the product fields are set here; add() fills in the document key and the supplier. The
    // unit price is left empty and the unit is always "buc".
    return {.ProdusDenumire = name,
            .ProdusUM = "buc",
            .ProdusCantitate = quantity,
            .ProdusPretUnitar = "",
            .ProdusPretUnitarIncExcTVA = false,
            .ProdusValoareFaraTVA = value,
            .ProdusValoareTVA = vat,
            .ProdusCotaTVA = rate};
}

std::int64_t PrintCompany::add(const DocumentRow& document, std::vector<DocumentLineRow> lines) {
    DocumentStore store(*db_);
    Transaction transaction(*db_);
    // The returned ID comes from the document insert. The lines are not linked by this ID; they
    // carry the document's type, series and number instead.
    const std::int64_t id = store.addDocument(document);
    // lines is taken by value, so writing the key into each row changes only this copy, not the
    // caller's vector.
    for (DocumentLineRow& row : lines) {
        row.TipDocument = document.TipDocument;
        row.SerieDocument = document.SerieDocument;
        row.NumarDocument = document.NumarDocument;
        // The supplier is always 1, whatever FurnizorID the document has; invoice() uses the same
        // value.
        row.FurnizorID = 1;
        store.addLine(row);
    }
    // The commit comes only after the document and every line are stored, so they are written as
    // one unit.
    transaction.commit();
    return id;
}

}  // namespace quorint::test
