/*
 * Fits typed text into a printed box, using the caller's Measure to get widths. row keeps one line
 * at its size if it fits; otherwise it shrinks by the ratio of width to natural width, down to
 * floorOf's size, and then cuts with an ellipsis. number only shrinks, and rowKeepingEnd cuts only
 * its middle part. rows halves between the floor and the given size, wrapping at each size it
 * tries, and joins any overflow into the last row to cut it. wrap breaks at typed line breaks,
 * then at blanks, and inside a word only when the word alone is wider than its row.
 */
#include "core/output/layouts/TextFit.h"

#include <algorithm>
#include <cmath>

#include "core/text/PrintableText.h"

namespace quorint {

namespace {

// Sizes go to the file with three decimals; rounding down keeps a text that fits fitting.
double sizeDown(double size) { return std::floor(size * 1000) / 1000; }

// A UTF-8 continuation byte has the bits 10xxxxxx, and a character never starts at one.
bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The length of the character that starts at `at`.
std::size_t characterAt(std::string_view text, std::size_t at) {
    // Steps past the lead byte and then past its continuation bytes, stopping at the text's end;
    // each call moves at least one byte, so loops over it always end.
    std::size_t end = at + 1;
    while (end < text.size() && continuation(text[end])) ++end;
    return end - at;
}

// The paragraphs typed: CR LF, CR and LF each end one.
std::vector<std::string> paragraphs(std::string_view text) {
    // Starts with one empty paragraph, so an empty text gives one paragraph and a trailing break
    // gives an empty last one: "a\r\nb\n" gives "a", "b", "".
    std::vector<std::string> result(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            // Skipping the LF of a CR LF pair keeps it from opening a second, empty paragraph.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            result.emplace_back();
        } else {
            result.back() += text[i];
        }
    }
    return result;
}

// The words of a paragraph, each with the blanks typed before it: a row keeps them as typed,
// a row that begins with the word drops them.
struct Word {
    // One space for each blank typed before the word; blanks after the last word belong to no
    // word.
    std::string blanks;
    std::string text;
};

std::vector<Word> wordsOf(const std::string& paragraph) {
    std::vector<Word> words;
    Word word;
    // Only the space character splits words, and the split is made on the text as PrintableText
    // gives it.
    for (const char c : PrintableText::of(paragraph)) {
        if (c != ' ') {
            word.text += c;
            continue;
        }
        // Leading blanks and runs of blanks go into the next word's blanks and never become a
        // word.
        if (!word.text.empty()) {
            words.push_back(std::move(word));
            word = {};
        }
        word.blanks += ' ';
    }
    // Blanks with no word after them are dropped, so a paragraph of blanks only gives no words.
    if (!word.text.empty()) words.push_back(std::move(word));
    return words;
}

}  // namespace

// For 12 this gives max(6, 8.4) = 8.4; for 8 it gives 6; for 5 it gives min(5, 6) = 5, so the
// floor is never above the size.
double TextFit::floorOf(double size) { return std::min(size, std::max(6.0, size * 0.7)); }

std::string TextFit::cut(std::string_view typed, double size, double width,
                         const Measure& measure) {
    const std::string text = PrintableText::of(typed);
    // A text that fits comes back whole, with no ellipsis.
    if (measure(text, size) <= width) return text;
    // The characters are few; the longest beginning that fits is found by halving.
    std::vector<std::size_t> ends;
    // ends[k] is the byte where character k starts, so a cut never splits a UTF-8 sequence.
    for (std::size_t at = 0; at < text.size(); at += characterAt(text, at)) ends.push_back(at);
    std::size_t low = 0;
    std::size_t high = ends.size();
    // shown(n) keeps the first n characters (all of them when n is the count), drops trailing
    // blanks and adds the ellipsis.
    const auto shown = [&](std::size_t characters) {
        std::string start =
            text.substr(0, characters < ends.size() ? ends[characters] : text.size());
        while (!start.empty() && start.back() == ' ') start.pop_back();
        return start + kEllipsis;
    };
    while (low < high) {
        // Rounding the middle up keeps low moving when high is low + 1, so the loop ends. The
        // search relies on the width growing as characters are added. When nothing fits, low is 0
        // and only the ellipsis is returned.
        const std::size_t middle = (low + high + 1) / 2;
        if (measure(shown(middle), size) <= width) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    return shown(low);
}

TextFit::Fitted TextFit::row(std::string_view typed, double size, double width,
                             const Measure& measure, double floor) {
    const std::string text = PrintableText::of(typed);
    const double natural = measure(text, size);
    if (natural <= width) return {{text}, size};
    // A negative floor asks for floorOf(size); a floor that is given is used as it is.
    if (floor < 0) floor = floorOf(size);
    // Natural 200 at 10 points in width 150 gives 7.5, which is above the floor of 7, so the whole
    // text is kept; in width 100 it gives 5, so the text is cut at 7.
    const double shrunk = sizeDown(size * width / natural);
    if (shrunk >= floor) return {{text}, shrunk};
    return {{cut(text, floor, width, measure)}, floor};
}

TextFit::Fitted TextFit::rowKeepingEnd(std::string_view start, std::string_view middle,
                                       std::string_view end, double size, double width,
                                       const Measure& measure) {
    const std::string whole = std::string(start) + std::string(middle) + std::string(end);
    const Fitted fitted = row(whole, size, width, measure);
    // row cuts only when shrinking is not enough, so a first row that differs from the printable
    // whole means something was cut.
    if (fitted.rows.front() == PrintableText::of(whole)) return fitted;
    const std::string kept = PrintableText::of(start) + PrintableText::of(end);
    const double floor = floorOf(size);
    // At the floor size, the middle gets the width that start and end leave. number then shrinks
    // the joined row below the floor if start and end alone are too wide.
    const std::string shown = PrintableText::of(start) +
                              cut(middle, floor, width - measure(kept, floor), measure) +
                              PrintableText::of(end);
    return number(shown, floor, width, measure);
}

TextFit::Fitted TextFit::number(std::string_view typed, double size, double width,
                                const Measure& measure) {
    const std::string text = PrintableText::of(typed);
    const double natural = measure(text, size);
    // A width of zero or less keeps the size rather than shrinking toward zero. Otherwise natural
    // 120 at 10 in width 90 gives 7.5.
    if (natural <= width || width <= 0) return {{text}, size};
    return {{text}, sizeDown(size * width / natural)};
}

std::vector<std::string> TextFit::wrap(std::string_view text, double size,
                                       const std::vector<double>& widths, const Measure& measure) {
    std::vector<std::string> rows;
    // Rows past the last width take the last width. With no widths every row is 0 wide, so each
    // character of a word gets a row of its own.
    const auto widthOf = [&](std::size_t row) {
        return widths.empty() ? 0.0 : widths[std::min(row, widths.size() - 1)];
    };
    for (const std::string& paragraph : paragraphs(text)) {
        std::string current;
        bool started = false;
        const auto finish = [&] {
            rows.push_back(current);
            current.clear();
            started = false;
        };
        for (const Word& typed : wordsOf(paragraph)) {
            std::string word = typed.text;
            // A word that starts a row drops the blanks typed before it, while a word joined to a
            // row keeps them.
            const std::string joined = started ? current + typed.blanks + word : word;
            // rows.size() is the index of the row being filled, counted over all paragraphs, so
            // the next paragraph goes on with the next width.
            if (measure(joined, size) <= widthOf(rows.size())) {
                current = joined;
                started = true;
                continue;
            }
            if (started) finish();
            // A word wider than a whole row is broken where the row ends.
            while (measure(word, size) > widthOf(rows.size())) {
                // At least one character is taken on each pass, even one that is too wide by
                // itself, so every pass shortens the word.
                std::size_t end = characterAt(word, 0);
                while (end < word.size()) {
                    const std::size_t next = end + characterAt(word, end);
                    if (measure(word.substr(0, next), size) > widthOf(rows.size())) break;
                    end = next;
                }
                current = word.substr(0, end);
                finish();
                word.erase(0, end);
            }
            // The tail that fits opens the next row, and later words may still join it.
            current = word;
            // An empty tail leaves the row unstarted, so the next word opens it without its
            // blanks.
            started = !word.empty();
        }
        // Every paragraph closes its last row, even an empty one, so each typed break is kept as a
        // row.
        finish();
    }
    return rows;
}

TextFit::Fitted TextFit::rows(std::string_view text, double size, const std::vector<double>& widths,
                              const Measure& measure) {
    // True when the text wraps into no more rows than there are widths.
    const auto fits = [&](double at) {
        return wrap(text, at, widths, measure).size() <= widths.size();
    };
    if (fits(size)) return {wrap(text, size, widths, measure), size};
    const double floor = floorOf(size);
    if (fits(floor)) {
        // The largest size that fits, to a hundredth of a point.
        double low = floor;
        double high = size;
        // Halves between the floor, which fits, and the size, which does not, and low always fits.
        // From size 10 with floor 7 this takes nine passes.
        while (high - low > 0.01) {
            const double middle = (low + high) / 2;
            (fits(middle) ? low : high) = middle;
        }
        // Rounded down from low, which fits.
        const double chosen = sizeDown(low);
        return {wrap(text, chosen, widths, measure), chosen};
    }
    // Shrinking does not bring every row in: keep the largest size at which no more is cut
    // than at the floor (rows the user broke stay as many at any size).
    const std::size_t atFloor = wrap(text, floor, widths, measure).size();
    double low = floor;
    double high = size;
    // If the given size takes no more rows than the floor does, it is kept unshrunk.
    if (wrap(text, size, widths, measure).size() <= atFloor) {
        low = size;
    } else {
        while (high - low > 0.01) {
            const double middle = (low + high) / 2;
            (wrap(text, middle, widths, measure).size() <= atFloor ? low : high) = middle;
        }
    }
    // The given size is kept exactly, and a searched size is rounded down to three decimals.
    const double chosen = low == size ? size : sizeDown(low);
    std::vector<std::string> all = wrap(text, chosen, widths, measure);
    std::string rest;
    // Rows from the last width on are joined with single blanks, and empty rows add none. With
    // widths {100, 80} and four wrapped rows, rows 1 to 3 become one text cut to 80.
    for (std::size_t row = widths.size() - 1; row < all.size(); ++row) {
        if (!rest.empty() && !all[row].empty()) rest += ' ';
        rest += all[row];
    }
    all.resize(widths.size() - 1);
    all.push_back(cut(rest, chosen, widths.back(), measure));
    return {all, chosen};
}

}  // namespace quorint
