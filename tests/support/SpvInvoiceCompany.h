#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

#include "CompanyDatabase.h"
#include "FakeSpv.h"
#include "core/documents/DocumentStore.h"
#include "core/efactura/spv/SpvClient.h"

namespace quorint::test {

// A company with one invoice for the e-Factura online system: A7, issued on `issued`
// (yyyy-MM-dd) by a VAT payer of Bucharest to a client of Cluj, one line of 500.00 and 105.00
// VAT. The system is the test's FakeSpv, or a server of its own.
class SpvInvoiceCompany : public CompanyDatabase {
  protected:
    explicit SpvInvoiceCompany(const std::string& issued);

    // The system at `url`, its pauses not waited for.
    static SpvClient client(const std::string& url,
                            std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));
    // The program registered with the system, as the configuration tab records it.
    void registerApplication();
    // Registered and authorised, with these tokens.
    void authorise(const std::string& access = FakeSpv::kFirstAccess,
                   const std::string& refresh = FakeSpv::kFirstRefresh);
    // Where the system's answers are kept.
    std::filesystem::path archives() const { return dir_.path() / "arhive"; }

    const DocumentStore::Key key_{"Factura", "A", "7"};
    std::int64_t id_ = 0;
};

}  // namespace quorint::test
