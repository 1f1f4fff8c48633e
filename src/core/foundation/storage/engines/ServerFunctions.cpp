/*
 * Builds one SQL text that defines, on a PostgreSQL server, the search fold, number, amount, date
 * and integer functions, an amount-sum aggregate and a collation. The anonymous helpers make the
 * parts that depend on C++: the fold bodies come from running SearchFold::fold over characters, so
 * the server's tables follow the same code the file engine uses. The amount bound and the
 * plain-amount pattern are spliced in wherever a function tests them. script() joins fixed SQL and
 * these parts in a fixed order and keeps no state between calls.
 */
#include "core/foundation/storage/engines/ServerFunctions.h"

#include <string_view>

#include "core/text/SearchFold.h"

namespace quorint {

namespace {

// Handles only code points below 0x800, which is all that callers here pass: one byte below 0x80,
// two above. For example, 0xE2 gives 0xC0|3 and 0x80|0x22, the bytes C3 A2.
std::string utf8(unsigned code) {
    if (code < 0x80) return std::string(1, static_cast<char>(code));
    return {static_cast<char>(0xC0 | (code >> 6)), static_cast<char>(0x80 | (code & 0x3F))};
}

// SearchFold changes A-Z and some characters of two bytes, each on its own, so translate()
// over the characters it changes folds as it does. translate() looks each character of the
// text up in the list from its start; the characters that most often stay come first, mapped
// to themselves, so that most are found after a few steps rather than at the end of the list.
void appendFoldTable(std::string& sql) {
    // `from` and `to` become translate()'s second and third arguments, so the i-th character of
    // `from` is replaced by the i-th of `to`.
    std::string from;
    std::string to;
    const auto add = [&](const std::string& character) {
        // Keeps each character once in `from`, so no position in `from` repeats an earlier one.
        if (from.find(character) != std::string::npos) return;
        from += character;
        to += SearchFold::fold(character);
    };
    for (const char c : std::string_view("abcdefghijklmnopqrstuvwxyz 0123456789.-")) {
        add(std::string(1, c));
    }
    // Scans every one- and two-byte code point from 'A' up, and keeps only those the fold changes;
    // the letters and digits added above are skipped here because they already appear in `from`.
    for (unsigned code = 'A'; code < 0x800; ++code) {
        const std::string character = utf8(code);
        if (SearchFold::fold(character) != character) add(character);
    }
    // Appends only the two quoted lists; the caller writes "translate(folded, " before them and
    // ");" after.
    sql += "'" + from + "', '" + to + "'";
}

// The Romanian letters with their marks, small and capital, comma and cedilla forms.
constexpr unsigned kRomanianLetters[] = {0x103, 0xE2, 0xEE, 0x219, 0x21B, 0x15F, 0x163,
                                         0x102, 0xC2, 0xCE, 0x218, 0x21A, 0x15E, 0x162};

// `text` with A-Z in small letters (lower() in the "C" collation changes nothing else) and
// each Romanian letter as SearchFold has it: replace() passes over a text far faster than
// translate() looks up its characters, and these are the letters most names hold.
std::string foldedRomanian(std::string_view text) {
    std::string sql = "lower(" + std::string(text) + " COLLATE \"C\")";
    for (const unsigned code : kRomanianLetters) {
        const std::string letter = utf8(code);
        // Each pass wraps the text built so far, so the result is 14 nested replace() calls around
        // lower(). The innermost call runs first.
        sql = "replace(" + sql + ", '" + letter + "', '" + SearchFold::fold(letter) + "')";
    }
    return sql;
}

// The largest magnitude an Amount holds; AmountText::read finds 0 in a text beyond it.
constexpr std::string_view kLargestAmount = "170141183460469231731.687303715884105727";
// An amount as the program writes it, whose value the numeric type reads exactly and within
// an amount's range: at most 18 digits before the point and 18 after.
constexpr std::string_view kPlain = R"('^-?[0-9]{1,18}(\.[0-9]{0,18})?$')";

}  // namespace

std::string ServerFunctions::script() {
    // The transaction advisory lock is held until the script's transaction ends, so concurrent
    // openers replace the definitions one after another. SET LOCAL also lasts only until then; it
    // hides notices such as CREATE COLLATION IF NOT EXISTS skipping an existing collation.
    std::string sql = R"sql(
SELECT pg_advisory_xact_lock(7142400115);
SET LOCAL client_min_messages = warning;

-- The fold of a text that is not ASCII only, for qxSearchFold.
CREATE OR REPLACE FUNCTION qxSearchFoldWide(text) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE
AS $$
DECLARE
    folded text := )sql";
    // `folded` gets lower() and the Romanian replaces of $1. If what remains has as many bytes as
    // characters, it is ASCII and translate() is skipped.
    sql += foldedRomanian("$1");
    sql += R"sql(;
BEGIN
    IF octet_length(folded) = length(folded) THEN
        RETURN folded;
    END IF;
    RETURN translate(folded, )sql";
    appendFoldTable(sql);
    sql += R"sql();
END
$$;

CREATE OR REPLACE FUNCTION qxSearchFold(text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS $$
SELECT CASE
    WHEN $1 IS NULL THEN ''
    WHEN octet_length($1) = length($1) THEN lower($1 COLLATE "C")
    ELSE qxSearchFoldWide($1)
END
$$;

-- The exact value of the number a text without blanks begins with: a sign, digits and at most
-- one point, rounded half away from zero at the 18th decimal; NULL when no digit comes before
-- the first other character or the value is beyond an amount's range.
CREATE OR REPLACE FUNCTION qxAmountLead(text) RETURNS numeric
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE
AS $$
DECLARE
    parts text[] := regexp_match($1, '^([+-]?)([0-9]*)(?:\.([0-9]*))?');
    whole text := ltrim(parts[2], '0');
    decimals text := coalesce(parts[3], '');
    value numeric;
BEGIN
    IF parts[2] = '' AND decimals = '' THEN
        RETURN NULL;
    END IF;
    -- Only the 19th decimal counts for the rounding, and a whole part that long is beyond the
    -- range already: neither needs to reach the conversion.
    IF length(whole) > 21 THEN
        RETURN NULL;
    END IF;
    value := round((parts[1] || '0' || whole || '.' || left(decimals, 19) || '0')::numeric, 18);
    IF abs(value) > )sql";
    // The bound is the limit in qxAmountLead. For example, "12.5" splits into '', '12' and '5',
    // and round('012.50', 18) gives 12.5. A whole part of more than 21 digits returns NULL before
    // any conversion.
    sql += kLargestAmount;
    sql += R"sql( THEN
        RETURN NULL;
    END IF;
    RETURN value;
END
$$;

-- AmountText::read: blanks anywhere in the number are skipped, a text without one reads 0.
-- The plain amounts the program writes need none of that.
CREATE OR REPLACE FUNCTION qxAmountRead(text) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS $$
SELECT CASE
    WHEN $1 ~ )sql";
    // A text matching kPlain converts directly; any other text has its blanks removed and falls
    // back to qxAmountLead, which gives 0 where it finds no number.
    sql += kPlain;
    sql += R"sql( THEN $1::numeric
    ELSE coalesce(qxAmountLead(translate(coalesce($1, ''), E' \t', '')), 0)
END
$$;

-- SortKey::number's 30 digits, point and 30 decimals of a magnitude of at most 18 decimals.
-- Plain SQL of immutable functions only (to_char() is stable), so that the server writes it
-- into the query instead of calling it.
CREATE OR REPLACE FUNCTION qxMagnitudeKey(numeric) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS $$
SELECT lpad(split_part(round($1, 18)::text, '.', 1), 30, '0') || '.'
    || split_part(round($1, 18)::text, '.', 2) || '000000000000'
$$;

-- SortKey::number of an amount; '' for NULL, which stands for no number.
CREATE OR REPLACE FUNCTION qxNumberKeyOf(numeric) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS $$
SELECT CASE
    WHEN $1 IS NULL THEN ''
    WHEN $1 < 0 THEN '&' || translate(qxMagnitudeKey(-$1), '0123456789', '9876543210')
    ELSE qxMagnitudeKey($1)
END
$$;

CREATE OR REPLACE FUNCTION qxNumberKey(text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS $$
SELECT CASE
    WHEN $1 ~ )sql";
    // For example, "12.5" goes through qxMagnitudeKey: '12' padded to 30 digits, '.', the 18
    // decimals of round() and 12 zeros, which makes 30 decimals. A negative value gets '&' and
    // each digit replaced by 9 minus it, so larger magnitudes sort first.
    sql += kPlain;
    sql += R"sql( THEN qxNumberKeyOf($1::numeric)
    WHEN btrim($1, E' \t') ~ '^[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)$'
        THEN qxNumberKeyOf(qxAmountLead(btrim($1, E' \t')))
    ELSE ''
END
$$;

CREATE OR REPLACE FUNCTION qxAmountKey(text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS $$
SELECT CASE
    WHEN $1 ~ )sql";
    sql += kPlain;
    // The date functions follow. "31.12.2024" gives '20241231000000', and '2023-02-29' gives ''
    // because 2023 is not a leap year. Stored dates on days 01 to 28 skip the calendar check in
    // qxDateKey.
    sql += R"sql( THEN qxNumberKeyOf($1::numeric)
    ELSE qxNumberKeyOf(coalesce(qxAmountLead(translate(coalesce($1, ''), E' \t', '')), 0))
END
$$;

CREATE OR REPLACE FUNCTION qxAmountSign(text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS $$ SELECT sign(qxAmountRead($1))::integer::text $$;

-- SortKey::date of a text that is not a plain stored date of the first 28 days of a month.
CREATE OR REPLACE FUNCTION qxDateKeyOf(text) RETURNS text
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE
AS $$
DECLARE
    cell text := btrim(coalesce($1, ''), E' \t');
    key text;
    year integer;
    month integer;
    day integer;
    days integer;
BEGIN
    IF cell ~ '^[0-9]{2}\.[0-9]{2}\.[0-9]{4}$' THEN
        key := substr(cell, 7, 4) || substr(cell, 4, 2) || substr(cell, 1, 2) || '000000';
    ELSIF cell ~ '^[0-9]{4}-[0-9]{2}-[0-9]{2}$' THEN
        key := substr(cell, 1, 4) || substr(cell, 6, 2) || substr(cell, 9, 2) || '000000';
    ELSIF cell ~ '^[0-9]{4}-[0-9]{2}-[0-9]{2} ([01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9]$' THEN
        key := substr(cell, 1, 4) || substr(cell, 6, 2) || substr(cell, 9, 2)
               || substr(cell, 12, 2) || substr(cell, 15, 2) || substr(cell, 18, 2);
    ELSE
        RETURN '';
    END IF;
    year := substr(key, 1, 4)::integer;
    month := substr(key, 5, 2)::integer;
    day := substr(key, 7, 2)::integer;
    -- The days of the month in the proleptic Gregorian calendar; none in a month that is not.
    days := CASE
        WHEN month NOT BETWEEN 1 AND 12 THEN 0
        WHEN month = 2 AND year % 4 = 0 AND (year % 100 <> 0 OR year % 400 = 0) THEN 29
        WHEN month = 2 THEN 28
        WHEN month IN (4, 6, 9, 11) THEN 30
        ELSE 31
    END;
    IF year = 0 OR day < 1 OR day > days THEN
        RETURN '';
    END IF;
    RETURN key;
END
$$;

-- Dates as the program stores them, on a day every month has, need no look at the calendar.
CREATE OR REPLACE FUNCTION qxDateKey(text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS $$
SELECT CASE
    WHEN $1 ~ '^[0-9]{4}-(0[1-9]|1[0-2])-(0[1-9]|1[0-9]|2[0-8])$' AND left($1, 4) <> '0000'
        THEN replace($1, '-', '') || '000000'
    ELSE qxDateKeyOf($1)
END
$$;

CREATE OR REPLACE FUNCTION qxAmountSumStep(numeric, text) RETURNS numeric
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE
AS $$
BEGIN
    IF $2 ~ )sql";
    // The step adds each row's amount to the running numeric; rows read as in qxAmountRead.
    sql += kPlain;
    sql += R"sql( THEN
        RETURN $1 + $2::numeric;
    END IF;
    RETURN $1 + coalesce(qxAmountLead(translate(coalesce($2, ''), E' \t', '')), 0);
END
$$;

-- AmountSum::result: every digit, no trailing zeros, "0" for nothing; a sum beyond an amount's
-- range fails as the C++ sum does.
CREATE OR REPLACE FUNCTION qxAmountSumResult(numeric) RETURNS text
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE
AS $$
BEGIN
    IF abs($1) > )sql";
    sql += kLargestAmount;
    // INITCOND '0' makes an empty group sum to "0", and numeric_add merges partial sums from
    // parallel workers. qxIntegerOf turns "  -12/A" into -12, and clamps 20 or more digits to the
    // 64-bit limits. The collation is created only when missing, never replaced.
    sql += R"sql( THEN
        RAISE EXCEPTION 'amount beyond range' USING ERRCODE = 'numeric_value_out_of_range';
    END IF;
    RETURN trim_scale($1)::text;
END
$$;

-- The file engine's CAST of a text to an integer: blanks skipped, a sign, the leading digits, 0
-- without any, the 64-bit range's end beyond it. The server's cast refuses all but a whole
-- number, and an index over a cast would refuse the row.
CREATE OR REPLACE FUNCTION qxIntegerOf(text) RETURNS bigint
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE
AS $$
DECLARE
    parts text[] := regexp_match($1, '^[ \t\n\v\f\r]*([-+]?)0*([0-9]*)');
    magnitude numeric;
BEGIN
    IF parts[2] = '' THEN
        RETURN 0;
    END IF;
    magnitude := CASE WHEN length(parts[2]) > 19 THEN 1e19 ELSE parts[2]::numeric END;
    IF parts[1] = '-' THEN
        RETURN -least(magnitude, 9223372036854775808);
    END IF;
    RETURN least(magnitude, 9223372036854775807);
END
$$;

CREATE OR REPLACE FUNCTION qxInteger(text) RETURNS bigint
LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS $$
SELECT CASE WHEN $1 ~ '^[0-9]{1,18}$' THEN $1::bigint ELSE qxIntegerOf($1) END
$$;

CREATE OR REPLACE FUNCTION qxInteger(bigint) RETURNS bigint
LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS $$
SELECT $1
$$;

CREATE OR REPLACE AGGREGATE qxAmountSum(text) (
    SFUNC = qxAmountSumStep,
    STYPE = numeric,
    INITCOND = '0',
    FINALFUNC = qxAmountSumResult,
    COMBINEFUNC = numeric_add,
    PARALLEL = SAFE
);

CREATE COLLATION IF NOT EXISTS qxRomanian (PROVIDER = icu, LOCALE = 'ro-RO');
)sql";
    // The whole text is meant to run as one simple query, so the lock and the SET LOCAL cover
    // every statement.
    return sql;
}

}  // namespace quorint
