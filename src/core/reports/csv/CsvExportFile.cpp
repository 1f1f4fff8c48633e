/*
 * Writes an exported list to a new CSV file and opens it. run() empties the export folder, names
 * the file by the clock's stamp and has writeWhole produce it through the chosen CsvExport layout.
 * Only on success does it hand the file to the prompter for viewing. The three public commands
 * differ only in the layout function they pass.
 */
#include "core/reports/csv/CsvExportFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>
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

std::optional<fs::path> CsvExportFile::exportReport(const ListRowSource& list,
                                                    const CsvExport::Progress& progress) {
    return run(&CsvExport::Export_Report, list, progress);
}

std::optional<fs::path> CsvExportFile::run(Writer writer, const ListRowSource& list,
                                           const CsvExport::Progress& progress) {
    const fs::path tmp = folder();
    std::error_code ignored;
    std::vector<fs::path> earlier;
    // The entries are all collected before any is removed, so the directory is not changed while
    // it is being iterated. Every error is ignored, so a file that cannot be removed stays and the
    // export goes on.
    for (const fs::directory_entry& entry : fs::directory_iterator(tmp, ignored)) {
        earlier.push_back(entry.path());
    }
    for (const fs::path& path : earlier) fs::remove_all(path, ignored);
    fs::create_directories(tmp, ignored);

    const fs::path file = tmp / (LocalDate::stamp(clock_) + ".csv");
    if (!writeWhole(file, [&](std::ostream& out) { writer(list, out, separator_, progress); })) {
        return std::nullopt;
    }
    prompter_.openWithSystemViewer(file.string());
    return file;
}

bool CsvExportFile::writeWhole(const fs::path& file,
                               const std::function<void(std::ostream&)>& write) {
    // The temporary is made in the target's own folder, hidden by a leading dot; mkstemp replaces
    // the six X's with a unique suffix and creates the file exclusively. Staying in the same
    // folder lets rename replace the target in one step.
    std::string name = (file.parent_path() / ("." + file.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(name.data());
    if (fd < 0) return false;
    const fs::path temporary = name;
    // The file is the user's to share as any file they write: the usual permissions, not the
    // owner-only ones of a temporary.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // umask can only be read by setting it, so it is set and restored at once. With a mask of 022
    // the file gets 0644.
    const bool permitted = ::fchmod(fd, 0666 & ~mask) == 0;
    ::close(fd);
    bool written = false;
    if (permitted) {
        // The descriptor is closed and the file reopened as a stream by its path; trunc empties
        // it.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        try {
            if (out) write(out);
            out.close();
            // The stream state after close() reflects both write errors and a failed close.
            written = static_cast<bool>(out);
        } catch (const std::runtime_error&) {
            // The rows could not be read to the end: no part of a list is left as a file.
        }
    }
    std::error_code ec;
    if (written) fs::rename(temporary, file, ec);
    // Only the temporary is removed on failure, so an earlier file of the target's name stays
    // untouched.
    if (!written || ec) {
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace quorint
