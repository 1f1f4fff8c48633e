// Files brought in for import: any bytes, in every encoding and with every separator, give a
// table whose rows all have the header's number of cells, numbered upwards, or are refused;
// and the lines the program's own CSV export writes read back cell for cell.
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "core/nomenclators/import/CsvReader.h"
#include "core/nomenclators/import/ImportSource.h"
#include "core/reports/csv/CsvField.h"

namespace {

using quorint::CsvEncoding;
using quorint::CsvField;
using quorint::CsvReader;
using quorint::ImportSource;
using quorint::fuzz::FuzzInput;

void tableHolds(const ImportSource& source) {
    if (!source.problem().empty()) return;
    if (source.header().empty()) FuzzInput::fail();
    std::size_t previous = 1;
    for (const auto& record : source.rows()) {
        if (record.cells.size() != source.header().size() || record.row <= previous) {
            FuzzInput::fail();
        }
        previous = record.row;
    }
}

void exportReadsBack(const FuzzInput& input, char separator) {
    const auto cells = input.parts(6, '\x1f');
    // A first cell that is never empty, so no line is an empty row.
    std::string line = "#";
    std::vector<std::string> expected{"#"};
    for (const auto cell : cells) {
        line += separator + CsvField::write(cell, separator);
        expected.push_back((CsvField::looksLikeFormula(cell) ? "'" : "") + std::string(cell));
    }
    const CsvReader::Table table = CsvReader::read(line + "\r\n" + line + "\n", separator);
    if (!table.problem.empty() || table.records.size() != 2) FuzzInput::fail();
    for (std::size_t i = 0; i < 2; ++i) {
        if (table.records[i].cells != expected || table.records[i].row != i + 1) {
            FuzzInput::fail();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const FuzzInput input(data, size);
    ImportSource source;
    source.take(std::string(input.text()));
    tableHolds(source);
    for (const auto encoding : {CsvEncoding::Encoding::Utf8, CsvEncoding::Encoding::Windows1250,
                                CsvEncoding::Encoding::Windows1252}) {
        source.setEncoding(encoding);
        for (const char separator : CsvReader::kSeparators) {
            source.setSeparator(separator);
            tableHolds(source);
        }
    }
    exportReadsBack(input, ';');
    exportReadsBack(input, ',');
    return 0;
}
