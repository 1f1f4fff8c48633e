/*
 * Puts issued invoices straight into tblDocumente without going through registration, then reads
 * back their rest to pay or their cancelled flag for tests to check.
 */
#pragma once

#include <cstdint>
#include <string>

#include "core/foundation/storage/Database.h"

namespace quorint::test {

// An issued invoice as registration leaves it: its rest to pay is its whole total.
struct Invoices {
    // By default a RON invoice of series FCT for one client; a test sets at least the number and
    // the total.
    struct Invoice {
        std::string series = "FCT";
        std::string number;
        std::string total;
        std::string client = "Alfa SRL";
        std::string currency = "RON";
        std::string date = "2015-03-05 00:00:00";
        std::string rate = "";
        std::string type = "Factura";
    };

    static std::int64_t add(Database& db, const Invoice& invoice) {
        // The one total fills the RON value, both product totals and the rest to pay; the due date
        // equals the date, the client id and fiscal code are fixed, and Anulat starts at 0.
        db.execute(
            "INSERT INTO tblDocumente (TipDocument, SerieDocument, NumarDocument, DataDocument, "
            "ScadentaDocument, ClientID, ClientNume, ClientCodFiscal, Moneda, CursValutar, "
            "TotalValoareValuta_Ron, ProdusTotalGENERAL, ProdusTotalValoare, RestDePlata, Anulat) "
            "VALUES (?, ?, ?, ?, ?, 7, ?, 'RO123', ?, ?, ?, ?, ?, ?, 0)",
            invoice.type, invoice.series, invoice.number, invoice.date, invoice.date,
            invoice.client, invoice.currency, invoice.rate, invoice.total, invoice.total,
            invoice.total, invoice.total);
        // The new row's ID, which rest() and cancelled() look up.
        return db.lastInsertRowId();
    }

    static std::string rest(Database& db, std::int64_t id) {
        auto query = db.prepare("SELECT RestDePlata FROM tblDocumente WHERE ID = ?");
        query.bindAll(id);
        return query.step() ? query.text(0) : "(none)";
    }

    // The table name goes into the SQL text as given, so any table with ID and Anulat columns can
    // be read; "(none)" marks a missing row.
    static std::string cancelled(Database& db, const std::string& table, std::int64_t id) {
        auto query = db.prepare("SELECT Anulat FROM " + table + " WHERE ID = ?");
        query.bindAll(id);
        return query.step() ? query.text(0) : "(none)";
    }
};

}  // namespace quorint::test
