#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/documents/DocumentStore.h"

namespace quorint {

class Database;

// The observations combo under the line list. While its box is ticked it offers the
// observations of the issued documents and starts from the newest one.
class ObservationsSection {
  public:
    static constexpr std::string_view kPlaceholder = "observatii:";

    explicit ObservationsSection(Database& db);

    // The tick box; the list is filled again at the next opening of the editor.
    void setKept(bool kept) { kept_ = kept; }
    bool kept() const { return kept_; }
    // At every opening of the editor. Kept: the earlier observations, and the text of the
    // newest document's; otherwise no list and the placeholder.
    void Populeaza_cboObservatii();

    void setText(std::string text) { text_ = std::move(text); }
    // Taking the focus clears the placeholder; leaving the box empty puts it back.
    void focusIn();
    void focusOut();

    const std::vector<std::string>& items() const { return items_; }
    const std::string& text() const { return text_; }
    // What a document stores: never the placeholder.
    std::string storedText() const;

  private:
    DocumentStore store_;
    bool kept_ = false;
    std::vector<std::string> items_;
    std::string text_{kPlaceholder};
};

}  // namespace quorint
