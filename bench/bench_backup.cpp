// The backups of a 50 MB company: the exit-time copy through the engine beside a plain byte
// copy of the same file, and the zip the e-mail agent makes.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "core/backup/FileCopy.h"
#include "core/backup/LocalBackup.h"
#include "core/backup/ZipArchive.h"
#include "core/foundation/storage/CompanySchema.h"
#include "core/foundation/storage/Database.h"
#include "core/foundation/storage/Transaction.h"
#include "core/platform/SystemClock.h"

namespace {

using namespace quorint;

// The company file is created with this password and reopened with it by the engine backup, so the
// two uses must match.
constexpr const char* kPassword = "86341725";
// 50 MiB, that is 52,428,800 bytes. The fill loop checks the size only after each committed batch,
// so the file ends somewhat above this size.
constexpr std::size_t kTargetBytes = 50 * 1024 * 1024;

// A company file of about 50 MB: its tables plus rows of invoice-like text. The file is
// encrypted, so what the zip gains on it is small whatever the text.
struct Company {
    // The root folder is named after the process ID, so runs at the same time do not share files.
    // The schema is created first, then text rows go into an extra table in committed batches of
    // 2,000 until the file reaches the target size.
    Company() {
        root = std::filesystem::temp_directory_path() /
               ("quorint-bench-backup-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "out");
        file = root / "RO1.db";
        CompanySchema::Creaza_Baza_Date_Firma(file, kPassword, "Firma SRL", "RO1", {});
        Database db = Database::open(file, kPassword);
        db.execute("CREATE TABLE qxFill (Text TEXT)");
        // A fixed seed gives every run the same text, so the zip sizes can be compared from run to
        // run.
        std::mt19937 random(7);
        const char* words[] = {"Factura",   "servicii", "consultanta", "luna", "Bucuresti",
                               "transport", "marfa",    "buc",         "RON",  "TVA"};
        while (std::filesystem::file_size(file) < kTargetBytes) {
            Transaction transaction(db);
            for (int row = 0; row < 2000; ++row) {
                std::string text;
                // Each row holds 60 word-and-number pairs of about 13 characters each, some 780
                // bytes, so a batch adds roughly 1.5 MB.
                for (int w = 0; w < 60; ++w) {
                    text += words[random() % 10];
                    text += ' ';
                    text += std::to_string(random() % 100000);
                    text += ' ';
                }
                db.execute("INSERT INTO qxFill (Text) VALUES (?)", text);
            }
            transaction.commit();
        }
    }
    // Removes the root together with everything written to out. company() holds a static object,
    // so this runs at process exit.
    ~Company() { std::filesystem::remove_all(root); }

    std::filesystem::path root;
    std::filesystem::path file;
};

Company& company() {
    // Built on the first call, before the first timed loop, so creating the file is never
    // measured.
    static Company made;
    return made;
}

void BM_LocalBackupThroughTheEngine(benchmark::State& state) {
    Database db = Database::open(company().file, kPassword);
    const SystemClock clock;
    // The company is described with the same code and file name that were given when its schema
    // was created.
    LocalBackup backup(db, CurrentCompany{"RO1", "RO1.db", company().file, {}}, kPassword, clock);
    for (auto _ : state) {
        if (!backup.copyTo(company().root / "out")) state.SkipWithError(backup.lastError().c_str());
    }
    // Bytes are counted as the source file's size times the number of iterations, so the reported
    // throughput compares directly with the plain copy.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(std::filesystem::file_size(company().file)));
}
// The count is fixed at five because each iteration copies the whole 50 MB file.
BENCHMARK(BM_LocalBackupThroughTheEngine)->Unit(benchmark::kMillisecond)->Iterations(5);

// The straightforward copy of the bytes, the baseline.
void BM_ByteCopy(benchmark::State& state) {
    for (auto _ : state) {
        if (FileCopy::CopyFile(company().file, company().root / "out" / "bytes.db") != 0) {
            state.SkipWithError("copy failed");
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(std::filesystem::file_size(company().file)));
}
BENCHMARK(BM_ByteCopy)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ZipLevel4(benchmark::State& state) {
    for (auto _ : state) {
        ZipArchive::write(company().root / "out" / "backup.zip", {company().file});
    }
    // Both sizes are read after the loop, in MiB. Their ratio shows how little the zip saves on
    // the encrypted file.
    state.counters["zip_MB"] =
        static_cast<double>(std::filesystem::file_size(company().root / "out" / "backup.zip")) /
        (1024.0 * 1024.0);
    state.counters["db_MB"] =
        static_cast<double>(std::filesystem::file_size(company().file)) / (1024.0 * 1024.0);
}
// The count is fixed at three because each iteration compresses 50 MB.
BENCHMARK(BM_ZipLevel4)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
