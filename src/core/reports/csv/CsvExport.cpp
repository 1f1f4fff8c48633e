/*
 * Writes a reports list as CSV text in one of three layouts. writeList puts out the byte-order
 * mark and the header line, then streams every row of the ListRowSource through a callback for its
 * layout, which fills one LineWriter line per row, and reports progress as it goes. Export_Report
 * does the same inline for whatever columns carry a header. RowCells finds the cells a layout
 * needs by header, so a layout does not depend on the list's column order, and LineWriter passes
 * each cell through CsvField before joining it to the line.
 */
#include "core/reports/csv/CsvExport.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/reports/ListRowSource.h"
#include "core/reports/csv/CsvField.h"
#include "core/text/AmountText.h"

namespace quorint {

namespace {

// The UTF-8 byte-order mark, written once before the header line.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// CR LF closes every line, the last one included.
constexpr std::string_view kLineEnd = "\r\n";

// The cells of one list row found by their column headers; a column the list lacks reads as
// an empty cell.
class RowCells {
  public:
    // Each requested header is turned into a column position once, so every row is then read by
    // index. The order of `headers` fixes the index each header is read by.
    RowCells(const ListRowSource& list, std::initializer_list<std::string_view> headers)
        : columns_(list.columns()) {
        for (const std::string_view header : headers) {
            const auto found =
                std::find_if(columns_.begin(), columns_.end(),
                             [&](const ListColumn& column) { return column.header == header; });
            positions_.push_back(found == columns_.end()
                                     ? std::nullopt
                                     : std::optional<std::size_t>(
                                           static_cast<std::size_t>(found - columns_.begin())));
        }
    }

    // Points at the row being written, so the vector must outlive the reads that follow. Give a
    // row before any other call, as cells_ starts null.
    void take(const std::vector<std::string>& cells) { cells_ = &cells; }
    // The cell under the `index`-th header given to the constructor.
    std::string_view operator[](std::size_t index) const {
        // at() throws std::out_of_range for an index past the headers given. A missing column, or
        // a row shorter than the column's position, reads as empty.
        const std::optional<std::size_t> position = positions_.at(index);
        if (!position || *position >= cells_->size()) return {};
        return (*cells_)[*position];
    }
    // The empty and totals rows that close a list carry no key.
    bool isDataRow() const { return !cells_->empty() && !cells_->front().empty(); }
    // True for a row whose cells are all empty, such as the blank row before the totals. A row
    // with no cells counts as blank too.
    bool isBlank() const {
        return std::all_of(cells_->begin(), cells_->end(),
                           [](const std::string& cell) { return cell.empty(); });
    }
    // A yes/no cell: the column's own texts when it has them, else the forms such a cell is
    // stored or shown in.
    bool readsYes(std::size_t index) const {
        const std::string_view cell = (*this)[index];
        const std::optional<std::size_t> position = positions_.at(index);
        // A column that names its own yes text is compared exactly against it; otherwise the cell
        // is matched without regard to case.
        if (position && columns_[*position].isYesNo()) return cell == columns_[*position].yes;
        std::string lower(cell);
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(c | 0x20); });
        return lower == "-1" || lower == "1" || lower == "true" || lower == "da";
    }

  private:
    std::vector<ListColumn> columns_;
    std::vector<std::optional<std::size_t>> positions_;
    const std::vector<std::string>* cells_ = nullptr;
};

// Builds one line in memory and sends it to the stream whole at end(). Separators go only between
// fields, never before the first.
class LineWriter {
  public:
    LineWriter(std::ostream& out, char separator) : out_(out), separator_(separator) {}

    void field(std::string_view cell) {
        if (!first_) line_ += separator_;
        first_ = false;
        CsvField::append(line_, cell, separator_);
    }
    void end() {
        line_ += kLineEnd;
        out_ << line_;
        line_.clear();
        first_ = true;
    }

  private:
    std::ostream& out_;
    char separator_;
    std::string line_;
    bool first_ = true;
};

// The shared body of the two fixed layouts. `writeRow` adds the row's fields and the line is ended
// here, so each list row yields exactly one CSV line.
template <std::size_t N, typename WriteRow>
void writeList(const ListRowSource& list, std::ostream& out, char separator,
               const std::array<std::string_view, N>& headers, const CsvExport::Progress& progress,
               WriteRow writeRow) {
    out << kByteOrderMark;
    LineWriter line(out, separator);
    for (const std::string_view header : headers) line.field(header);
    line.end();
    const std::size_t expected = list.rowCount();
    std::size_t written = 0;
    list.forEachRow([&](const std::vector<std::string>& cells) {
        writeRow(cells, line);
        line.end();
        ++written;
        // The total passed never drops below the rows written, in case rowCount() counted fewer
        // rows than forEachRow delivers. Example: 2500 rows with 2400 expected give calls (1000,
        // 2400) and (2000, 2400), then (2500, 2500) at the end.
        if (progress && written % CsvExport::kProgressStep == 0) {
            progress(written, std::max(written, expected));
        }
    });
    out.flush();
    // The final call reports completion with the count actually written, so an empty list reports
    // (0, 0).
    if (progress) progress(written, written);
}

// Drops the last two characters of a UTF-8 text; shorter texts become empty.
std::string_view withoutLastTwoCharacters(std::string_view text) {
    // Each pass drops one character. From the last byte it steps back over UTF-8 continuation
    // bytes (10xxxxxx) to the lead byte and cuts there. Example: "aé" is a, C3, A9; end starts at
    // A9, steps back to C3, and the text becomes "a".
    for (int dropped = 0; dropped < 2; ++dropped) {
        if (text.empty()) return {};
        std::size_t end = text.size() - 1;
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
        text = text.substr(0, end);
    }
    return text;
}

}  // namespace

void CsvExport::Export_Listview1(const ListRowSource& list, std::ostream& out, char separator,
                                 const Progress& progress) {
    // Indices into the header list given to RowCells below; the two must keep the same order.
    enum : std::size_t {
        NrCrt,
        Client,
        Type,
        Series,
        Issued,
        Due,
        Currency,
        Rate,
        Value,
        Rest,
        Cancelled
    };
    RowCells cells(
        list, {"Nr.crt", "Cumparator", "Tip Document", "Serie document", "Data emiterii",
               "Data scadentei", "Moneda", "Curs valutar", "Valoare", "Rest de plata", "Anulat"});
    // The header line written. "Total RON" is computed and has no source column.
    const std::array<std::string_view, 12> headers{
        "Nr.crt",        "Cumparator",     "Tip document",  "Serie document",
        "Data emiterii", "Data scadentei", "Moneda",        "Curs valutar",
        "Valoare",       "Total RON",      "Rest de plata", "Document anulat"};
    // "Total RON" of the rows above that are not cancelled, in all and by currency: a totals
    // row names its currency under "Moneda" when the list holds several, and none otherwise.
    Amount sum;
    // Keyed by the currency text of each data row. std::less<> lets find() take the string_view
    // without building a string.
    std::map<std::string, Amount, std::less<>> sums;
    writeList(list, out, separator, headers, progress,
              [&](const std::vector<std::string>& row, LineWriter& line) {
                  cells.take(row);
                  for (const std::size_t shown :
                       {NrCrt, Client, Type, Series, Issued, Due, Currency, Rate, Value}) {
                      line.field(cells[shown]);
                  }
                  const std::string_view currency = cells[Currency];
                  // Only data rows can be cancelled; the closing rows read as not cancelled.
                  const bool cancelled = cells.isDataRow() && cells.readsYes(Cancelled);
                  if (cells.isDataRow()) {
                      const Amount value = AmountText::read(cells[Value]);
                      // Non-RON values are converted with the row's rate. Example: a EUR row of 10
                      // at rate 5 gives 50; with a RON row of 100, the grand total becomes 150 and
                      // the EUR totals row shows 50.
                      const Amount inRon =
                          currency == "RON" ? value : AmountText::read(cells[Rate]) * value;
                      // A cancelled document still shows its own converted value but adds nothing
                      // to either sum.
                      if (!cancelled) {
                          sum += inRon;
                          sums[std::string(currency)] += inRon;
                      }
                      line.field(AmountText::plain(inRon));
                  } else if (cells.isBlank()) {
                      line.field("");
                  } else if (currency.empty()) {
                      // A totals row without a currency holds the grand sum. Totals rows come
                      // after the data rows, so every data row has already been counted.
                      line.field(AmountText::plain(sum));
                  } else {
                      // A totals row of one currency shows that currency's sum. It shows zero when
                      // no data row that was not cancelled had that currency.
                      const auto found = sums.find(currency);
                      line.field(AmountText::plain(found == sums.end() ? Amount{} : found->second));
                  }
                  line.field(cells[Rest]);
                  // The cancelled column is written as "da" or "nu" whatever form the list stored
                  // it in.
                  line.field(cells.isDataRow() ? (cancelled ? "da" : "nu") : "");
              });
}

void CsvExport::Export_Listview2(const ListRowSource& list, std::ostream& out, char separator,
                                 const Progress& progress) {
    enum : std::size_t {
        NrCrt,
        Client,
        Type,
        Series,
        Collected,
        Invoices,
        Currency,
        Value,
        Cancelled
    };
    RowCells cells(list, {"Nr.crt", "Cumparator", "Tip document", "Serie document",
                          "Data incasarii", "Reprezinta", "Moneda", "Valoare", "Anulat"});
    const std::array<std::string_view, 9> headers{
        "Nr.crt",         "Cumparator",     "Tip document",
        "Serie document", "Data incasarii", "Incasare la factura",
        "Moneda",         "Valoare",        "Document anulat"};
    writeList(list, out, separator, headers, progress,
              [&](const std::vector<std::string>& row, LineWriter& line) {
                  cells.take(row);
                  for (const std::size_t shown : {NrCrt, Client, Type, Series, Collected}) {
                      line.field(cells[shown]);
                  }
                  // The cut counts UTF-8 characters, not bytes; a cell of fewer than two
                  // characters becomes empty.
                  line.field(withoutLastTwoCharacters(cells[Invoices]));
                  line.field(cells[Currency]);
                  line.field(cells[Value]);
                  line.field(cells.isDataRow() ? (cells.readsYes(Cancelled) ? "da" : "nu") : "");
              });
}

// Writes every column that has a header, in the list's order, without RowCells. Cells are taken by
// position, and a row shorter than a shown column's position gives an empty field.
void CsvExport::Export_Report(const ListRowSource& list, std::ostream& out, char separator,
                              const Progress& progress) {
    const std::vector<ListColumn> columns = list.columns();
    std::vector<std::size_t> shown;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (!columns[i].header.empty()) shown.push_back(i);
    }
    out << kByteOrderMark;
    LineWriter line(out, separator);
    for (const std::size_t column : shown) line.field(columns[column].header);
    line.end();
    const std::size_t total = list.rowCount();
    std::size_t written = 0;
    list.forEachRow([&](const std::vector<std::string>& cells) {
        for (const std::size_t column : shown) {
            line.field(column < cells.size() ? std::string_view(cells[column])
                                             : std::string_view());
        }
        line.end();
        ++written;
        // Here rowCount() is passed as the total unchanged, and the final call reports (total,
        // total) whatever number was written.
        if (progress && written % kProgressStep == 0) progress(written, total);
    });
    out.flush();
    if (progress) progress(total, total);
}

}  // namespace quorint
