/*
 * Checks that the SQL functions ServerFunctions::script() installs on a PostgreSQL test server
 * give the same text as the program's own C++ functions for every cell. It also checks that their
 * keys sort as the program's keys sort, that the collation orders names as RomanianOrder::less
 * does, and that the aggregate sums as AmountSum does. The generators texts, numbers, dates and
 * names build the inputs, and Connection reaches the server through libpq directly.
 * Connection::fill loads cells into the table cells (n, g, x), and column reads back the first
 * column of a query. SetUp skips the test without a server URI and otherwise runs the script
 * before each test.
 */
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "PostgresServer.h"
#include "core/foundation/storage/engines/ServerFunctions.h"
#include "core/reports/AmountSum.h"
#include "core/reports/ListSort.h"
#include "core/reports/SearchText.h"
#include "core/reports/SortKey.h"
#include "core/text/AmountText.h"
#include "core/text/RomanianOrder.h"
#include "core/text/SearchFold.h"

namespace quorint::test {
namespace {

using Cell = std::optional<std::string>;

// Encodes one code point as UTF-8: a lead byte carries the high bits, and each continuation byte
// carries six bits under 0x80. For 0xE9: 0xE9 >> 6 = 3 gives the lead 0xC3, and 0xE9 & 0x3F = 0x29
// gives 0xA9. It does not check for surrogates or values past four bytes, and no caller here
// passes either.
std::string utf8(unsigned code) {
    std::string out;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

// Names as the lists hold them: both forms of ș and ț, capitals, marks the fold keeps,
// letters of three and four bytes.
std::vector<Cell> texts() {
    // NULL and the empty text are both here, and in expectSame both reach the program as "". So
    // the server's function must give for NULL what the program gives for an empty text.
    std::vector<Cell> cells{std::nullopt,
                            "",
                            "Brașov",
                            "BRAȘOV",
                            "Braşov",
                            "ȘTEFĂNEȘTI",
                            "Ştefăneşti",
                            "ŢARĂ ÎNALTĂ Â",
                            "Țară",
                            "Élan Öko ÆØÅ Þór ß ÿ Ÿ",
                            "İstanbul ı Ĳ ĸ ŉ ſ Ž ž Ł ł Ő",
                            "S.C. „Alfa” – Beta S.R.L.",
                            "Σοφία Софія ǅ Ǆ Ș̦",
                            "emoji \xF0\x9F\x98\x80 end",
                            "12.5",
                            " 12 "};
    // Every character of one and two bytes, NUL aside, which no text of the server holds.
    for (unsigned code = 1; code < 0x800; ++code) cells.emplace_back(utf8(code));
    // These four code points lie past the loop's reach. In utf8 the first three take three bytes
    // and the last takes four, for 16 + 2047 + 4 = 2067 cells in all.
    for (const unsigned code : {0x1E9Eu, 0x2019u, 0xFFFDu, 0x1F600u})
        cells.emplace_back(utf8(code));
    return cells;
}

// Numbers in the forms cells hold them: plain, typed, cut by other text, at the edges of an
// amount's range and of its 18 decimals.
std::vector<Cell> numbers() {
    // There are twenty fixed cells, then 4 signs × 24 bodies × 6 suffixes = 576 built ones, for
    // 596 in all.
    std::vector<Cell> cells{std::nullopt, "",          " ",     "-",      "+",
                            ".",          "-.",        "lei 5", "4,9750", "1.234,56",
                            "1 234.5",    "12.50 lei", "1.2.3", "--5",    "+-5",
                            "- 5",        "\t7\t",     "5e3",   "0x10",   "١٢"};
    const std::vector<std::string> bodies{
        "0",
        "7",
        "12.5",
        ".5",
        "5.",
        "000123.4500",
        "-0.005",
        "0.005",
        "999999999999999999",
        "999999999999999999.999999999999999999",
        "1234567890123456789.123",
        "0.0000000000000000005",
        "0.00000000000000000049",
        "0.00000000000000000050000001",
        "0.1234567890123456789012345678901234567890",
        "170141183460469231731.687303715884105727",
        "170141183460469231731.6873037158841057274",
        "170141183460469231731.6873037158841057275",
        "170141183460469231731.687303715884105728",
        "170141183460469231732",
        "0000000000000000000000000000170141183460469231731",
        "999999999999999999999999",
        std::string(200, '9'),
        "1." + std::string(200, '4') + "5",
    };
    // Every sign is put even before a body that already has one, so "-" and "-0.005" give
    // "--0.005", and " - " with "12.5" and " lei" gives " - 12.5 lei".
    for (const std::string sign : {"", "-", "+", " - "}) {
        for (const std::string& body : bodies) {
            for (const std::string suffix : {"", " ", ",50", " lei", "\t", ".5"}) {
                cells.emplace_back(sign + body + suffix);
            }
        }
    }
    return cells;
}

// Dates in both forms, valid and not: day 0 and days past the month's end, month 0 and 13,
// year 0, leap years and centuries, times at and past their ends.
std::vector<Cell> dates() {
    // There are 23 fixed cells, then the 7 × 7 × 7 = 343 year, month and day choices of the loops
    // in three forms each, 1029 more, for 1052 cells.
    std::vector<Cell> cells{std::nullopt,
                            "",
                            "2024-05-06 12:30:00",
                            "2024-05-06 23:59:59",
                            "2024-05-06 24:00:00",
                            "2024-05-06 23:60:00",
                            "2024-05-06 23:59:60",
                            "2024-05-06T12:30:00",
                            "2024-05-06 12:30",
                            "2024-05-06 12:30:00.5",
                            " 2024-05-06 ",
                            "\t06.05.2024",
                            "06.05.2024 ",
                            "6.5.2024",
                            "2024-5-6",
                            "+024-05-06",
                            "2024-05-0x",
                            "0a.05.2024",
                            "06/05/2024",
                            "2024-02-30",
                            "30.02.2024",
                            "2024-02-29 00:00:00",
                            "１２.０５.２０２４"};
    for (const std::string year : {"0000", "0001", "1900", "2000", "2023", "2024", "9999"}) {
        for (const std::string month : {"00", "01", "02", "04", "09", "12", "13"}) {
            for (const std::string day : {"00", "01", "28", "29", "30", "31", "32"}) {
                // Each choice appears as year-month-day, as day.month.year and as year-month-day
                // with the time 07:08:09, so one invalid day shows up in every form.
                cells.emplace_back(year + "-" + month + "-" + day);
                cells.emplace_back(day + "." + month + "." + year);
                cells.emplace_back(year + "-" + month + "-" + day + " 07:08:09");
            }
        }
    }
    return cells;
}

// Names of one or two words on whose order the server's collation agrees with RomanianOrder:
// the letters of the Romanian alphabet in every place, capitals, the cedilla forms, other marks,
// a letter and its combining mark, digits, points, hyphens and blanks.
std::vector<Cell> names() {
    // There are 48 words; each appears alone and followed by a blank and each word, for 48 + 48 ×
    // 48 = 2352 cells. The empty word is among them, so cells such as " a" and "a " start or end
    // with the blank.
    const std::vector<std::string> words{
        "",       "a",      "A",        "ab",    "Ab",    "AB",     "ăb",     "Ăb",
        "âb",     "Âb",     "ac",       "ia",    "îa",    "Îa",     "ib",     "sa",
        "șa",     "Șa",     "s\u0326b", "sb",    "ta",    "ța",     "Ța",     "tb",
        "Brașov", "BRAȘOV", "Brasov",   "Bacău", "Buzău", "Iași",   "Târgu",  "Tîrgu",
        "Şerban", "Ţepeş",  "Élise",    "Elise", "elise", "Öztürk", "Ozturk", "2000",
        "10",     "9",      "S.C.",     "SC",    "S-R-L", "SRL",    "Zoe",    "zoe"};
    std::vector<Cell> cells;
    for (const std::string& first : words) {
        cells.emplace_back(first);
        for (const std::string& second : words) cells.emplace_back(first + " " + second);
    }
    return cells;
}

// Gives the text kAmountSign must return: "1" above zero, "0" at zero and "-1" below, from
// whatever AmountText::read makes of the cell.
std::string amountSign(std::string_view text) {
    const Amount value = AmountText::read(text);
    return value.isPositive() ? "1" : value.isZero() ? "0" : "-1";
}

// Shows NULL as "<NULL>" in failure messages so it can be told from an empty cell.
std::string cellText(const Cell& cell) { return cell.value_or("<NULL>"); }

// One connection to the test database, through libpq without the program's engine.
class Connection {
  public:
    // PQconnectdb gives a connection object even when connecting fails, so connection_ owns it at
    // once. If the status check throws, connection_ is already built and its deleter PQfinish
    // still runs.
    explicit Connection(const std::string& conninfo)
        : connection_(PQconnectdb(conninfo.c_str()), &PQfinish) {
        if (PQstatus(connection_.get()) != CONNECTION_OK) {
            throw std::runtime_error(PQerrorMessage(connection_.get()));
        }
        // The empty processor discards the server's notices, such as the one DROP TABLE IF EXISTS
        // gives for a missing table, so libpq does not print them.
        PQsetNoticeProcessor(
            connection_.get(), [](void*, const char*) {}, nullptr);
    }

    // Runs statements without parameters; the error's text, or nothing.
    std::optional<std::string> run(const std::string& sql) {
        // PQexec runs several statements split by semicolons, as in fill's DROP and CREATE. A
        // failing one stops the rest, and the result returned is that of the last statement run.
        const Result result(PQexec(connection_.get(), sql.c_str()), &PQclear);
        const ExecStatusType status = PQresultStatus(result.get());
        // COMMAND_OK covers statements without rows and TUPLES_OK covers a SELECT. Any other
        // status is returned as the connection's last error text.
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return std::nullopt;
        return std::string(PQerrorMessage(connection_.get()));
    }

    // The first column of every row of a statement with text parameters.
    std::vector<Cell> column(const std::string& sql, const std::vector<Cell>& parameters = {}) {
        // execute throws on an error, so column never reads rows of a failed statement.
        const Result result = execute(sql, parameters);
        std::vector<Cell> rows;
        for (int row = 0; row < PQntuples(result.get()); ++row) {
            // PQgetvalue gives an empty string for NULL, so PQgetisnull is checked first to keep
            // NULL apart from "".
            if (PQgetisnull(result.get(), row, 0)) {
                rows.emplace_back(std::nullopt);
            } else {
                rows.emplace_back(PQgetvalue(result.get(), row, 0));
            }
        }
        return rows;
    }

    // The cells as the rows of table `cells` (n, g, x): n their position, g their group in
    // `groups` (all 0 without).
    void fill(const std::vector<Cell>& cells, const std::vector<int>& groups = {}) {
        // On failure, ASSERT_EQ returns from this void function before any row is inserted. The
        // table is dropped and rebuilt on every call, so rows of an earlier fill never mix in.
        ASSERT_EQ(run("DROP TABLE IF EXISTS cells; "
                      "CREATE TABLE cells (n integer PRIMARY KEY, g integer, x text)"),
                  std::nullopt);
        // A thousand rows a statement.
        constexpr std::size_t kRows = 1000;
        // Each batch of 1000 rows with 3 parameters each sends at most 3000 parameters a
        // statement. The 2352 names take three statements: 1000, 1000 and 352 rows.
        for (std::size_t first = 0; first < cells.size(); first += kRows) {
            std::string sql = "INSERT INTO cells VALUES ";
            std::vector<Cell> parameters;
            for (std::size_t i = first; i < std::min(cells.size(), first + kRows); ++i) {
                const std::size_t at = parameters.size();
                // Numbering restarts at $1 in each statement because parameters is new for each
                // batch. The third row of a batch has at = 6 and reads "($7::integer, $8::integer,
                // $9)".
                sql += (i == first ? "($" : ", ($") + std::to_string(at + 1) + "::integer, $" +
                       std::to_string(at + 2) + "::integer, $" + std::to_string(at + 3) + ")";
                parameters.emplace_back(std::to_string(i));
                // groups must be empty or hold an entry for every cell; when it is empty, each row
                // goes into group 0.
                parameters.emplace_back(std::to_string(groups.empty() ? 0 : groups[i]));
                parameters.push_back(cells[i]);
            }
            execute(sql, parameters);
        }
    }

  private:
    using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

    // One statement with text parameters; throws the server's error.
    Result execute(const std::string& sql, const std::vector<Cell>& parameters) {
        // values points into the strings of parameters, which outlive the PQexecParams call. A
        // disengaged cell becomes a null pointer, which libpq sends as SQL NULL.
        std::vector<const char*> values;
        for (const Cell& parameter : parameters) {
            values.push_back(parameter ? parameter->c_str() : nullptr);
        }
        // The null type array lets the server infer each parameter's type. The null lengths and
        // formats send every value as text, and the final 0 asks for text results.
        Result result(PQexecParams(connection_.get(), sql.c_str(), static_cast<int>(values.size()),
                                   nullptr, values.data(), nullptr, nullptr, 0),
                      &PQclear);
        const ExecStatusType status = PQresultStatus(result.get());
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            // The message cuts the statement to 200 characters, because fill's statements run to
            // tens of thousands of characters.
            throw std::runtime_error(sql.substr(0, 200) + ": " + PQerrorMessage(connection_.get()));
        }
        return result;
    }

    // PQfinish closes the connection when the Connection is destroyed.
    std::unique_ptr<PGconn, decltype(&PQfinish)> connection_;
};

class ServerFunctionsTest : public ::testing::Test {
  protected:
    // Without a server, GTEST_SKIP records PostgresServer::missing() as the reason and returns
    // from SetUp, and the test body is not run.
    void SetUp() override {
        const std::optional<std::string> server = PostgresServer::uri();
        if (!server) GTEST_SKIP() << PostgresServer::missing();
        // connection_ is declared after database_, so it is destroyed first and closes before
        // database_ goes.
        database_.emplace(*server);
        connection_.emplace(database_->connection());
        // The functions are installed before every test; an error text from run fails SetUp here.
        ASSERT_EQ(connection_->run(ServerFunctions::script()), std::nullopt);
    }

    // The server's `function` of every cell against the program's.
    void expectSame(std::string_view function, std::string (*program)(std::string_view),
                    const std::vector<Cell>& cells) {
        // The program gets value_or(""), so a NULL cell is compared against its result for an
        // empty text, and a NULL from the server never equals a std::string. The rows come back
        // ORDER BY n, so server[i] pairs with cells[i].
        connection_->fill(cells);
        const std::vector<Cell> server =
            connection_->column("SELECT " + std::string(function) + "(x) FROM cells ORDER BY n");
        ASSERT_EQ(server.size(), cells.size());
        for (std::size_t i = 0; i < cells.size(); ++i) {
            EXPECT_EQ(server[i], program(cells[i].value_or("")))
                << function << " of " << cellText(cells[i]);
        }
    }

    std::optional<PostgresServer> database_;
    std::optional<Connection> connection_;
};

// Each pair holds the name the script gives a function and the name the query builders call. Any
// difference would make a query name a function the script never made.
TEST_F(ServerFunctionsTest, TheNamesAreTheOnesTheQueriesCall) {
    const std::vector<std::pair<std::string_view, std::string_view>> names{
        {ServerFunctions::kFold, SearchText::kFold},
        {ServerFunctions::kNumberKey, ListSort::kNumberKey},
        {ServerFunctions::kDateKey, ListSort::kDateKey},
        {ServerFunctions::kAmountKey, ListSort::kAmountKey},
        {ServerFunctions::kTextOrder, ListSort::kTextOrder},
        {ServerFunctions::kAmountSum, AmountSum::kName},
    };
    for (const auto& [server, program] : names) EXPECT_EQ(server, program);
}

TEST_F(ServerFunctionsTest, EachFunctionGivesTheProgramsText) {
    struct Case {
        std::string_view function;
        std::string (*program)(std::string_view);
        std::vector<Cell> cells;
    };
    // There are ten runs: each function meets first the cells made for it, then another
    // generator's cells, NULL, empty and malformed ones among them. SortKey::number goes through a
    // captureless lambda, which converts to the function pointer Case holds.
    const std::vector<Case> cases{
        {ServerFunctions::kFold, SearchFold::fold, texts()},
        {ServerFunctions::kNumberKey, [](std::string_view cell) { return SortKey::number(cell); },
         numbers()},
        {ServerFunctions::kAmountKey, SortKey::amount, numbers()},
        {ServerFunctions::kAmountSign, amountSign, numbers()},
        {ServerFunctions::kDateKey, SortKey::date, dates()},
        // Each function meets the others' cells too.
        {ServerFunctions::kFold, SearchFold::fold, numbers()},
        {ServerFunctions::kNumberKey, [](std::string_view cell) { return SortKey::number(cell); },
         dates()},
        {ServerFunctions::kAmountKey, SortKey::amount, texts()},
        {ServerFunctions::kAmountSign, amountSign, dates()},
        {ServerFunctions::kDateKey, SortKey::date, numbers()},
    };
    for (const Case& c : cases) expectSame(c.function, c.program, c.cells);
}

TEST_F(ServerFunctionsTest, TheScriptRunsAgainOnTheSameDatabase) {
    // SetUp has already run the script once, so this second run on the same database must succeed
    // and the fold must still work afterwards.
    EXPECT_EQ(connection_->run(ServerFunctions::script()), std::nullopt);
    expectSame(ServerFunctions::kFold, SearchFold::fold, {"ȘȚ Ăa"});
}

TEST_F(ServerFunctionsTest, KeysSortAsTheProgramsKeys) {
    // 596 number cells and 1052 date cells make 1648 rows, filled once for all three keys.
    std::vector<Cell> cells = numbers();
    const std::vector<Cell> more = dates();
    cells.insert(cells.end(), more.begin(), more.end());
    connection_->fill(cells);
    struct Case {
        std::string_view function;
        std::string (*program)(std::string_view);
    };
    const std::vector<Case> cases{
        {ServerFunctions::kNumberKey, [](std::string_view cell) { return SortKey::number(cell); }},
        {ServerFunctions::kAmountKey, SortKey::amount},
        {ServerFunctions::kDateKey, SortKey::date},
    };
    for (const Case& c : cases) {
        // Positions, sorted by key as the file engine compares keys: byte by byte.
        std::vector<std::size_t> expected(cells.size());
        for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = i;
        // stable_sort keeps cells with equal keys in position order, and the server query breaks
        // ties by n. So both lists agree whenever the keys order alike.
        std::stable_sort(expected.begin(), expected.end(), [&](std::size_t a, std::size_t b) {
            return c.program(cells[a].value_or("")) < c.program(cells[b].value_or(""));
        });
        // The server sorts on its own key of x, and each returned n is parsed back into a
        // position.
        const std::vector<Cell> sorted = connection_->column("SELECT n FROM cells ORDER BY " +
                                                             std::string(c.function) + "(x), n");
        std::vector<std::size_t> actual;
        for (const Cell& n : sorted) actual.push_back(std::stoul(n.value()));
        EXPECT_EQ(actual, expected) << c.function;
    }
}

TEST_F(ServerFunctionsTest, TheCollationOrdersNamesAsRomanianOrder) {
    const std::vector<Cell> cells = names();
    connection_->fill(cells);
    std::vector<Cell> expected = cells;
    // The comparator dereferences each cell, and names() makes no NULL cell.
    std::sort(expected.begin(), expected.end(),
              [](const Cell& a, const Cell& b) { return RomanianOrder::less(*a, *b); });
    // The cells are ordered on the server under the collation named by kTextOrder and compared row
    // by row with the program's order.
    EXPECT_EQ(connection_->column("SELECT x FROM cells ORDER BY x COLLATE " +
                                  std::string(ServerFunctions::kTextOrder)),
              expected);
}

TEST_F(ServerFunctionsTest, TheSumIsTheProgramsSumPerGroup) {
    // There are five groups, and each must sum on the server to the text AmountSum gives in the
    // program.
    std::vector<std::vector<Cell>> groups(5);
    // Amounts as the program writes them, whose sums end in zeros it does not write: tenths,
    // whole numbers, a negative total.
    for (int i = 0; i < 3000; ++i) {
        // For i = 1234, 1234 % 997 = 237 and 1234 % 10 = 4, giving "237.40".
        groups[0].emplace_back(std::to_string(i % 997) + "." + std::to_string(i % 10) + "0");
        groups[1].emplace_back(std::to_string(i % 89) + ".00");
        // For i = 20, 20 % 13 = 7 and 20 % 7 = 6, giving "-7.65".
        groups[2].emplace_back("-" + std::to_string(i % 13) + "." + std::to_string(i % 7) + "5");
    }
    groups[2].emplace_back("1000.5");
    // Every number cell many times over. Cells near the end of an amount's range would take
    // the sum past it; that has a test of its own.
    constexpr long long kLargest = 1'000'000'000'000;
    for (int round = 0; round < 8; ++round) {
        for (const Cell& cell : numbers()) {
            const Amount value = AmountText::read(cell.value_or(""));
            // Cells whose amount lies outside ±kLargest are left out, and each other number cell
            // joins group 3 once per round, eight times in all.
            if (value > Amount(kLargest) || value < Amount(-kLargest)) continue;
            groups[3].push_back(cell);
        }
    }
    // Nothing but zeros, empty cells and NULL.
    groups[4] = {"0.00", "-0.00", "", std::nullopt, "-0", "lei"};

    std::vector<Cell> cells;
    std::vector<int> groupOf;
    std::vector<Cell> expected;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        // A new AmountSum serves each group, and a NULL cell is added as "". So the server's
        // aggregate must treat NULL as the program treats an empty text.
        AmountSum sum;
        for (const Cell& cell : groups[g]) {
            cells.push_back(cell);
            groupOf.push_back(static_cast<int>(g));
            sum.add(cell.value_or(""));
        }
        // expected holds one text per group in group order, matching GROUP BY g ORDER BY g.
        expected.emplace_back(sum.result());
    }
    connection_->fill(cells, groupOf);
    const std::string sum = std::string(ServerFunctions::kAmountSum) + "(x)";
    // The second query has no rows and no GROUP BY, so it still yields one row. That row is
    // compared with the result of an AmountSum that was never given a cell.
    EXPECT_EQ(connection_->column("SELECT " + sum + " FROM cells GROUP BY g ORDER BY g"), expected);
    // A group without rows.
    EXPECT_EQ(connection_->column("SELECT " + sum + " FROM cells WHERE n < 0"),
              std::vector<Cell>{AmountSum().result()});
}

TEST_F(ServerFunctionsTest, ASumBeyondTheRangeFailsAsTheProgramsDoes) {
    // The two cells are 10^20 each. The check accepts std::overflow_error from either add or
    // result, since both run inside the block.
    const std::vector<Cell> cells{"100000000000000000000", "100000000000000000000"};
    AmountSum sum;
    EXPECT_THROW(
        {
            for (const Cell& cell : cells) sum.add(*cell);
            sum.result();
        },
        std::overflow_error);
    connection_->fill(cells);
    // run returns the server's error text instead of throwing, and that text must contain the same
    // reason.
    const std::optional<std::string> error =
        connection_->run("SELECT " + std::string(ServerFunctions::kAmountSum) + "(x) FROM cells");
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("amount beyond range"), std::string::npos) << *error;
}

TEST_F(ServerFunctionsTest, AUtf8DatabaseRefusesBytesThatAreNoUtf8) {
    // The file engine's functions take such bytes as they are; the server never hands any over.
    for (const std::string bytes : {"\xC3(", "\xC8", "ab\xFF", "\xED\xA0\x80"}) {
        // Each byte string goes to the fold as a text parameter. execute turns the server's
        // refusal into std::runtime_error, and the test expects that for every string.
        EXPECT_THROW(
            connection_->column("SELECT " + std::string(ServerFunctions::kFold) + "($1)", {bytes}),
            std::runtime_error);
    }
}

}  // namespace
}  // namespace quorint::test
