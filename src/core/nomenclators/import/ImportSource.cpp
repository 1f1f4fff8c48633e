/*
 * Loads an import file's bytes once and rebuilds the header and data rows from them whenever the
 * encoding or separator changes. take() detects both, and readTable() then decodes and parses
 * again, so each change costs a full decode and parse of the kept bytes.
 */
#include "core/nomenclators/import/ImportSource.h"

#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

#include "core/text/AsciiText.h"

namespace quorint {

std::string ImportSource::load(const std::filesystem::path& file) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    // A missing path fails file_size, and a directory fails the second test; either leaves the
    // source as it was.
    if (error || !std::filesystem::is_regular_file(file, error)) {
        return "Fisierul \"" + file.string() + "\" nu exista sau nu poate fi citit.";
    }
    if (size > kMaxBytes) {
        // Sizes show in whole MB, rounded down: 70,000,000 bytes shows as 66 MB.
        return "Fisierul \"" + file.string() + "\" are " + std::to_string(size / (1024 * 1024)) +
               " MB; importul primeste fisiere de cel mult " +
               std::to_string(kMaxBytes / (1024 * 1024)) + " MB.";
    }
    std::ifstream in(file, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Reading to the end sets eof, so only a stream failing before its end is refused.
    if (!in.good() && !in.eof()) {
        return "Fisierul \"" + file.string() + "\" nu poate fi citit.";
    }
    take(std::move(bytes));
    return {};
}

void ImportSource::take(std::string bytes) {
    bytes_ = std::move(bytes);
    loaded_ = true;
    encoding_ = CsvEncoding::detect(bytes_);
    const CsvEncoding::Decoded decoded = CsvEncoding::decode(bytes_, encoding_);
    // Judged on the decoded text; when decoding fails that text is empty and the first of
    // kSeparators stays.
    separator_ = CsvReader::detectSeparator(decoded.text);
    readTable();
}

void ImportSource::setEncoding(CsvEncoding::Encoding encoding) {
    encoding_ = encoding;
    // The separator stays as it was; it is not detected again.
    readTable();
}

void ImportSource::setSeparator(char separator) {
    separator_ = separator;
    readTable();
}

std::string ImportSource::columnName(std::size_t column) const {
    if (column < header_.size() && !header_[column].empty()) return header_[column];
    return "coloana " + std::to_string(column + 1);
}

void ImportSource::readTable() {
    // Cleared first, so a failing read leaves no header or rows from an earlier encoding or
    // separator.
    header_.clear();
    rows_.clear();
    const CsvEncoding::Decoded decoded = CsvEncoding::decode(bytes_, encoding_);
    problem_ = decoded.problem;
    if (!problem_.empty()) return;
    CsvReader::Table table = CsvReader::read(decoded.text, separator_);
    problem_ = std::move(table.problem);
    if (!problem_.empty()) return;
    if (table.records.empty()) {
        problem_ = "Fisierul nu are niciun rand.";
        return;
    }
    for (const std::string& cell : table.records.front().cells) {
        header_.emplace_back(AsciiText::trimWhitespace(cell));
    }
    // A file holding only a header is no problem; it just has no data rows.
    rows_.assign(std::make_move_iterator(table.records.begin() + 1),
                 std::make_move_iterator(table.records.end()));
}

}  // namespace quorint
