#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/nomenclators/import/CsvEncoding.h"
#include "core/nomenclators/import/CsvReader.h"

namespace quorint {

// A CSV file brought in for import: its bytes as read once, the encoding and separator it is
// read with (detected, then as the user changes them) and the table they give: the first row
// is the header naming the columns, the rows after it the data.
class ImportSource {
  public:
    // A list of 10,000 clients is about 2 MB.
    static constexpr std::uintmax_t kMaxBytes = 64u * 1024u * 1024u;

    // Reads `file` whole and reads its table with the encoding and separator detected. Empty
    // when the file was read (the table may still not be one: problem()); otherwise why not,
    // and nothing changes.
    std::string load(const std::filesystem::path& file);
    // The same for bytes already in memory.
    void take(std::string bytes);

    // Reads the table again in another encoding or with another separator.
    void setEncoding(CsvEncoding::Encoding encoding);
    void setSeparator(char separator);

    bool loaded() const { return loaded_; }
    CsvEncoding::Encoding encoding() const { return encoding_; }
    char separator() const { return separator_; }
    // Why the bytes give no table in this encoding with this separator; empty when they do.
    const std::string& problem() const { return problem_; }
    // The first row's cells, without blanks at the ends.
    const std::vector<std::string>& header() const { return header_; }
    // The rows after the header.
    const std::vector<CsvRecord>& rows() const { return rows_; }
    // What a column is called in messages: its header, or "coloana N" when that is empty.
    std::string columnName(std::size_t column) const;

  private:
    void readTable();

    bool loaded_ = false;
    std::string bytes_;
    CsvEncoding::Encoding encoding_ = CsvEncoding::Encoding::Utf8;
    char separator_ = CsvReader::kSeparators.front();
    std::string problem_;
    std::vector<std::string> header_;
    std::vector<CsvRecord> rows_;
};

}  // namespace quorint
