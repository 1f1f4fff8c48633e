/*
 * Checks CsvReader::read, which turns text into records holding cells and the row number a
 * spreadsheet would show. It also checks that read refuses malformed text with a message naming
 * the row and column, and that detectSeparator picks the separator. A refused read carries its
 * problem and no records.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/nomenclators/import/CsvReader.h"

namespace quorint::test {
namespace {

using Cells = std::vector<std::string>;

std::vector<Cells> cellsOf(const CsvReader::Table& table) {
    std::vector<Cells> cells;
    for (const CsvRecord& record : table.records) cells.push_back(record.cells);
    return cells;
}

std::vector<std::size_t> rowsOf(const CsvReader::Table& table) {
    std::vector<std::size_t> rows;
    for (const CsvRecord& record : table.records) rows.push_back(record.row);
    return rows;
}

// Only the given separator splits cells, and blanks around unquoted cells are kept. Quotes can
// wrap separators and line ends, and a doubled quote stands for one quote.
TEST(CsvReaderTest, ReadsCellsAsRfc4180WritesThem) {
    struct Case {
        const char* what;
        std::string text;
        char separator;
        std::vector<Cells> expected;
    };
    // CR LF, a lone LF and a lone CR all end a record, and a missing final line end still closes
    // the last record.
    const Case cases[] = {
        {"plain", "a,b,c\n1,2,3\n", ',', {{"a", "b", "c"}, {"1", "2", "3"}}},
        {"CR LF and no last line end", "a;b\r\n1;2", ';', {{"a", "b"}, {"1", "2"}}},
        {"old Mac line ends", "a\tb\r1\t2\r", '\t', {{"a", "b"}, {"1", "2"}}},
        {"empty cells", ",\n,x\n", ',', {{"", ""}, {"", "x"}}},
        {"quoted separator", "\"Agro, Nord\",1\n", ',', {{"Agro, Nord", "1"}}},
        {"doubled quotes", "\"Firma \"\"Alfa\"\" SRL\";2\n", ';', {{"Firma \"Alfa\" SRL", "2"}}},
        {"quoted line ends kept",
         "\"Str. Lunga 1\r\nBloc A\";Cluj\r\n",
         ';',
         {{"Str. Lunga 1\r\nBloc A", "Cluj"}}},
        {"empty quoted cell", "\"\",a\n", ',', {{"", "a"}}},
        {"only a quoted empty cell", "\"\"\n", ',', {{""}}},
        {"other separators are text", "a;b,c\n", ',', {{"a;b", "c"}}},
        {"blanks kept", " a , b \n", ',', {{" a ", " b "}}},
        {"letters with marks", "Ștefănești;Țară\n", ';', {{"Ștefănești", "Țară"}}},
    };
    for (const Case& c : cases) {
        const CsvReader::Table table = CsvReader::read(c.text, c.separator);
        EXPECT_EQ(table.problem, "") << c.what;
        EXPECT_EQ(cellsOf(table), c.expected) << c.what;
    }
}

// The header is row 1 and the empty line is row 2, which yields no record. Agro's cell spans two
// lines yet counts as row 3, so Beta is row 4. The trailing empty line yields nothing.
TEST(CsvReaderTest, RowsAreNumberedAsASpreadsheetShowsThem) {
    // An empty line is a row of its own; a cell over two lines keeps its row one.
    const CsvReader::Table table =
        CsvReader::read("Nume,Sediu\r\n\r\nAgro,\"Str. 1\r\nBloc A\"\r\nBeta,x\r\n\r\n", ',');
    EXPECT_EQ(table.problem, "");
    EXPECT_EQ(rowsOf(table), (std::vector<std::size_t>{1, 3, 4}));
    EXPECT_EQ(cellsOf(table)[2], (Cells{"Beta", "x"}));
}

TEST(CsvReaderTest, MalformedTextIsRefusedNamingItsRow) {
    struct Case {
        std::string text;
        const char* problem;
    };
    // A quote inside an unquoted cell, text after a closing quote, and a quote never closed are
    // refused, with the row and column of the cell. Column counts are compared with the first row.
    // In the last case, the three-column row counts as row 2 although its quoted cell spans two
    // lines.
    const Case cases[] = {
        {"a,b\n1,2\nx,12\" monitor\n",
         "Randul 3, coloana 2: ghilimele in mijlocul unei celule fara ghilimele (o celula cu "
         "ghilimele se scrie intre ghilimele, fiecare ghilimea dublata)."},
        {"a,b\n\"Alfa\" SRL,2\n",
         "Randul 2, coloana 1: dupa ghilimelele care inchid celula urmeaza text, nu "
         "separatorul."},
        {"a,b\n\n1,\"2\n3\n",
         "Randul 3, coloana 2: ghilimelele deschise nu se mai inchid pana la sfarsitul "
         "fisierului."},
        {"a,b,c\n1,2,3\n4,5\n", "Randul 3 are 2 coloane, iar primul rand are 3."},
        {"a,b\n\"x\ny\",2,3\n", "Randul 2 are 3 coloane, iar primul rand are 2."},
    };
    // On any problem, no records are returned.
    for (const Case& c : cases) {
        const CsvReader::Table table = CsvReader::read(c.text, ',');
        EXPECT_EQ(table.problem, c.problem) << c.text;
        EXPECT_TRUE(table.records.empty());
    }
}

TEST(CsvReaderTest, DetectsTheSeparatorThatSplitsEveryRowAlike) {
    struct Case {
        const char* what;
        std::string text;
        char expected;
    };
    // The chosen separator must split every row into the same number of cells. In "tabs", the
    // comma splits only the second row, so the tab wins. In "rows decide", the header's commas do
    // not split the rows alike. With one column or empty text, the result falls back to ';'.
    const Case cases[] = {
        {"semicolons with decimal commas", "Denumire;UM;Pret\nCafea;kg;12,50\n", ';'},
        {"commas", "Nume,CUI,Sediu\nAgro,RO1,Cluj\n", ','},
        {"tabs", "Nume\tCUI\nAgro, SRL\t1\n", '\t'},
        // Commas inside quoted cells do not count.
        {"quoted commas", "Nume;Adresa\n\"Agro, Nord\";\"Str. 1, Cluj\"\n", ';'},
        // The header has two commas but the rows do not split alike on them.
        {"rows decide", "Nume, prenume;CUI, CNP;Sediu\nIon;1;Cluj\nAna;2;Iasi\n", ';'},
        {"one column", "Nume\nAgro\n", ';'},
        {"empty", "", ';'},
    };
    for (const Case& c : cases) EXPECT_EQ(CsvReader::detectSeparator(c.text), c.expected) << c.what;
}

}  // namespace
}  // namespace quorint::test
