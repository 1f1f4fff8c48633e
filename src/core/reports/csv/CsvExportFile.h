#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>

#include "core/reports/csv/CsvExport.h"

namespace quorint {

class Clock;
class ListRowSource;
class Prompter;

// The "Export" button of a reports view: the list goes to a new file in the folder "tmp" of
// the program folder, named by the moment (ddmmyyhhmmss.csv), and the file is opened with the
// program the system associates with it. Each export first empties "tmp", so the previous
// exports go; a file that cannot be removed stays and the new one is written beside it.
//
// A failure to prepare the folder or to write the file ends the export without a message
// and without opening anything; what was written stays.
class CsvExportFile {
  public:
    CsvExportFile(std::filesystem::path home, Prompter& prompter, const Clock& clock,
                  char separator);

    // The documents views and the collections view; the path written, or empty on failure.
    std::optional<std::filesystem::path> cmdExport_Listview1(
        const ListRowSource& list, const CsvExport::Progress& progress = {});
    std::optional<std::filesystem::path> cmdExport_Listview2(
        const ListRowSource& list, const CsvExport::Progress& progress = {});

    std::filesystem::path folder() const { return home_ / "tmp"; }

  private:
    using Writer = void (*)(const ListRowSource&, std::ostream&, char, const CsvExport::Progress&);
    std::optional<std::filesystem::path> run(Writer writer, const ListRowSource& list,
                                             const CsvExport::Progress& progress);

    std::filesystem::path home_;
    Prompter& prompter_;
    const Clock& clock_;
    char separator_;
};

}  // namespace quorint
