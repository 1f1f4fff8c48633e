/*
 * Builds the ListQuery of each list window: the column table (header, width, alignment, sort kind,
 * stored field) and the positions that name its running number, amount, currency and totals-label
 * columns, its moved column and its fixed filters. The small helpers make the columns several
 * lists share, and selector() gives the two document selectors one table. Every position is an
 * index into the columns vector as built, so adding, removing or reordering a column means
 * updating those positions too. A width of 0 is how these tables keep a column hidden, as with the
 * stored series, number and date of the collection list.
 */
#include "core/reports/ListWindows.h"

#include <utility>

namespace quorint {

namespace {

using Align = ListColumn::Align;
using Sort = ListColumn::Sort;

// The ListColumn members not named here keep their defaults; only cancelledColumn and
// invoicesToCollect set more.
ListColumn column(std::string header, int width, Align align, Sort sort, std::string field) {
    return ListColumn{.header = std::move(header),
                      .width = width,
                      .align = align,
                      .sort = sort,
                      .field = std::move(field)};
}

// The yes/no cell of a row's cancellation, as a hidden column shows it.
ListColumn cancelledColumn(Sort sort) {
    // The sort kind comes from the caller: the documents list passes None and the collections list
    // passes Number.
    ListColumn cancelled = column("Anulat", 0, Align::Left, sort, "Anulat");
    cancelled.yes = "True";
    cancelled.no = "False";
    return cancelled;
}

ListColumn runningNumber(Align align = Align::Left) {
    // The field is empty because the number is not read from the table; the ListSort header orders
    // a click on such a column by the IDs.
    return column("Nr.crt", 700, align, Sort::Number, "");
}

// Every list here ends with this column: no header, width 0, no sort and no field.
ListColumn markColumn() { return column("", 0, Align::Centre, Sort::None, ""); }

// The two selectors share their columns; they differ in the key, the widths of the client and
// the type, and the headers of the type and the series.
ListQuery selector(std::string keyField, int clientWidth, std::string typeHeader, int typeWidth,
                   std::string seriesHeader) {
    ListQuery query;
    // Positions as built: 0 key, 1 running number, 2 Client, 3 type, 4 series, 5 and 6 the two
    // dates, 7 to 10 the four amounts, 11 Moneda, 12 the mark.
    query.columns = {
        column("Ic", 0, Align::Left, Sort::None, std::move(keyField)),
        runningNumber(),
        column("Client", clientWidth, Align::Left, Sort::Text, "ClientNume"),
        column(std::move(typeHeader), typeWidth, Align::Centre, Sort::Text, "TipDocument"),
        column(std::move(seriesHeader), 1550, Align::Centre, Sort::Text, "SerieNumar"),
        column("Data emiterii", 1260, Align::Centre, Sort::Date, "DataDocument"),
        column("Data scadentei", 1260, Align::Centre, Sort::Date, "ScadentaDocument"),
        column("Valoare fara TVA", 0, Align::Right, Sort::Number, "ProdusTotalValoare"),
        column("Valoare", 1200, Align::Right, Sort::Number, "Valoare"),
        column("Valoare(RON)", 1300, Align::Right, Sort::Number, "ProdusTotalGENERAL"),
        column("Rest de plata", 0, Align::Right, Sort::Number, "RestDePlata"),
        column("Moneda", 900, Align::Centre, Sort::Text, "MonedaLista"),
        markColumn(),
    };
    // Moneda (11) is placed at position 7, ahead of the amounts, while amounts and currency below
    // still name positions as built.
    query.moved = ListQuery::Move{.column = 11, .position = 7};
    query.runningNumber = 1;
    query.amounts = {7, 8, 9, 10};
    query.currency = 11;
    query.totalsLabel = 2;
    query.fixedPaid = ListFilter::Paid::Toate;
    // Both filters are fixed, so these selectors list every paid state but never a cancelled
    // document.
    query.fixedCancelled = ListFilter::Cancelled::Neanulate;
    return query;
}

}  // namespace

ListQuery ListWindows::reportsDocuments(std::string_view type, bool exactType,
                                        ListFilter::Paid paid, bool dueShown) {
    // Any paid filter other than Toate narrows the list: dates 1260 instead of 1300, amounts 1300
    // instead of 1500, the buyer 3260 instead of 4000, and Rest de plata shown at 1100 instead of
    // hidden.
    const bool narrow = paid != ListFilter::Paid::Toate;
    const int dateWidth = narrow ? 1260 : 1300;
    const int amountWidth = narrow ? 1300 : 1500;
    // Only invoices go to the e-Factura online system.
    const bool invoices = type.starts_with("Factura");
    ListQuery query;
    query.type = std::string(type);
    // Only a plain "Factura" without exactType lists by prefix: "Factura storno", or "Factura"
    // with exactType, matches its own type only.
    query.typePrefix = !exactType && type == "Factura";
    // Positions: 0 ID, 1 Anulat, 2 Nr.crt, 3 buyer, 4 type, 5 series, 6 and 7 the dates (dueShown
    // gives the width to one and 0 to the other), 8 to 11 the amounts, 12 Moneda, 13 rate, 14
    // e-Factura, 15 mark.
    query.columns = {
        column("ID", 0, Align::Left, Sort::None, "ID"),
        cancelledColumn(Sort::None),
        runningNumber(),
        column("Cumparator", narrow ? 3260 : 4000, Align::Left, Sort::Text, "ClientNume"),
        column("Tip Document", 1450, Align::Centre, Sort::Text, "TipDocument"),
        column("Serie document", 1650, Align::Centre, Sort::Text, "SerieNumar"),
        column("Data emiterii", dueShown ? 0 : dateWidth, Align::Centre, Sort::Date,
               "DataDocument"),
        column("Data scadentei", dueShown ? dateWidth : 0, Align::Centre, Sort::Date,
               "ScadentaDocument"),
        column("Valoare fara TVA", 0, Align::Right, Sort::Number, "ProdusTotalValoare"),
        column("Valoare", amountWidth, Align::Right, Sort::Number, "Valoare"),
        column("Valoare(RON)", amountWidth, Align::Right, Sort::Number, "ProdusTotalGENERAL"),
        column("Rest de plata", narrow ? 1100 : 0, Align::Right, Sort::Number, "RestDePlata"),
        column("Moneda", 900, Align::Centre, Sort::Text, "MonedaLista"),
        column("Curs valutar", 0, Align::Centre, Sort::Number, "CursValutar"),
        column("e-Factura", invoices ? 1400 : 0, Align::Centre, Sort::Text,
               invoices ? "EFactura" : ""),
        markColumn(),
    };
    query.spvState = invoices;
    // As in the selectors, Moneda (12) is placed ahead of Valoare (9).
    query.moved = ListQuery::Move{.column = 12, .position = 9};
    query.runningNumber = 2;
    query.amounts = {8, 9, 10, 11};
    query.currency = 12;
    query.totalsLabel = 3;
    // The Anulat column (1) gets a cancelled mark here, where the selectors instead drop cancelled
    // rows through fixedCancelled.
    query.cancelledMark = true;
    return query;
}

ListQuery ListWindows::reportsCollections() {
    ListQuery query;
    query.source = ListQuery::Source::Collections;
    // Positions: 0 ID, 1 IDIncasare, 2 Anulat, 3 Nr.crt, 4 buyer, 5 type, 6 series, 7 date, 8
    // Reprezinta, 9 and 10 the amounts, 11 Moneda, 12 mark; the amount, currency and label
    // positions below follow this order.
    query.columns = {
        column("ID", 0, Align::Left, Sort::None, "ID"),
        column("IDIncasare", 0, Align::Left, Sort::None, ""),
        cancelledColumn(Sort::Number),
        runningNumber(),
        column("Cumparator", 2500, Align::Left, Sort::Text, "ClientNume"),
        column("Tip document", 1450, Align::Centre, Sort::Text, "TipIncasare"),
        column("Serie document", 1650, Align::Centre, Sort::Text, "SerieNumar"),
        column("Data incasarii", 1550, Align::Centre, Sort::Date, "DataIncasare"),
        column("Reprezinta", 1650, Align::Centre, Sort::Text, "Date_Factura"),
        column("Valoare", 1290, Align::Right, Sort::Number, "ValoareIncasare"),
        column("Valoare(RON)", 1290, Align::Right, Sort::Number, "ValoareRon"),
        column("Moneda", 900, Align::Centre, Sort::Text, "Moneda"),
        markColumn(),
    };
    query.moved = ListQuery::Move{.column = 11, .position = 9};
    query.runningNumber = 3;
    query.amounts = {9, 10};
    query.currency = 11;
    query.totalsLabel = 4;
    query.cancelledMark = true;
    query.searchesInvoices = true;
    return query;
}

ListQuery ListWindows::modificationSelector(std::string_view type) {
    ListQuery query = selector("ID", 3800, "Tip document", 1450, "Serie");
    // The tab lists the types that share the first seven letters of its own: every invoice
    // type under "Factura".
    query.type = std::string(type.substr(0, 7));
    query.typePrefix = query.type.size() == 7;
    return query;
}

ListQuery ListWindows::derivedSelector(std::string_view sourceType) {
    // The key is the client's ID, and the type column is hidden (width 0).
    ListQuery query = selector("ClientID", 5400, "Tip Document", 0, seriesHeader(sourceType));
    query.type = std::string(sourceType);
    // Only the invoice source lists every type under the prefix and keeps positive values alone;
    // "Proforma" and "Aviz" match exactly.
    query.typePrefix = sourceType == "Factura";
    query.positiveOnly = sourceType == "Factura";
    return query;
}

ListQuery ListWindows::invoicesToCollect() {
    ListQuery query;
    query.type = "Factura";
    // Positions: 0 tick, 1 IDFactura, 2 Nr.crt, 3 buyer, 4 rate, 5 series, 6 and 7 the dates, 8
    // without VAT, 9 Moneda, 10 invoice value, 11 rest, 12 amount to collect, 13 to 15 the stored
    // series, number and date.
    query.columns = {
        column("", 300, Align::Left, Sort::None, ""),
        column("IDFactura", 0, Align::Left, Sort::None, "ID"),
        runningNumber(Align::Centre),
        column("Cumparator", 4800, Align::Left, Sort::Text, "ClientNume"),
        column("Curs valutar", 0, Align::Centre, Sort::Text, "CursValutar"),
        column("Serie factura", 1550, Align::Centre, Sort::Text, "SerieNumar"),
        column("Data emiterii", 1260, Align::Centre, Sort::Date, "DataDocument"),
        column("Data scadentei", 0, Align::Centre, Sort::Date, "ScadentaDocument"),
        column("Valoare fara TVA", 0, Align::Right, Sort::Number, "ProdusTotalValoare"),
        column("Moneda", 1290, Align::Centre, Sort::Text, "Moneda"),
        column("Valoare factura", 1290, Align::Right, Sort::Number, "ValoareFactura"),
        column("Rest de plata", 1290, Align::Right, Sort::Number, "RestDePlata"),
        // What the user collects on a ticked invoice; the window, not the table, holds it.
        column("Valoare de incasat", 1490, Align::Right, Sort::None, ""),
        // What a registration reads of the stored row: a script names an invoice by its series
        // and number apart ("FCT1" and "2" is not "FCT" and "12"), and the paid invoices' text
        // takes the issue date as stored.
        column("SerieDocument", 0, Align::Left, Sort::None, "Serie"),
        column("NumarDocument", 0, Align::Left, Sort::None, "Numar"),
        column("DataDocument", 0, Align::Left, Sort::None, "DataDocument"),
    };
    // An invoice without the total in its currency shows no value rather than 0.
    query.columns[10].blankWhenEmpty = true;
    // The tick column (0) is placed at position 11; no currency position is set for this list.
    query.moved = ListQuery::Move{.column = 0, .position = 11};
    query.runningNumber = 2;
    query.amounts = {10, 11};
    query.searchesNames = false;
    query.clientByIndex = true;
    // The paid filter is fixed to a rest to pay, which AgeingList lifts for its own query.
    query.fixedPaid = ListFilter::Paid::CuRestDePlata;
    query.fixedCancelled = ListFilter::Cancelled::Neanulate;
    return query;
}

}  // namespace quorint
