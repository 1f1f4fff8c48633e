#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "core/documents/parties/SortedNames.h"
#include "core/nomenclators/DelegateStore.h"

namespace quorint {

class Database;

// The delegate frame of the editor: who takes delivery for the client.
class DelegateSection {
  public:
    static constexpr std::size_t kNameLimit = 95;

    explicit DelegateSection(Database& db);

    // After every client match and every click of the client box: the delegates of the
    // client, with the one marked "activ" proposed. Without a kept client nomenclator the list
    // stays empty.
    void Populeaza_cboDelegatNume(bool clientsKept, std::int64_t clientId);
    // The name typed or chosen, then matched; true when it was cut to the limit.
    bool setName(std::string name);
    // Matches the name against the delegates, a delegate of the editor's client first.
    void Pune_dateDelegat();
    void setCI(std::string ci) { ci_ = std::move(ci); }
    void setAuto(std::string vehicle) { auto_ = std::move(vehicle); }
    // Forgets the delegate: name, identity card, vehicle and id.
    void clear();

    // At registration, after the client is remembered (its id is `clientId`), inside the
    // caller's transaction; database failures throw. The delegate becomes the client's
    // "activ" one. A delegate matched among another client's rows is added anew for this
    // client rather than taken away from the other.
    void Retine_Delegat(std::int64_t clientId);

    const std::vector<std::string>& items() const { return items_.items(); }
    const SortedNames& names() const { return items_; }
    const std::string& name() const { return name_; }
    const std::string& ci() const { return ci_; }
    const std::string& vehicle() const { return auto_; }
    std::int64_t id() const { return id_; }

  private:
    DelegateStore store_;
    SortedNames items_;
    std::string name_;
    std::string ci_;
    std::string auto_;
    std::int64_t id_ = 0;
    // The client whose delegates are listed; a match prefers them.
    std::int64_t clientId_ = 0;
};

}  // namespace quorint
