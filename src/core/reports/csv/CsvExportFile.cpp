#include "core/reports/csv/CsvExportFile.h"

#include <fstream>
#include <system_error>
#include <vector>

#include "core/platform/LocalDate.h"
#include "core/platform/Prompter.h"

namespace quorint {

namespace fs = std::filesystem;

CsvExportFile::CsvExportFile(fs::path home, Prompter& prompter, const Clock& clock, char separator)
    : home_(std::move(home)), prompter_(prompter), clock_(clock), separator_(separator) {}

std::optional<fs::path> CsvExportFile::cmdExport_Listview1(const ListRowSource& list,
                                                           const CsvExport::Progress& progress) {
    return run(&CsvExport::Export_Listview1, list, progress);
}

std::optional<fs::path> CsvExportFile::cmdExport_Listview2(const ListRowSource& list,
                                                           const CsvExport::Progress& progress) {
    return run(&CsvExport::Export_Listview2, list, progress);
}

std::optional<fs::path> CsvExportFile::run(Writer writer, const ListRowSource& list,
                                           const CsvExport::Progress& progress) {
    const fs::path tmp = folder();
    std::error_code ignored;
    std::vector<fs::path> earlier;
    for (const fs::directory_entry& entry : fs::directory_iterator(tmp, ignored)) {
        earlier.push_back(entry.path());
    }
    for (const fs::path& path : earlier) fs::remove_all(path, ignored);
    fs::create_directories(tmp, ignored);

    const fs::path file = tmp / (LocalDate::stamp(clock_) + ".csv");
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return std::nullopt;
    writer(list, out, separator_, progress);
    out.close();
    if (!out) return std::nullopt;
    prompter_.openWithSystemViewer(file.string());
    return file;
}

}  // namespace quorint
