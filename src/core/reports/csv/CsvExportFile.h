#pragma once

#include <filesystem>
#include <functional>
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
// and without opening anything, and leaves no file: an empty or cut one would pass for the
// list.
class CsvExportFile {
  public:
    CsvExportFile(std::filesystem::path home, Prompter& prompter, const Clock& clock,
                  char separator);

    // The documents views and the collections view; the path written, or empty on failure.
    std::optional<std::filesystem::path> cmdExport_Listview1(
        const ListRowSource& list, const CsvExport::Progress& progress = {});
    std::optional<std::filesystem::path> cmdExport_Listview2(
        const ListRowSource& list, const CsvExport::Progress& progress = {});
    // A report's list, every column as shown (CsvExport::Export_Report).
    std::optional<std::filesystem::path> exportReport(const ListRowSource& list,
                                                      const CsvExport::Progress& progress = {});

    std::filesystem::path folder() const { return home_ / "tmp"; }

    // Writes `file` through `write` whole or not at all: into a temporary beside it, renamed
    // over it once complete. False when anything failed, `write` throwing std::runtime_error
    // included; then no new file stays and a file that was there is as it was.
    static bool writeWhole(const std::filesystem::path& file,
                           const std::function<void(std::ostream&)>& write);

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
