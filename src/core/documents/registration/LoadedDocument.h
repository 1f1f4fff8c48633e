#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/documents/DocumentStore.h"
#include "core/documents/DocumentVersionStore.h"

namespace quorint {

// A stored document as the editor loaded it for modification. Its save writes only over that
// same document: when another user saved, cancelled, restored or removed it meanwhile, the save
// is refused and the user told who changed it and when. Every text of that refusal is here.
class LoadedDocument {
  public:
    static constexpr const char* kRefusalTitle = "Document schimbat intre timp";
    static constexpr const char* kRefusalTail =
        " dupa ce l-ati deschis.\n\nModificarile dvs. nu au fost salvate; deschideti documentul "
        "din nou.";

    LoadedDocument(std::int64_t id, DocumentStore::Key key, DocumentVersionStore::State state);

    std::int64_t id() const { return id_; }
    const DocumentStore::Key& key() const { return key_; }
    const DocumentVersionStore::State& state() const { return state_; }

    // What the save tells the user instead of writing, given the document as it stands under
    // the save's write lock (empty: no document has its ID any more); empty when it stands as
    // it was loaded.
    std::optional<std::string> refusal(const std::optional<DocumentVersionStore::State>& now) const;

    // "dd.MM.yyyy HH:MM" of a stored time; a text of another form as it is.
    static std::string shownTime(const std::string& stored);

  private:
    std::int64_t id_;
    DocumentStore::Key key_;
    DocumentVersionStore::State state_;
};

}  // namespace quorint
