/*
 * Reads CSV text with one character-by-character state machine, Parser, which read() and
 * detectSeparator() both use. read() parses the whole text, then refuses a table whose rows differ
 * in cell count from the first. detectSeparator() parses only the first kSampleRows records once
 * for each candidate separator and scores each result. Parser keeps the cell, record and row
 * number being built as members, and run() moves its table out, so a Parser serves one run(). A
 * refusal drops every record read so far and returns only the message.
 */
#include "core/nomenclators/import/CsvReader.h"

#include <utility>

namespace quorint {

namespace {

// Rows the separator is judged on.
constexpr std::size_t kSampleRows = 30;

class Parser {
  public:
    Parser(std::string_view text, char separator, std::size_t maxRecords)
        : text_(text), separator_(separator), maxRecords_(maxRecords) {}

    CsvReader::Table run() {
        // CellStart means nothing of the cell is read yet, so a quote there opens a quoted cell;
        // QuoteInQuoted follows a quote inside quotes, which is either the first of a doubled
        // quote or the closing one.
        enum class State { CellStart, Plain, Quoted, QuoteInQuoted };
        State state = State::CellStart;
        std::size_t i = 0;
        // Stops once maxRecords_ records are held, which is how a separator sample stays short;
        // blank lines do not count toward the cap because endRow() does not store them.
        while (i < text_.size() && table_.records.size() < maxRecords_) {
            const char c = text_[i];
            const bool lineEnd = c == '\n' || c == '\r';
            // CR LF is one line end.
            const std::size_t width = c == '\r' && text_.substr(i + 1, 1) == "\n" ? 2 : 1;
            switch (state) {
                case State::CellStart:
                case State::Plain:
                    if (c == separator_) {
                        endCell();
                        state = State::CellStart;
                    } else if (lineEnd) {
                        endRow();
                        state = State::CellStart;
                    } else if (c == '"' && state == State::CellStart) {
                        // Only a cell's first character opens quotes: in ' "x"' the leading space
                        // has already made the cell Plain, so its quote is refused below.
                        quoted_ = true;
                        state = State::Quoted;
                    } else if (c == '"') {
                        return refuse(
                            ": ghilimele in mijlocul unei celule fara ghilimele (o "
                            "celula cu ghilimele se scrie intre ghilimele, fiecare "
                            "ghilimea dublata).");
                    } else {
                        cell_.push_back(c);
                        state = State::Plain;
                    }
                    break;
                // Inside quotes a line end is cell text; a CR LF pair is copied whole here and
                // stepped over whole below.
                case State::Quoted:
                    if (c == '"') {
                        state = State::QuoteInQuoted;
                    } else {
                        cell_.append(text_.substr(i, width));
                    }
                    break;
                case State::QuoteInQuoted:
                    if (c == '"') {
                        cell_.push_back('"');
                        state = State::Quoted;
                    } else if (c == separator_) {
                        endCell();
                        state = State::CellStart;
                    } else if (lineEnd) {
                        endRow();
                        state = State::CellStart;
                    } else {
                        return refuse(
                            ": dupa ghilimelele care inchid celula urmeaza text, nu "
                            "separatorul.");
                    }
                    break;
            }
            // Stepping over both bytes of CR LF keeps the LF from ending a second, blank row,
            // which would not be stored but would still raise row_ and shift every later row
            // number by one.
            i += lineEnd ? width : 1;
        }
        // The text ended inside quotes; ending in QuoteInQuoted is a closed cell and goes on to
        // the last row below.
        if (state == State::Quoted) {
            return refuse(": ghilimelele deschise nu se mai inchid pana la sfarsitul fisierului.");
        }
        // A last row with no line end after it: "a;b" at the end of the text leaves "b" in cell_
        // and one cell in record_, so it is still stored.
        const bool pending = !cell_.empty() || quoted_ || !record_.cells.empty();
        if (pending && table_.records.size() < maxRecords_) endRow();
        return std::move(table_);
    }

  private:
    void endCell() {
        record_.cells.push_back(std::move(cell_));
        cell_.clear();
        quoted_ = false;
    }

    void endRow() {
        // Nothing read since the last line end makes a blank line, counted in row_ but not stored;
        // a line holding only "" is quoted_, so it becomes a row of one empty cell.
        const bool empty = record_.cells.empty() && cell_.empty() && !quoted_;
        endCell();
        if (!empty) {
            record_.row = row_;
            table_.records.push_back(std::move(record_));
        }
        record_ = {};
        ++row_;
    }

    // The column is the one being read, counted from 1; row_ numbers records, so a quoted cell
    // spanning lines is named by the row it began in.
    CsvReader::Table refuse(const std::string& what) const {
        return {{},
                "Randul " + std::to_string(row_) + ", coloana " +
                    std::to_string(record_.cells.size() + 1) + what};
    }

    std::string_view text_;
    char separator_;
    std::size_t maxRecords_;
    CsvReader::Table table_;
    CsvRecord record_;
    std::string cell_;
    // The cell being read began with a quote, so it is a cell even when empty.
    bool quoted_ = false;
    // The number of the row being read; an empty line is a row too.
    std::size_t row_ = 1;
};

}  // namespace

CsvReader::Table CsvReader::read(std::string_view text, char separator) {
    Table table = Parser(text, separator, static_cast<std::size_t>(-1)).run();
    if (!table.problem.empty() || table.records.empty()) return table;
    const std::size_t columns = table.records.front().cells.size();
    for (const CsvRecord& record : table.records) {
        if (record.cells.size() != columns) {
            return {{},
                    "Randul " + std::to_string(record.row) + " are " +
                        std::to_string(record.cells.size()) + " coloane, iar primul rand are " +
                        std::to_string(columns) + "."};
        }
    }
    return table;
}

char CsvReader::detectSeparator(std::string_view text) {
    char best = kSeparators.front();
    std::pair<bool, std::size_t> bestScore{false, 0};
    for (const char separator : kSeparators) {
        // Each candidate parses the text again from its start; a sample the parser refuses has no
        // records and is passed over.
        const Table sample = Parser(text, separator, kSampleRows).run();
        if (sample.records.empty()) continue;
        const std::size_t columns = sample.records.front().cells.size();
        bool alike = sample.problem.empty();
        for (const CsvRecord& record : sample.records)
            alike = alike && record.cells.size() == columns;
        // Pairs compare on the flag first, then on the count: for "Nume;Cod\nX;1" ';' scores
        // (true, 2) and ',' (false, 1); an uneven split scoring (false, 3) still beats (false, 1).
        const std::pair<bool, std::size_t> score{alike && columns > 1, columns};
        // Strict comparison keeps the earlier separator of kSeparators on a tie, so ';' stays when
        // no sample has any record.
        if (score > bestScore) {
            best = separator;
            bestScore = score;
        }
    }
    return best;
}

}  // namespace quorint
