#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>

namespace quorint {

class ListRowSource;

// The two layouts of an exported reports list: the documents views (proformas, invoices,
// delivery notes) and the collections view. A list is written as shown, its rows in their
// order, the cells as the list holds them except the computed fields.
//
// The text is UTF-8 after a byte-order mark, so that spreadsheets show the diacritics; lines
// end with CR LF; every field goes through CsvField, so a separator, quote or formula in a
// client's name cannot shift or run anything.
class CsvExport {
  public:
    // Called after every kProgressStep rows and once after the last, with the rows written
    // and the rows in all.
    using Progress = std::function<void(std::size_t written, std::size_t total)>;
    static constexpr std::size_t kProgressStep = 1000;

    // Documents: Nr.crt, Cumparator, Tip document, Serie document, Data emiterii, Data
    // scadentei, Moneda, Curs valutar, Valoare, Total RON, Rest de plata, Document anulat.
    // "Total RON" is the value itself for RON and rate times value otherwise, without a
    // pattern; on a totals row it is the sum over the rows above that are not cancelled and, on
    // the row of one currency of several, are in its currency. A data row is "da" or "nu"
    // under "Document anulat"; the closing rows, which are no documents, leave it empty.
    static void Export_Listview1(const ListRowSource& list, std::ostream& out, char separator,
                                 const Progress& progress = {});

    // Collections: Nr.crt, Cumparator, Tip document, Serie document, Data incasarii, Incasare
    // la factura (the invoices paid without the two characters that close the list), Moneda,
    // Valoare, Document anulat.
    static void Export_Listview2(const ListRowSource& list, std::ostream& out, char separator,
                                 const Progress& progress = {});

    // A report (sales journal, client statement, ageing) as its window shows it: every column
    // that has a header, in order, and every row, its empty and totals rows included.
    static void Export_Report(const ListRowSource& list, std::ostream& out, char separator,
                              const Progress& progress = {});
};

}  // namespace quorint
