#include "Receivables.h"

#include "core/collections/CollectionStore.h"
#include "core/collections/RestDePlata.h"
#include "core/nomenclators/ClientStore.h"

namespace quorint::test {

Receivables::Receivables() {
    ClientStore(db()).add({.ClientNume = "Alfa SRL",
                           .ClientSediu = "Str. Lunga 3, Brasov",
                           .ClientJudet = "Brasov",
                           .ClientCodFiscal = "RO111",
                           .ClientEmail = "contabil@alfa.ro"});
    const auto a1 =
        invoice("Factura", "1", "Alfa SRL", "2026-01-15", "2026-02-14", "RON", "1000.00");
    const auto a2 =
        invoice("Factura", "2", "Alfa SRL", "2026-09-01", "2026-10-01", "RON", "500.00");
    invoice("Factura", "3", "Alfa SRL", "2026-11-20", "2026-12-20", "RON", "250.00");
    invoice("Factura storno", "4", "Alfa SRL", "2026-11-25", "2026-12-25", "RON", "-100.00");
    invoice("Factura", "5", "Alfa SRL", "2026-06-01", "2026-07-01", "EUR", "100.00");
    const auto a6 =
        invoice("Factura", "6", "Alfa SRL", "2026-05-01", "2026-05-31", "RON", "999.00", true);
    invoice("Factura", "7", "Beta SRL", "2026-11-05", "2026-11-20", "RON", "119.00");
    invoice("Factura", "8", "BETA SRL", "2026-10-01", "2026-10-31", "RON", "238.00");
    invoice("Factura", "9", "Gama SRL", "2026-12-01", "2026-12-31", "RON", "50.00");
    const auto g2 =
        invoice("Factura", "10", "Gama SRL", "2026-09-01", "2026-09-10", "RON", "10.00");

    share(collection("Chitanta", "CH", "1", "Alfa SRL", "2026-02-10", "RON", "1000.00",
                     "A1 / 15.01.2026, "),
          a1, "1000.00");
    share(collection("Chitanta", "CH", "2", "Alfa SRL", "2026-10-20", "RON", "200.00",
                     "A2 / 01.09.2026(partial), "),
          a2, "200.00");
    share(collection("Chitanta", "CH", "3", "Alfa SRL", "2026-11-01", "RON", "50.00",
                     "A6 / 01.05.2026(partial), ", true),
          a6, "50.00", true);
    collection("Ordin de Plata", "", "7", "Alfa SRL", "2026-12-01", "RON", "80.00",
               "avans contract");
    share(collection("Chitanta", "CH", "4", "Gama SRL", "2026-09-05", "RON", "10.00",
                     "A10 / 01.09.2026, "),
          g2, "10.00");
    RestDePlata::Recalculeaza_RestDePlata(db());
}

std::int64_t Receivables::invoice(const std::string& type, const std::string& number,
                                  const std::string& client, const std::string& date,
                                  const std::string& due, const std::string& currency,
                                  const std::string& total, bool cancelled) {
    DocumentRow row = PrintCompany::invoice();
    row.TipDocument = type;
    row.SerieDocument = "A";
    row.NumarDocument = number;
    row.DataDocument = date + " 00:00:00";
    row.ScadentaDocument = due + " 00:00:00";
    row.ClientNume = client;
    row.ClientCodFiscal = client == "Alfa SRL" ? "RO111" : "RO222";
    row.ClientEmail = client == "Alfa SRL" ? "alfa@documente.ro" : "";
    row.Moneda = currency;
    row.CursValutar = currency == "RON" ? "" : "5.0000";
    row.TotalValoareValuta_Ron = total;
    row.ProdusTotalGENERAL = total;
    row.RestDePlata = total;
    row.Anulat = cancelled;
    return company.add(row, {PrintCompany::line("Marfa", "1", total, "0", "21% - Normala")});
}

std::int64_t Receivables::collection(const std::string& kind, const std::string& series,
                                     const std::string& number, const std::string& client,
                                     const std::string& date, const std::string& currency,
                                     const std::string& value, const std::string& paid,
                                     bool cancelled) {
    return CollectionStore(db()).addCollection({.TipIncasare = kind,
                                                .DataIncasare = date + " 00:00:00",
                                                .SerieChitanta = series,
                                                .NumarDocument = number,
                                                .Date_Factura = paid,
                                                .ClientNume = client,
                                                .ValoareIncasare = value,
                                                .Anulat = cancelled,
                                                .Moneda = currency,
                                                .TotalValoare_Ron = value});
}

void Receivables::share(std::int64_t collection, std::int64_t invoice, const std::string& value,
                        bool cancelled) {
    CollectionStore(db()).addAllocation({.IDFactura = invoice,
                                         .IDIncasare = collection,
                                         .ValoareIncasare = value,
                                         .Anulat = cancelled});
}

}  // namespace quorint::test
