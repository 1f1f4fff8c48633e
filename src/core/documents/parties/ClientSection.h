#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>

#include "core/documents/parties/SortedNames.h"
#include "core/nomenclators/ClientRow.h"
#include "core/nomenclators/ClientStore.h"

namespace quorint {

class Database;
class DelegateSection;

// The frame "(Cumparator)": the client, matched against the client nomenclator while the box
// "Actualizare automata a nomenclatorului de clienti" is ticked (the nomenclator is "kept").
//
// The names are indexed when the list is filled, so matching on each key press looks up one
// name instead of reading every client; the matched row itself is read fresh from the file.
class ClientSection {
  public:
    static constexpr std::size_t kNameLimit = 250;
    // The characters the fiscal code and the register number boxes hold unless the company
    // settings widen them.
    static constexpr std::size_t kCodeLimit = 45;

    // The characters the fiscal code and the register number boxes hold: kCodeLimit, or 250
    // when the company settings file holds "1" under Main / Av.
    static std::size_t codeLimit(const std::filesystem::path& companySettingsFile);

    ClientSection(Database& db, DelegateSection& delegate);

    // The tick box: kept, the list is filled; not kept, the list and the client details are
    // cleared. Either way the delegate list follows.
    void setKept(bool kept);
    bool kept() const { return kept_; }

    // Lists every client name while the nomenclator is kept; a database failure leaves the
    // list empty.
    void Populeaza_cboClientNume();
    // The name typed or chosen, then matched; true when it was cut to the limit.
    bool setName(std::string name);
    // Matches the name without regard to letter case (the last of equal names wins), fills
    // the details of the match, then refills the delegate list for it.
    void Pune_dateClient();
    // Clears every client field except the name, and forgets the client.
    void clearDetails();

    // At registration, inside the caller's transaction; database failures throw. Kept and
    // named: the matched row is rewritten with the editor's values (so a change of letter case
    // alone reaches the nomenclator), or a new row is added and becomes the client.
    void Retine_Client();

    // A key pressed in the name box drops the list down while there is a list and no name
    // yet; the box's own name decides, not another box's.
    bool dropsDownOnKey() const { return !items_.items().empty() && fields_.ClientNume.empty(); }

    const std::vector<std::string>& items() const { return items_.items(); }
    const std::string& name() const { return fields_.ClientNume; }
    // The client's fields, name included; the details are edited here, the name by setName.
    const ClientRow& fields() const { return fields_; }
    ClientRow& details() { return fields_; }
    // The nomenclator row the document refers to; 0 for none.
    std::int64_t id() const { return id_; }

  private:
    ClientStore store_;
    DelegateSection& delegate_;
    bool kept_ = false;
    SortedNames items_;
    // ASCII-lowercased name to the ID of the last client bearing it.
    std::unordered_map<std::string, std::int64_t> idByName_;
    ClientRow fields_;
    std::int64_t id_ = 0;
};

}  // namespace quorint
