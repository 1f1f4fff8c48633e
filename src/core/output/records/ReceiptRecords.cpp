/*
 * Builds a ReceiptRecord from one collection row loaded through CollectionStore, created on the
 * shared database for each call. Supplier and client texts are copied as stored. The date, the
 * paid-invoices text, the currency code, the amounts and the annulled flag are rewritten for
 * print.
 */
#include "core/output/records/ReceiptRecords.h"

#include "core/collections/CollectionStore.h"
#include "core/collections/DateFactura.h"
#include "core/platform/LocalDate.h"

namespace quorint {

ReceiptRecords::ReceiptRecords(Database& db) : db_(db) {}

std::optional<ReceiptRecord> ReceiptRecords::receipt(std::int64_t id) {
    const auto stored = CollectionStore(db_).byId(id);
    if (!stored) return std::nullopt;
    const CollectionRow& row = stored->row;
    ReceiptRecord record;
    const auto& date = row.DataIncasare.date();
    // A date the column can read prints through LocalDate::text; one it cannot read prints as its
    // stored text.
    record.DataIncasare = date ? LocalDate::text(*date) : row.DataIncasare.text();
    record.SerieChitanta = row.SerieChitanta;
    record.NumarDocument = row.NumarDocument;
    // The paid invoices are the Date_Factura column as DateFactura::shown writes it, after a fixed
    // prefix.
    record.paid = "reprezentand contravaloare: " + DateFactura::shown(row.Date_Factura);
    record.FurnizorNume = row.FurnizorNume;
    record.FurnizorSediu = row.FurnizorSediu;
    record.FurnizorJudet = row.FurnizorJudet;
    record.FurnizorCodFiscal = row.FurnizorCodFiscal;
    record.FurnizorNrRegCom = row.FurnizorNrRegCom;
    record.FurnizorTelefon = row.FurnizorTelefon;
    record.FurnizorEmail = row.FurnizorEmail;
    record.FurnizorWeb = row.FurnizorWeb;
    record.FurnizorPunctLucru = row.FurnizorPunctLucru;
    record.ClientNume = row.ClientNume;
    record.ClientSediu = row.ClientSediu;
    record.ClientJudet = row.ClientJudet;
    record.ClientCodFiscal = row.ClientCodFiscal;
    record.ClientNrRegCom = row.ClientNrRegCom;
    record.ValoareIncasare = row.ValoareIncasare.amount();
    // Only the exact code "RON" becomes "Lei".
    record.Moneda = row.Moneda == "RON" ? "Lei" : row.Moneda;
    record.CursValutar = row.CursValutar;
    record.TotalValoare_Ron = row.TotalValoare_Ron.amount();
    // A NULL annulled flag reads as not annulled.
    record.Anulat = row.Anulat.value_or(false);
    return record;
}

}  // namespace quorint
