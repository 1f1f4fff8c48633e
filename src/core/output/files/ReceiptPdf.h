#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "core/output/files/DocumentPdf.h"
#include "core/output/records/ReceiptRecord.h"

namespace quorint {

class Clock;
class Database;
class Prompter;

// PDF of receipt (the ID of its collection row): the action behind the reports window's
// receipt print and mail, the dialog shown after a receipt is saved and "collection pdf".
// Where the file goes follows the same rules as DocumentPdf: the save dialog first when the
// company's SaveFirst is "1" (Show), else the emptied temporary folder with the time in the
// name; a cancelled receipt's name carries "_anulata". Nothing is shown to the user when the
// collection is missing, the dialog is cancelled or the file cannot be written.
class ReceiptPdf {
  public:
    ReceiptPdf(Database& db, Prompter& prompter, const Clock& clock, DocumentPdf::Place place);

    // The path written; empty when nothing was written.
    std::optional<std::filesystem::path> show(std::int64_t collectionId,
                                              DocumentPdf::Flow flow = DocumentPdf::Flow::Show);
    // Writes the receipt to `file` without asking. False when there is no such collection.
    // Throws std::runtime_error when the file cannot be written.
    bool write(std::int64_t collectionId, const std::filesystem::path& file);

    // The file-name stem of a receipt under the company's name parts.
    std::string stemOf(const ReceiptRecord& record);

  private:
    LayoutInputs inputsFor(const ReceiptRecord& record);
    std::string timeStamp() const;
    void draw(const ReceiptRecord& record, const LayoutInputs& inputs,
              const std::filesystem::path& file);

    Database& db_;
    Prompter& prompter_;
    const Clock& clock_;
    DocumentPdf::Place place_;
};

}  // namespace quorint
