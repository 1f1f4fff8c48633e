#pragma once

#include <cstdint>

#include "core/documents/parties/ClientSection.h"
#include "core/documents/parties/DelegateSection.h"
#include "core/documents/parties/DocumentDates.h"
#include "core/documents/parties/IssuerSection.h"
#include "core/documents/parties/ObservationsSection.h"
#include "core/documents/parties/ProductSection.h"
#include "core/documents/parties/SupplierHeader.h"

namespace quorint {

class Clock;
class Database;
class Prompter;

// Who issues a document and to whom, around the editor's line list: the supplier header, the
// client, the issuer, the delegate, the product names of the entry row, the observations and
// the dates, and the three tick boxes that let the editor keep the nomenclators by itself.
class PartiesModel {
  public:
    PartiesModel(Database& db, const Clock& clock, Prompter& prompter);

    // At start-up, after a company is created and whenever the configuration window closes.
    void Populeaza_Furnizor();
    // Opening the editor for a document type: the tick boxes as the company keeps them, the
    // client details and the delegate cleared (the client name too while the client
    // nomenclator is kept), every list filled again, today's date and its due date.
    void open();

    // The three tick boxes; each click is kept in the company's settings.
    void setClientsKept(bool kept);
    void setProductsKept(bool kept);
    void setObservationsKept(bool kept);

    // Registration writes the parties back into their nomenclators, in this order: the client
    // (which fixes the client id the document stores), the issuer, the delegate of that
    // client. One step of the caller's transaction (a savepoint of it, begun here when there is
    // none): all three rows land or none. Database failures throw, so the caller's save fails
    // whole. Returns the client id for the document row.
    std::int64_t Retine_Parti();
    // After a document is stored: the client details cleared and the client list filled again.
    void clearClientAfterSave();

    SupplierHeader& supplier() { return supplier_; }
    ClientSection& client() { return client_; }
    IssuerSection& issuer() { return issuer_; }
    DelegateSection& delegate() { return delegate_; }
    ProductSection& product() { return product_; }
    ObservationsSection& observations() { return observations_; }
    DocumentDates& dates() { return dates_; }

  private:
    void saveSwitches();

    Database& db_;
    SupplierHeader supplier_;
    DelegateSection delegate_;
    ClientSection client_;
    IssuerSection issuer_;
    ProductSection product_;
    ObservationsSection observations_;
    DocumentDates dates_;
};

}  // namespace quorint
