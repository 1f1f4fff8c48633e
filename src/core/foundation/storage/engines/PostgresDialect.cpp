#include "core/foundation/storage/engines/PostgresDialect.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/foundation/storage/engines/ServerFunctions.h"
#include "core/text/AsciiText.h"

namespace quorint {

namespace {

bool isWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

struct Replacement {
    std::string_view word;
    std::string_view with;
};

constexpr std::array<Replacement, 6> kWords{{
    {"INTEGER", "BIGINT"},
    {"BLOB", "BYTEA"},
    {"REAL", "DOUBLE PRECISION"},
    {"IFNULL", "COALESCE"},
    {"INSTR", "STRPOS"},
    {"LIKE", "ILIKE"},
}};

// The words of the text outside quotes, upper-cased, with where each starts and ends.
struct Word {
    std::string upper;
    std::size_t begin;
    std::size_t end;
};

// A parameter: `?N` keeps its number, a bare `?` (number 0) takes the next one.
struct Parameter {
    std::size_t begin;
    std::size_t end;
    int number;
};

struct Scan {
    std::vector<Word> words;
    std::vector<Parameter> parameters;
    // Where a unary plus stands before a name.
    std::vector<std::size_t> unaryPluses;
    // Where statements end.
    std::vector<std::size_t> semicolons;
    // Where each parenthesis opens, and where it closes.
    std::vector<std::pair<std::size_t, std::size_t>> parentheses;
};

// A `+` before a name with no operand before it: the file engine's unary plus, which keeps a
// column out of index choice. The server has no unary plus for a text.
bool unaryPlusAt(std::string_view sql, std::size_t at, const std::vector<Word>& words) {
    if (at + 1 >= sql.size() ||
        (std::isalpha(static_cast<unsigned char>(sql[at + 1])) == 0 && sql[at + 1] != '_')) {
        return false;
    }
    std::size_t before = at;
    while (before > 0 && std::isspace(static_cast<unsigned char>(sql[before - 1])) != 0) --before;
    if (before == 0) return true;
    if (std::string_view("(,=<>").find(sql[before - 1]) != std::string_view::npos) return true;
    if (!isWordChar(sql[before - 1]) || words.empty() || words.back().end != before) return false;
    constexpr std::array<std::string_view, 11> kLeading{
        "WHERE", "AND", "OR", "NOT", "ON", "WHEN", "THEN", "ELSE", "SELECT", "BY", "HAVING"};
    return std::find(kLeading.begin(), kLeading.end(), words.back().upper) != kLeading.end();
}

Scan scan(std::string_view sql) {
    Scan found;
    std::vector<Word>& words = found.words;
    std::vector<std::size_t> open;
    std::size_t i = 0;
    while (i < sql.size()) {
        const char c = sql[i];
        if (c == '\'' || c == '"') {
            std::size_t j = i + 1;
            while (j < sql.size()) {
                if (sql[j] == c) {
                    if (j + 1 < sql.size() && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            i = j + 1;
        } else if (c == '$' && i + 1 < sql.size() &&
                   std::isdigit(static_cast<unsigned char>(sql[i + 1])) == 0) {
            // A dollar-quoted text, $$…$$ or $tag$…$tag$: a function's body, left as written.
            std::size_t j = i + 1;
            while (j < sql.size() && isWordChar(sql[j])) ++j;
            if (j < sql.size() && sql[j] == '$') {
                const std::string_view tag = sql.substr(i, j - i + 1);
                const std::size_t close = sql.find(tag, j + 1);
                i = close == std::string_view::npos ? sql.size() : close + tag.size();
            } else {
                i = j;
            }
        } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
            while (i < sql.size() && sql[i] != '\n') ++i;
        } else if (isWordChar(c)) {
            std::size_t j = i;
            while (j < sql.size() && isWordChar(sql[j])) ++j;
            words.push_back({AsciiText::upper(sql.substr(i, j - i)), i, j});
            i = j;
        } else if (c == ';') {
            found.semicolons.push_back(i++);
        } else if (c == '(') {
            open.push_back(i++);
        } else if (c == ')') {
            if (!open.empty()) {
                found.parentheses.emplace_back(open.back(), i);
                open.pop_back();
            }
            ++i;
        } else if (c == '+' && unaryPlusAt(sql, i, words)) {
            found.unaryPluses.push_back(i);
            ++i;
        } else if (c == '?') {
            std::size_t j = i + 1;
            while (j < sql.size() && std::isdigit(static_cast<unsigned char>(sql[j])) != 0) ++j;
            const int number = j > i + 1 ? std::stoi(std::string(sql.substr(i + 1, j - i - 1))) : 0;
            found.parameters.push_back({i, j, number});
            i = j;
        } else {
            ++i;
        }
    }
    return found;
}

bool sequenceAt(const std::vector<Word>& words, std::size_t at,
                std::initializer_list<std::string_view> sequence) {
    if (at + sequence.size() > words.size()) return false;
    std::size_t k = at;
    for (const std::string_view word : sequence) {
        if (words[k++].upper != word) return false;
    }
    return true;
}

// A CAST(… AS type) the server reads otherwise than the file engine: the words CAST, AS and the
// type.
struct Cast {
    std::size_t cast;
    std::size_t as;
    std::size_t type;
};

// The casts to BLOB, a text's bytes in UTF-8 on a file (the server's cast of a text to bytes
// reads backslashes as escapes, and refuses a text that holds one alone), and to INTEGER, the
// leading number of a text (the server's refuses anything but a whole number).
std::vector<Cast> castsToTranslate(std::string_view sql, const Scan& found) {
    std::vector<Cast> casts;
    const std::vector<Word>& words = found.words;
    for (std::size_t w = 0; w + 2 < words.size(); ++w) {
        if (words[w].upper != "CAST") continue;
        std::size_t at = words[w].end;
        while (at < sql.size() && std::isspace(static_cast<unsigned char>(sql[at])) != 0) ++at;
        const auto pair =
            std::find_if(found.parentheses.begin(), found.parentheses.end(),
                         [&](const auto& parenthesis) { return parenthesis.first == at; });
        if (pair == found.parentheses.end()) continue;
        // The last word inside the parentheses, and the one before it.
        std::size_t last = w;
        while (last + 1 < words.size() && words[last + 1].end <= pair->second) ++last;
        if (last < w + 2 || words[last - 1].upper != "AS" ||
            (words[last].upper != "BLOB" && words[last].upper != "INTEGER")) {
            continue;
        }
        std::size_t after = words[last].end;
        while (after < pair->second && std::isspace(static_cast<unsigned char>(sql[after])) != 0) {
            ++after;
        }
        if (after == pair->second) casts.push_back({w, last - 1, last});
    }
    return casts;
}

// Whether the statement beginning at `first` declares columns: CREATE TABLE or ALTER TABLE.
bool definesColumns(const std::vector<Word>& words, std::size_t first) {
    return sequenceAt(words, first, {"CREATE", "TABLE"}) ||
           sequenceAt(words, first, {"CREATE", "TEMP", "TABLE"}) ||
           sequenceAt(words, first, {"CREATE", "TEMPORARY", "TABLE"}) ||
           sequenceAt(words, first, {"ALTER", "TABLE"});
}

bool namedAmong(const std::vector<std::string>& named, const std::string& column) {
    return std::any_of(named.begin(), named.end(), [&](const std::string& name) {
        return AsciiText::equalsIgnoringCase(name, column);
    });
}

std::string quoted(const std::string& name) {
    std::string out = "\"";
    for (const char c : name) {
        out += c;
        if (c == '"') out += c;
    }
    return out + "\"";
}

// The columns an INSERT names, in its list after the table; none when it has no list.
std::vector<std::string> insertedColumns(std::string_view sql, const std::vector<Word>& words,
                                         const Word& table) {
    std::vector<std::string> named;
    std::size_t open = table.end;
    while (open < sql.size() && std::isspace(static_cast<unsigned char>(sql[open])) != 0) ++open;
    if (open >= sql.size() || sql[open] != '(') return named;
    const std::size_t close = sql.find(')', open);
    for (const Word& word : words) {
        if (word.begin > open && word.begin < close) {
            named.emplace_back(sql.substr(word.begin, word.end - word.begin));
        }
    }
    return named;
}

// The ON CONFLICT clause that makes an INSERT replace the row whose key it repeats.
std::string replacing(std::string_view sql, const std::vector<Word>& words,
                      const PostgresDialect::TableLookup& lookUp) {
    if (words.size() < 5 || words[3].upper != "INTO" || !lookUp) {
        throw std::logic_error("An INSERT OR REPLACE names its table: " + std::string(sql));
    }
    const std::string_view name = sql.substr(words[4].begin, words[4].end - words[4].begin);
    const PostgresDialect::Table table = lookUp(name);
    std::vector<std::string> named = insertedColumns(sql, words, words[4]);
    if (named.empty()) named = table.columns;
    std::vector<const std::vector<std::string>*> keys;
    for (const auto& key : table.uniqueKeys) {
        if (std::all_of(key.begin(), key.end(),
                        [&](const std::string& column) { return namedAmong(named, column); })) {
            keys.push_back(&key);
        }
    }
    if (keys.size() != 1) {
        throw std::logic_error("An INSERT OR REPLACE names the columns of one unique key of " +
                               std::string(name) + ", not " + std::to_string(keys.size()) + ": " +
                               std::string(sql));
    }
    std::string clause = " ON CONFLICT (";
    for (const std::string& column : *keys.front()) {
        if (&column != &keys.front()->front()) clause += ", ";
        clause += quoted(column);
    }
    clause += ") DO UPDATE SET ";
    bool first = true;
    for (const std::string& column : table.columns) {
        if (std::find(keys.front()->begin(), keys.front()->end(), column) != keys.front()->end()) {
            continue;
        }
        if (!first) clause += ", ";
        first = false;
        clause += quoted(column) + " = excluded." + quoted(column);
    }
    if (first) {
        throw std::logic_error("An INSERT OR REPLACE needs a column outside the key: " +
                               std::string(sql));
    }
    return clause;
}

// Whether the word at `at` (a CAST) is the whole argument of a length(): `length(CAST(`.
bool lengthOf(std::string_view sql, const std::vector<Word>& words, std::size_t at) {
    if (at == 0 || words[at - 1].upper != "LENGTH") return false;
    const std::string_view between =
        sql.substr(words[at - 1].end, words[at].begin - words[at - 1].end);
    return between.find_first_not_of(" \t\r\n(") == std::string_view::npos &&
           std::count(between.begin(), between.end(), '(') == 1;
}

}  // namespace

PostgresDialect::Translation PostgresDialect::translate(std::string_view sql, bool script,
                                                        const TableLookup& table) {
    Translation out;
    const Scan found = scan(sql);
    const std::vector<Word>& words = found.words;
    const auto writing = [](const std::string& word) {
        return word == "INSERT" || word == "UPDATE" || word == "DELETE" || word == "CREATE" ||
               word == "ALTER" || word == "DROP";
    };
    if (!words.empty()) {
        out.inserts = words.front().upper == "INSERT";
        // A script's statements are not told apart: any of its words that writes counts.
        out.writes = script ? std::any_of(words.begin(), words.end(),
                                          [&](const Word& word) { return writing(word.upper); })
                            : writing(words.front().upper);
    }
    out.plannedPerRun = std::any_of(words.begin(), words.end(), [&](const Word& word) {
        if (word.upper != "LIKE") return false;
        const std::size_t next = sql.find_first_not_of(" \t\r\n", word.end);
        return next != std::string_view::npos && sql[next] == '?';
    });
    const bool ignoreConflicts = sequenceAt(words, 0, {"INSERT", "OR", "IGNORE"});
    out.replaces = sequenceAt(words, 0, {"INSERT", "OR", "REPLACE"});
    if (script) {
        if (ignoreConflicts || out.replaces || !found.parameters.empty()) {
            throw std::logic_error(
                "A script neither ignores conflicts, replaces rows nor takes parameters: " +
                std::string(sql));
        }
        out.inserts = false;
    }

    // Each edit replaces [begin, end) of the original text.
    struct Edit {
        std::size_t begin;
        std::size_t end;
        std::string with;
    };
    std::vector<Edit> edits;
    // The words of the casts the server reads otherwise, edited here and skipped below.
    std::vector<std::size_t> castWords;
    for (const Cast& cast : castsToTranslate(sql, found)) {
        castWords.insert(castWords.end(), {cast.cast, cast.as, cast.type});
        if (words[cast.type].upper == "BLOB") {
            // The length of a text's bytes is octet_length(), which an index may stand on
            // (convert_to() may not: it is only stable).
            if (lengthOf(sql, words, cast.cast)) {
                const Word& length = words[cast.cast - 1];
                edits.push_back({length.begin, length.end, "octet_length"});
                edits.push_back({words[cast.type].begin, words[cast.type].end, "TEXT"});
                continue;
            }
            edits.push_back({words[cast.cast].begin, words[cast.cast].end, "convert_to(CAST"});
            edits.push_back({words[cast.type].begin, words[cast.type].end, "TEXT), 'UTF8'"});
            continue;
        }
        edits.push_back(
            {words[cast.cast].begin, words[cast.cast].end, std::string(ServerFunctions::kInteger)});
        std::size_t from = words[cast.as].begin;
        while (from > 0 && std::isspace(static_cast<unsigned char>(sql[from - 1])) != 0) --from;
        edits.push_back({from, words[cast.type].end, ""});
    }
    // The first word of the statement the loop is in, and where that statement ends.
    std::size_t statement = 0;
    auto semicolon = found.semicolons.begin();
    for (std::size_t w = 0; w < words.size(); ++w) {
        const Word& word = words[w];
        if (semicolon != found.semicolons.end() && word.begin > *semicolon) {
            while (semicolon != found.semicolons.end() && word.begin > *semicolon) ++semicolon;
            statement = w;
        }
        if (std::find(castWords.begin(), castWords.end(), w) != castWords.end()) continue;
        // The file engine compares texts by their bytes unless told otherwise; so does a column
        // collated "C", whatever the database's own collation, and so do the keys the lists
        // build of it.
        if (word.upper == "TEXT" && definesColumns(words, statement) &&
            words[w - 1].upper != "AS" && !sequenceAt(words, w + 1, {"COLLATE"})) {
            edits.push_back({word.begin, word.end, "TEXT COLLATE \"C\""});
            continue;
        }
        // The file engine numbers a row whose INTEGER PRIMARY KEY is not given, with
        // AUTOINCREMENT or without.
        if (sequenceAt(words, w, {"INTEGER", "PRIMARY", "KEY"})) {
            const std::size_t last = sequenceAt(words, w + 3, {"AUTOINCREMENT"}) ? w + 3 : w + 2;
            edits.push_back({word.begin, words[last].end,
                             "BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY"});
            w = last;
            continue;
        }
        // The file engine's index hints: the server's planner chooses for itself.
        if (sequenceAt(words, w, {"NOT", "INDEXED"})) {
            edits.push_back({word.begin, words[w + 1].end, ""});
            w += 1;
            continue;
        }
        if (sequenceAt(words, w, {"INDEXED", "BY"}) && w + 2 < words.size()) {
            edits.push_back({word.begin, words[w + 2].end, ""});
            w += 2;
            continue;
        }
        if ((ignoreConflicts || out.replaces) && w == 1) {
            edits.push_back({words[0].end, words[2].end, ""});
            w = 2;
            continue;
        }
        const auto replacement = std::find_if(kWords.begin(), kWords.end(),
                                              [&](const auto& r) { return r.word == word.upper; });
        if (replacement != kWords.end()) {
            edits.push_back({word.begin, word.end, std::string(replacement->with)});
        }
    }

    for (const std::size_t plus : found.unaryPluses) edits.push_back({plus, plus + 1, ""});

    int next = 0;
    for (const Parameter& parameter : found.parameters) {
        const int number = parameter.number > 0 ? parameter.number : ++next;
        out.parameters = std::max(out.parameters, number);
        edits.push_back({parameter.begin, parameter.end, "$" + std::to_string(number)});
    }

    std::sort(edits.begin(), edits.end(),
              [](const Edit& a, const Edit& b) { return a.begin < b.begin; });
    std::size_t at = 0;
    for (const Edit& edit : edits) {
        out.sql.append(sql.substr(at, edit.begin - at));
        out.sql += edit.with;
        at = edit.end;
    }
    out.sql.append(sql.substr(at));

    while (!out.sql.empty() && (std::isspace(static_cast<unsigned char>(out.sql.back())) != 0 ||
                                out.sql.back() == ';')) {
        out.sql.pop_back();
    }
    if (ignoreConflicts) out.sql += " ON CONFLICT DO NOTHING";
    if (out.replaces) out.sql += replacing(sql, words, table);
    if (out.inserts) out.sql += " RETURNING ID";
    return out;
}

}  // namespace quorint
