/*
 * Builds the zip with libzip. It opens the archive with truncation, queues each file as a source,
 * and sets deflate and, given a password, AES-256 on each entry. The files are read and the
 * archive written only when zip_close runs. Every failure goes through fail(), which discards any
 * open handle, removes the file at the archive path and throws.
 */
#include "core/backup/ZipArchive.h"

#include <zip.h>

#include <stdexcept>
#include <string>
#include <system_error>

namespace quorint {

namespace {

// When a handle exists, libzip's own error text is appended and zip_discard frees the handle
// without writing anything queued.
[[noreturn]] void fail(zip_t* zip, const std::filesystem::path& archive, const std::string& what) {
    std::string message = "Cannot write \"" + archive.string() + "\": " + what;
    if (zip != nullptr) {
        message += ": ";
        message += zip_strerror(zip);
        zip_discard(zip);
    }
    std::error_code ignored;
    std::filesystem::remove(archive, ignored);
    throw std::runtime_error(message);
}

}  // namespace

void ZipArchive::write(const std::filesystem::path& archive,
                       const std::vector<std::filesystem::path>& files, int level,
                       const std::string& password) {
    // Checked before zip_open, so there is no handle to discard yet; fail() still removes any file
    // already at the archive path.
    if (!password.empty() && zip_encryption_method_supported(ZIP_EM_AES_256, 1) == 0) {
        fail(nullptr, archive, "this libzip cannot encrypt with AES-256");
    }
    int error = 0;
    zip_t* zip = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (zip == nullptr) fail(nullptr, archive, "libzip error " + std::to_string(error));
    for (const auto& file : files) {
        // The length -1 reads the file to its end when the archive is closed.
        zip_source_t* source = zip_source_file(zip, file.c_str(), 0, -1);
        if (source == nullptr) fail(zip, archive, file.string());
        const std::string name = file.filename().string();
        const zip_int64_t index = zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // A source that zip_file_add refused still belongs to the caller, so it is freed here
            // before failing.
            zip_source_free(source);
            fail(zip, archive, name);
        }
        if (zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE,
                                     static_cast<zip_uint32_t>(level)) != 0) {
            fail(zip, archive, name);
        }
        if (!password.empty() && zip_file_set_encryption(zip, static_cast<zip_uint64_t>(index),
                                                         ZIP_EM_AES_256, password.c_str()) != 0) {
            fail(zip, archive, name);
        }
    }
    // Files are read during the close, so a read or write error that arises then is reported as
    // "closing".
    if (zip_close(zip) != 0) fail(zip, archive, "closing");
}

}  // namespace quorint
