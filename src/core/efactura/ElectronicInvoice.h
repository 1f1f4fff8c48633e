#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/efactura/AddressReader.h"
#include "core/text/Amount.h"

namespace quorint {

// An invoice as an electronic invoice states it: parties, lines with their VAT category and
// the VAT breakdown, amounts in the document's currency rounded to the ban. Gathered from a
// stored document by ElectronicInvoiceBuilder, written by UblWriter.
struct ElectronicInvoice {
    struct Party {
        std::string name;
        // "RO" and the fiscal code, for a VAT payer; empty otherwise.
        std::string vatId;
        // The legal registration: the trade-register number of the supplier, the fiscal code
        // of a client; empty when there is none.
        std::string legalId;
        AddressReader::Read address;
        // ISO 3166-1 alpha-2.
        std::string country{"RO"};
        std::string telephone;
        std::string email;
    };

    // A VAT category of the UNCL 5305 list, with the rate for S and the reason of an exemption.
    struct Vat {
        std::string category;
        // Whole percent; empty for category O, which states no rate.
        std::optional<int> percent;
        std::string exemptionReason;
        std::string exemptionCode;
        friend bool operator==(const Vat&, const Vat&) = default;
    };

    struct Line {
        std::string name;
        // The rest of a name longer than a line name may be.
        std::string description;
        std::string unitCode;
        // Negative on a discount or a reversal; the price never is.
        Amount quantity;
        Amount price;
        Amount net;
        Vat vat;
    };

    struct VatBreakdown {
        Vat vat;
        Amount taxable;
        Amount tax;
    };

    struct Reference {
        std::string id;
        std::string issueDate;
    };

    std::string id;
    // "YYYY-MM-DD"
    std::string issueDate;
    std::string dueDate;
    std::string typeCode = "380";
    std::vector<std::string> notes;
    std::string currency = "RON";
    // For a document in another currency: its VAT in lei.
    std::optional<Amount> taxInLei;
    // VAT becomes due when the payment is collected.
    bool vatOnCollection = false;
    std::string deliveryDate;
    // Where goods supplied within the Union went: the buyer's address and country; empty
    // otherwise.
    std::optional<AddressReader::Read> deliveryAddress;
    std::string deliveryCountry;
    std::optional<Reference> invoiceReversed;
    Party seller;
    Party buyer;
    // Payment by transfer to this account; none stated when empty.
    std::string iban;
    std::vector<Line> lines;
    std::vector<VatBreakdown> breakdown;
    Amount lineTotal;
    Amount taxTotal;
    Amount payable;
};

}  // namespace quorint
