/*
 * Reads ZIP archives in memory with libzip and pulls the authority's error messages out with
 * libxml2. read checks the entry count and each entry's declared size before reading it, and any
 * bad entry fails the whole archive. errors runs read, parses every entry whose name ends in
 * ".xml" and gathers the errorMessage of each Error element.
 */
#include "core/efactura/spv/SpvArchive.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <zip.h>

#include <memory>

namespace quorint {

namespace {

// What a downloaded answer may hold: a few files of a few megabytes.
constexpr zip_int64_t kMostEntries = 16;
// Sizes are checked before any buffer is allocated, so an entry declaring more than 32 MiB is
// refused unread.
constexpr zip_uint64_t kLargestEntry = 32 * 1024 * 1024;

struct ArchiveClose {
    // zip_discard closes without writing anything back, which suits an archive opened read-only.
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct FileClose {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
struct DocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

// Walks the siblings and descends into each element's children, so Error elements at any depth are
// found, in document order.
void collectErrors(xmlNode* node, std::vector<std::string>& messages) {
    for (xmlNode* child = node; child != nullptr; child = child->next) {
        if (child->type != XML_ELEMENT_NODE) continue;
        if (xmlStrcmp(child->name, reinterpret_cast<const xmlChar*>("Error")) == 0) {
            xmlChar* message = xmlGetProp(child, reinterpret_cast<const xmlChar*>("errorMessage"));
            if (message != nullptr) {
                messages.emplace_back(reinterpret_cast<const char*>(message));
                xmlFree(message);
            }
        }
        collectErrors(child->children, messages);
    }
}

}  // namespace

std::optional<std::vector<SpvArchive::Entry>> SpvArchive::read(const std::string& bytes) {
    zip_error_t error;
    zip_error_init(&error);
    // Flag 0 leaves the buffer owned by bytes, which must outlive the archive; here the archive is
    // local to this call.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (source == nullptr) return std::nullopt;
    std::unique_ptr<zip_t, ArchiveClose> archive(zip_open_from_source(source, ZIP_RDONLY, &error));
    zip_error_fini(&error);
    // When the open fails, the source still belongs to this code and is freed here; on success the
    // archive owns it.
    if (!archive) {
        zip_source_free(source);
        return std::nullopt;
    }
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    // A negative count means libzip failed; more than 16 entries refuses the whole archive.
    if (count < 0 || count > kMostEntries) return std::nullopt;
    std::vector<Entry> entries;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        // The size must be known, since the content buffer is allocated to exactly that size
        // below.
        if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(i), 0, &stat) != 0 ||
            (stat.valid & ZIP_STAT_SIZE) == 0 || stat.size > kLargestEntry) {
            return std::nullopt;
        }
        std::unique_ptr<zip_file_t, FileClose> file(
            zip_fopen_index(archive.get(), static_cast<zip_uint64_t>(i), 0));
        if (!file) return std::nullopt;
        Entry entry{stat.name != nullptr ? stat.name : "", std::string(stat.size, '\0')};
        // A short read fails the archive, so no entry is ever returned partly filled.
        if (zip_fread(file.get(), entry.content.data(), stat.size) !=
            static_cast<zip_int64_t>(stat.size)) {
            return std::nullopt;
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::vector<std::string> SpvArchive::errors(const std::string& bytes) {
    std::vector<std::string> messages;
    const auto entries = read(bytes);
    if (!entries) return messages;
    for (const Entry& entry : *entries) {
        // Only names ending in lowercase ".xml" are parsed.
        if (!entry.name.ends_with(".xml")) continue;
        const std::unique_ptr<xmlDoc, DocFree> doc(
            xmlReadMemory(entry.content.data(), static_cast<int>(entry.content.size()), nullptr,
                          nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
        // An entry that does not parse is skipped and adds no message.
        if (doc) collectErrors(xmlDocGetRootElement(doc.get()), messages);
    }
    return messages;
}

}  // namespace quorint
