#pragma once

#include <cstdint>
#include <string>

#include "core/documents/parties/SupplierLabels.h"

namespace quorint {

class Database;

// The read-only supplier header of the editor: the company's own data and its active bank
// account, as every document carries them.
class SupplierHeader {
  public:
    explicit SupplierHeader(Database& db);

    // Reads tblDateFurnizor again. A value cleared in the configuration shows as the bare
    // caption, so no document goes out with data the company has withdrawn. A database
    // failure leaves the bare captions.
    void Populeaza_Campuri_Furnizor();
    // Reads the active bank account again; none shows the bare captions.
    void Populeaza_Campuri_Iban_Banca();

    const SupplierLabels& labels() const { return labels_; }
    // The supplier row's ID, stored by every document; 0 before the first successful read.
    std::int64_t supplierId() const { return supplierId_; }
    // The company pays VAT (stored inverted in tblDateFurnizor).
    bool platitorTVA() const { return platitorTVA_; }
    // The name as a document stores it: the label without its caption, "&" single again.
    std::string furnizorNume() const;

  private:
    Database& db_;
    SupplierLabels labels_;
    std::int64_t supplierId_ = 0;
    bool platitorTVA_ = false;
};

}  // namespace quorint
