#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/output/records/DocumentRecord.h"

namespace quorint {

// The name of a document's PDF without its ending: three parts chosen by the company (client
// name, document type, series and number) joined by "_". Letters with diacritics are written
// as their base letters and a name holds no blanks, so that it passes unharmed through mail,
// archives and other systems. Every part comes from stored texts a user typed, so the name is
// made safe before it becomes a file name: it always stays one name inside the folder it is
// put in.
class FileNameStem {
  public:
    static constexpr const char* kClientName = "Nume firma";
    static constexpr const char* kDocumentType = "Tip document";
    static constexpr const char* kSeriesNumber = "Serie / nr. document";

    // `slots` holds one of the three choices each; an unknown choice gives an empty part.
    static std::string of(const std::array<std::string, 3>& slots, const DocumentRecord& record);

    // Only the letters A to Z and a to z of `text`, those with diacritics as their base
    // letters: "S.C. Ioniță & Fiii S.R.L." gives "SCIonitaFiiiSRL".
    static std::string lettersOnly(std::string_view text);
    // The type or the series and number as a part of the name: letters with diacritics as
    // their base letters, leading and trailing blanks dropped, each run of blanks inside as
    // one "-" ("Factura storno" gives "Factura-storno").
    static std::string part(std::string_view text);

    // A name every common file system accepts: path separators, the characters Windows
    // refuses and control characters become "_", blanks and dots are dropped from the end, a
    // reserved device name (CON, NUL, COM1…) gets a leading "_", and the name is cut to at
    // most kMaxBytes bytes without splitting a character.
    static std::string safe(std::string_view name);

    // Leaves room for a time stamp, a marker and the ending within the usual 255 bytes.
    static constexpr std::size_t kMaxBytes = 200;
};

}  // namespace quorint
