#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "FileSizeLimit.h"
#include "Files.h"
#include "FixedClock.h"
#include "ScriptedPrompter.h"
#include "TempDir.h"
#include "core/platform/ListSeparator.h"
#include "core/reports/ListRowSource.h"
#include "core/reports/csv/CsvExport.h"
#include "core/reports/csv/CsvExportFile.h"
#include "core/reports/csv/CsvField.h"

namespace quorint::test {
namespace {

using Cells = std::vector<std::string>;

// A list held in memory, as a list window would hand it over.
class TableRows final : public ListRowSource {
  public:
    TableRows(std::vector<ListColumn> columns, std::vector<Cells> rows)
        : columns_(std::move(columns)), rows_(std::move(rows)) {}

    std::vector<ListColumn> columns() const override { return columns_; }
    std::size_t rowCount() const override { return rows_.size(); }
    void forEachRow(const Visit& visit) const override {
        for (const Cells& row : rows_) visit(row);
    }

  private:
    std::vector<ListColumn> columns_;
    std::vector<Cells> rows_;
};

ListColumn column(std::string header) {
    ListColumn c;
    c.header = std::move(header);
    return c;
}

// The documents list in its creation order; "Anulat" shows the texts of a yes/no value.
std::vector<ListColumn> documentColumns() {
    std::vector<ListColumn> columns;
    for (const char* header :
         {"ID", "Anulat", "Nr.crt", "Cumparator", "Tip Document", "Serie document", "Data emiterii",
          "Data scadentei", "Valoare fara TVA", "Valoare", "Valoare(RON)", "Rest de plata",
          "Moneda", "Curs valutar", ""}) {
        columns.push_back(column(header));
    }
    columns[1].yes = "True";
    columns[1].no = "False";
    return columns;
}

// ID, Anulat, Nr.crt, Cumparator, Tip, Serie, emis, scadent, fara TVA, Valoare, RON, rest,
// Moneda, Curs, mark
Cells document(std::string id, std::string cancelled, std::string client, std::string series,
               std::string value, std::string currency, std::string rate) {
    return {id,     cancelled,    "1",          client, "Factura",
            series, "05.03.2015", "20.03.2015", "0.00", value,
            "",     "12.00",      currency,     rate,   ""};
}

std::vector<ListColumn> collectionColumns() {
    std::vector<ListColumn> columns;
    for (const char* header :
         {"ID", "IDIncasare", "Anulat", "Nr.crt", "Cumparator", "Tip document", "Serie document",
          "Data incasarii", "Reprezinta", "Valoare", "Valoare(RON)", "Moneda", ""}) {
        columns.push_back(column(header));
    }
    return columns;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        EXPECT_NE(end, std::string::npos) << "a line without CR LF";
        if (end == std::string::npos) break;
        out.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return out;
}

std::string documentsCsv(const std::vector<Cells>& rows, char separator = ';') {
    std::ostringstream out;
    CsvExport::Export_Listview1(TableRows(documentColumns(), rows), out, separator);
    return out.str();
}

std::string collectionsCsv(const std::vector<Cells>& rows, char separator = ';') {
    std::ostringstream out;
    CsvExport::Export_Listview2(TableRows(collectionColumns(), rows), out, separator);
    return out.str();
}

const std::string kBom = "\xEF\xBB\xBF";

TEST(CsvExportTest, AnEmptyDocumentsListIsTheMarkAndTheHeaderLine) {
    EXPECT_EQ(documentsCsv({}), kBom +
                                    "Nr.crt;Cumparator;Tip document;Serie document;Data emiterii;"
                                    "Data scadentei;Moneda;Curs valutar;Valoare;Total RON;"
                                    "Rest de plata;Document anulat\r\n");
}

TEST(CsvExportTest, CollectionsHeaderWithTheSemicolon) {
    EXPECT_EQ(collectionsCsv({}), kBom +
                                      "Nr.crt;Cumparator;Tip document;Serie document;"
                                      "Data incasarii;Incasare la factura;Moneda;Valoare;"
                                      "Document anulat\r\n");
}

TEST(CsvExportTest, TotalRonIsTheValueOrRateTimesValueAndTheirSumOnTheTotalsRow) {
    const Cells blank(15, "");
    Cells totals(15, "");
    totals[3] = "Total:";
    totals[10] = "733.00";
    const std::vector<std::string> out = lines(
        documentsCsv({document("2", "False", "Beta", "FCT2", "100.00", "EUR", "4.9500"),
                      document("3", "False", "Gama", "FCT3", "238.00", "RON", ""),
                      document("1", "True", "Alfa", "FCT1", "1000.00", "RON", ""), blank, totals}));
    ASSERT_EQ(out.size(), 6u);
    EXPECT_EQ(out[1], "1;Beta;Factura;FCT2;05.03.2015;20.03.2015;EUR;4.9500;100.00;495;12.00;nu");
    EXPECT_EQ(out[2], "1;Gama;Factura;FCT3;05.03.2015;20.03.2015;RON;;238.00;238;12.00;nu");
    EXPECT_EQ(out[3], "1;Alfa;Factura;FCT1;05.03.2015;20.03.2015;RON;;1000.00;1000;12.00;da");
    EXPECT_EQ(out[4], ";;;;;;;;;;;");
    // The cancelled invoice is listed and adds nothing.
    EXPECT_EQ(out[5], ";Total:;;;;;;;;733;;");
}

// The totals rows of a list in lei and euro: each names its currency under "Moneda", and its
// "Total RON" adds the lei worth of that currency's rows that stand.
TEST(CsvExportTest, EachCurrencysTotalsRowAddsTheRowsOfItsCurrency) {
    const auto totals = [](const char* caption, const char* currency, const char* value,
                           const char* rest) {
        Cells row(15, "");
        row[3] = caption;
        row[9] = value;
        row[11] = rest;
        row[12] = currency;
        return row;
    };
    Cells restless = document("4", "False", "Delta", "FCT4", "-12.40", "EUR", "5");
    restless[11] = "-12.40";
    const std::vector<std::string> out = lines(documentsCsv({
        document("1", "False", "Alfa", "FCT1", "100.00", "EUR", "4.9500"),
        document("2", "False", "Beta", "FCT2", "238.00", "RON", ""),
        document("3", "True", "Gama", "FCT3", "50.00", "EUR", "4.9700"),
        restless,
        document("5", "False", "Epsilon", "FCT5", "0.50", "RON", ""),
        Cells(15, ""),
        totals("Total RON:", "RON", "238.50", "24.00"),
        totals("Total EUR:", "EUR", "87.60", "-0.40"),
        totals("Total USD:", "USD", "0.00", "0.00"),
    }));
    ASSERT_EQ(out.size(), 10u);
    EXPECT_EQ(out[7], ";Total RON:;;;;;RON;;238.50;238.5;24.00;");
    EXPECT_EQ(out[8], ";Total EUR:;;;;;EUR;;87.60;433;-0.40;");
    EXPECT_EQ(out[9], ";Total USD:;;;;;USD;;0.00;0;0.00;");
}

TEST(CsvExportTest, ExactProductsWithoutPattern) {
    const std::vector<std::string> out =
        lines(documentsCsv({document("1", "False", "A", "F1", "0.10", "USD", "4.1234"),
                            document("2", "False", "B", "F2", "-1000.50", "EUR", "4.9751")},
                           ','));
    ASSERT_EQ(out.size(), 3u);
    EXPECT_NE(out[1].find(",0.41234,"), std::string::npos) << out[1];
    EXPECT_NE(out[2].find(",-4977.58755,"), std::string::npos) << out[2];
}

TEST(CsvExportTest, CellsThatWouldSplitOrRunAreQuotedAndNeutralised) {
    const std::vector<std::string> out =
        lines(documentsCsv({document("1", "False", "Alfa; \"Beta\" SRL", "F1", "1.00", "RON", ""),
                            document("2", "False", "=1+1", "F2", "-5.00", "RON", "")}));
    ASSERT_EQ(out.size(), 3u);
    EXPECT_TRUE(out[1].starts_with("1;\"Alfa; \"\"Beta\"\" SRL\";Factura;F1;")) << out[1];
    EXPECT_EQ(out[2].substr(0, 9), "1;'=1+1;F");
    EXPECT_NE(out[2].find(";-5.00;-5;"), std::string::npos) << out[2];
}

TEST(CsvExportTest, CancelledFlagWithoutColumnTextsReadsTheStoredForms) {
    std::vector<ListColumn> columns = documentColumns();
    columns[1].yes.clear();
    columns[1].no.clear();
    std::ostringstream out;
    CsvExport::Export_Listview1(TableRows(columns, {document("1", "-1", "A", "F1", "1", "RON", ""),
                                                    document("2", "0", "B", "F2", "1", "RON", ""),
                                                    document("3", "", "C", "F3", "1", "RON", "")}),
                                out, ';');
    const std::vector<std::string> text = lines(out.str());
    ASSERT_EQ(text.size(), 4u);
    EXPECT_EQ(text[1].substr(text[1].size() - 3), ";da");
    EXPECT_EQ(text[2].substr(text[2].size() - 3), ";nu");
    EXPECT_EQ(text[3].substr(text[3].size() - 3), ";nu");
}

TEST(CsvExportTest, CollectionsDropTheClosingCharactersOfThePaidInvoices) {
    // ID, IDIncasare, Anulat, Nr.crt, Cumparator, Tip, Serie, Data, Reprezinta, Valoare,
    // Valoare(RON), Moneda, mark
    const std::vector<std::string> out = lines(collectionsCsv(
        {{"7", "", "-1", "1", "Alfa", "Chitanta", "CH15", "10.03.2015",
          "FCT12 din 01.03.2015, FCT13 din 02.03.2015, ", "50.00", "50.00", "RON", "Anulat !"},
         {"6", "", "0", "2", "Țară", "CEC", "C1", "11.03.2015", "FCT1 ț  ", "5.00", "5.00", "RON",
          ""},
         {"5", "", "0", "3", "Beta", "CEC", "C2", "11.03.2015", "x", "5.00", "5.00", "RON", ""}}));
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[1],
              "1;Alfa;Chitanta;CH15;10.03.2015;FCT12 din 01.03.2015, FCT13 din 02.03.2015;RON;"
              "50.00;da");
    EXPECT_EQ(out[2], "2;Țară;CEC;C1;11.03.2015;FCT1 ț;RON;5.00;nu");
    EXPECT_EQ(out[3], "3;Beta;CEC;C2;11.03.2015;;RON;5.00;nu");
}

TEST(CsvExportTest, ProgressCountsEveryThousandRowsAndTheEnd) {
    std::vector<Cells> rows(2500, document("1", "False", "A", "F1", "1", "RON", ""));
    std::vector<std::pair<std::size_t, std::size_t>> calls;
    std::ostringstream out;
    CsvExport::Export_Listview1(
        TableRows(documentColumns(), rows), out, ',',
        [&](std::size_t done, std::size_t total) { calls.emplace_back(done, total); });
    EXPECT_EQ(calls, (std::vector<std::pair<std::size_t, std::size_t>>{
                         {1000, 2500}, {2000, 2500}, {2500, 2500}}));
    EXPECT_EQ(lines(out.str()).size(), 2501u);
}

// A report is written as its window shows it: every column that has a header, every row, the
// closing ones too, each cell made safe.
TEST(CsvExportTest, AReportKeepsEveryNamedColumnAndEveryRow) {
    const TableRows report({column("Client"), column(""), column("Total (lei)"), column("Stare")},
                           {{"Alfa; Beta SRL", "7", "-12.50", ""},
                            {"=HYPERLINK(\"x\")", "8", "1.00", "anulata"},
                            {"", "", "", ""},
                            {"Total:", "", "-11.50", ""}});
    std::ostringstream out;
    CsvExport::Export_Report(report, out, ';');
    EXPECT_EQ(out.str(),
              "\xEF\xBB\xBF"
              "Client;Total (lei);Stare\r\n"
              "\"Alfa; Beta SRL\";-12.50;\r\n"
              "\"'=HYPERLINK(\"\"x\"\")\";1.00;anulata\r\n"
              ";;\r\n"
              "Total:;-11.50;\r\n");
}

TEST(CsvFieldTest, QuotingAndFormulas) {
    struct Case {
        const char* cell;
        char separator;
        const char* written;
    };
    for (const Case& c : {
             Case{"Alfa SRL", ';', "Alfa SRL"},
             Case{"Alfa, Beta", ',', "\"Alfa, Beta\""},
             Case{"Alfa, Beta", ';', "Alfa, Beta"},
             Case{"a\"b", ';', "\"a\"\"b\""},
             Case{"rand\r\nnou", ';', "\"rand\r\nnou\""},
             Case{"=1+1", ';', "'=1+1"},
             Case{"+40 722", ';', "'+40 722"},
             Case{"@SUM(A1)", ';', "'@SUM(A1)"},
             Case{"-2+3", ';', "'-2+3"},
             Case{"\tx", ';', "'\tx"},
             Case{"\rx", ';', "\"'\rx\""},
             Case{"=A1;B1", ';', "\"'=A1;B1\""},
             Case{"-5.00", ';', "-5.00"},
             Case{"+12", ';', "+12"},
             Case{"", ';', ""},
         }) {
        EXPECT_EQ(CsvField::write(c.cell, c.separator), c.written) << c.cell;
    }
}

TEST(ListSeparatorTest, SemicolonWhereTheDecimalMarkIsAComma) {
    EXPECT_EQ(ListSeparator::forDecimalMark(','), ';');
    EXPECT_EQ(ListSeparator::forDecimalMark('.'), ',');
}

class CsvExportFileTest : public ::testing::Test {
  protected:
    TempDir home;
    ScriptedPrompter prompter;
    FixedClock clock{2015, 3, 5, 14, 30, 5};
    CsvExportFile exporter{home.path(), prompter, clock, ';'};
    TableRows list{documentColumns(), {document("1", "False", "A", "F1", "1.00", "RON", "")}};
};

TEST_F(CsvExportFileTest, WritesANewFileNamedByTheMomentOpensItAndDropsEarlierExports) {
    std::filesystem::create_directories(exporter.folder() / "old");
    Files::write(exporter.folder() / "010115000000.csv", "earlier");
    const auto file = exporter.cmdExport_Listview1(list);
    ASSERT_TRUE(file);
    EXPECT_EQ(*file, home.path() / "tmp" / "050315143005.csv");
    EXPECT_EQ(Files::tree(exporter.folder()), (std::set<std::string>{"050315143005.csv"}));
    EXPECT_EQ(prompter.opened(), (std::vector<std::string>{file->string()}));
    EXPECT_EQ(lines(Files::read(*file)).size(), 2u);
}

TEST_F(CsvExportFileTest, AFolderThatCannotBeMadeEndsSilentlyWithNothingOpened) {
    Files::write(home.path() / "tmp", "a file where the folder goes");
    EXPECT_FALSE(exporter.cmdExport_Listview2(list));
    EXPECT_TRUE(prompter.opened().empty());
    EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(CsvExportFileTest, AnExportTheDiskRefusesLeavesNoFileAndOpensNothing) {
    std::optional<std::filesystem::path> file;
    {
        const FileSizeLimit fullDisk(0);
        file = exporter.cmdExport_Listview1(list);
    }
    EXPECT_FALSE(file);
    EXPECT_EQ(Files::tree(exporter.folder()), std::set<std::string>{});
    EXPECT_TRUE(prompter.opened().empty());
}

TEST(CsvWholeFile, AFileIsReplacedOnlyByAWholeOne) {
    TempDir dir;
    const auto file = dir.path() / "lista.csv";
    Files::write(file, "the earlier export");
    const auto twoLines = [](std::ostream& out) { out << "a;b\r\n1;2\r\n"; };
    {
        const FileSizeLimit fullDisk(4);
        EXPECT_FALSE(CsvExportFile::writeWhole(file, twoLines));
    }
    EXPECT_EQ(Files::tree(dir.path()), std::set<std::string>{"lista.csv"});
    EXPECT_EQ(Files::read(file), "the earlier export");
    ASSERT_TRUE(CsvExportFile::writeWhole(file, twoLines));
    EXPECT_EQ(Files::read(file), "a;b\r\n1;2\r\n");
    EXPECT_EQ(Files::tree(dir.path()), std::set<std::string>{"lista.csv"});
    EXPECT_FALSE(CsvExportFile::writeWhole(dir.path() / "missing" / "x.csv", twoLines));
}

}  // namespace
}  // namespace quorint::test
