#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "core/documents/parties/SortedNames.h"
#include "core/nomenclators/IssuerStore.h"

namespace quorint {

class Database;

// The frame "(Intocmit de)": the person who draws the document up.
class IssuerSection {
  public:
    static constexpr std::size_t kNameLimit = 95;

    explicit IssuerSection(Database& db);

    // Lists the issuers and proposes the one marked "activ", the issuer of the last document.
    void Populeaza_cboEmitentNume();
    // The name typed or chosen, then matched; true when it was cut to the limit.
    bool setName(std::string name);
    // Matches the name against the issuers (the last of equal names wins).
    void Pune_dateEmitent();
    void setCNP(std::string cnp) { cnp_ = std::move(cnp); }

    // At registration, inside the caller's transaction, whatever the tick boxes; database
    // failures throw. The issuer is added or rewritten, marked "activ" and proposed again.
    void Retine_Emitent();

    const std::vector<std::string>& items() const { return items_.items(); }
    const SortedNames& names() const { return items_; }
    const std::string& name() const { return name_; }
    const std::string& cnp() const { return cnp_; }
    std::int64_t id() const { return id_; }

  private:
    IssuerStore store_;
    SortedNames items_;
    std::string name_;
    std::string cnp_;
    std::int64_t id_ = 0;
};

}  // namespace quorint
