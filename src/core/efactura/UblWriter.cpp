/*
 * Turns an ElectronicInvoice into UBL 2.1 invoice XML held in memory. write() creates a libxml2
 * buffer and drives the Xml helper through the header, parties, delivery, payment, tax totals,
 * monetary totals and lines in that order, then copies the buffer into a string. Xml wraps one
 * text writer, passes every text through XmlText and turns any negative libxml2 result into an
 * exception. writeVat, writeParty and writeLine write the repeated blocks. Every open() must be
 * matched by a close(), because close() always ends the innermost open element.
 */
#include "core/efactura/UblWriter.h"

#include <libxml/xmlwriter.h>

#include <memory>
#include <stdexcept>

#include "core/text/AmountText.h"
#include "core/text/XmlText.h"

namespace quorint {

namespace {

// The root gets these as attributes, and the cac: and cbc: prefixes are written literally in the
// element names.
constexpr const char* kInvoiceNamespace = "urn:oasis:names:specification:ubl:schema:xsd:Invoice-2";
constexpr const char* kAggregateNamespace =
    "urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2";
constexpr const char* kBasicNamespace =
    "urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2";

// libxml2 takes text as xmlChar; the cast leaves the UTF-8 bytes unchanged.
const xmlChar* x(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

// Deleters for unique_ptr, so the buffer and the writer are freed on every exit, a throw included.
struct BufferFree {
    void operator()(xmlBuffer* buffer) const { xmlBufferFree(buffer); }
};
struct WriterFree {
    void operator()(xmlTextWriter* writer) const { xmlFreeTextWriter(writer); }
};

// The elements in the order UBL 2.1 sets; a failed write of libxml2 (out of memory) throws.
// Every text passes XmlText, so what a box held never makes the file unreadable.
class Xml {
  public:
    // The writer writes into the caller's buffer without owning it. The second argument, 0, turns
    // compression off.
    explicit Xml(xmlBuffer* buffer) : writer_(xmlNewTextWriterMemory(buffer, 0)) {
        if (!writer_) throw std::runtime_error("the XML writer could not start");
        xmlTextWriterSetIndent(writer_.get(), 1);
        xmlTextWriterSetIndentString(writer_.get(), x("  "));
        // The XML declaration names UTF-8; the version is libxml2's default.
        check(xmlTextWriterStartDocument(writer_.get(), nullptr, "UTF-8", nullptr));
    }

    void open(const char* name) { check(xmlTextWriterStartElement(writer_.get(), x(name))); }
    void close() { check(xmlTextWriterEndElement(writer_.get())); }
    void attribute(const char* name, const std::string& value) {
        check(xmlTextWriterWriteAttribute(writer_.get(), x(name), x(XmlText::of(value).c_str())));
    }
    void text(const char* name, const std::string& value) {
        check(xmlTextWriterWriteElement(writer_.get(), x(name), x(XmlText::of(value).c_str())));
    }
    // Optional elements are left out rather than written empty.
    void textIfAny(const char* name, const std::string& value) {
        if (!value.empty()) text(name, value);
    }
    // An element holding a number and the attribute of its unit or currency.
    void measure(const char* name, const char* unitAttribute, const std::string& unit,
                 const std::string& value) {
        open(name);
        attribute(unitAttribute, unit);
        // The attribute must come before the element's text, since text closes the start tag.
        check(xmlTextWriterWriteString(writer_.get(), x(XmlText::of(value).c_str())));
        close();
    }
    // An amount rounded to the ban.
    void amount(const char* name, const Amount& value, const std::string& currency) {
        measure(name, "currencyID", currency, AmountText::fmt2(value));
    }
    void finish() { check(xmlTextWriterEndDocument(writer_.get())); }

  private:
    // The libxml2 writer calls return a negative number on failure and the count of bytes written
    // otherwise.
    static void check(int result) {
        if (result < 0) throw std::runtime_error("the XML could not be written");
    }
    std::unique_ptr<xmlTextWriter, WriterFree> writer_;
};

// The exemption code and reason are written only when `reasons` is true. The breakdown's
// cac:TaxCategory passes true; a line's cac:ClassifiedTaxCategory passes false.
void writeVat(Xml& xml, const char* element, const ElectronicInvoice::Vat& vat, bool reasons) {
    xml.open(element);
    xml.text("cbc:ID", vat.category);
    if (vat.percent) xml.text("cbc:Percent", std::to_string(*vat.percent));
    if (reasons) {
        xml.textIfAny("cbc:TaxExemptionReasonCode", vat.exemptionCode);
        xml.textIfAny("cbc:TaxExemptionReason", vat.exemptionReason);
    }
    xml.open("cac:TaxScheme");
    xml.text("cbc:ID", "VAT");
    xml.close();
    xml.close();
}

// Street, city, country and name are always written, even when empty. The VAT scheme block appears
// only with a VAT ID, and the contact block only with a telephone or an e-mail.
void writeParty(Xml& xml, const char* role, const ElectronicInvoice::Party& party) {
    xml.open(role);
    xml.open("cac:Party");
    xml.open("cac:PostalAddress");
    xml.text("cbc:StreetName", party.address.street);
    xml.text("cbc:CityName", party.address.city);
    xml.textIfAny("cbc:CountrySubentity", party.address.county);
    xml.open("cac:Country");
    xml.text("cbc:IdentificationCode", party.country);
    xml.close();
    xml.close();
    if (!party.vatId.empty()) {
        xml.open("cac:PartyTaxScheme");
        xml.text("cbc:CompanyID", party.vatId);
        xml.open("cac:TaxScheme");
        xml.text("cbc:ID", "VAT");
        xml.close();
        xml.close();
    }
    xml.open("cac:PartyLegalEntity");
    xml.text("cbc:RegistrationName", party.name);
    xml.textIfAny("cbc:CompanyID", party.legalId);
    xml.close();
    if (!party.telephone.empty() || !party.email.empty()) {
        xml.open("cac:Contact");
        xml.textIfAny("cbc:Telephone", party.telephone);
        xml.textIfAny("cbc:ElectronicMail", party.email);
        xml.close();
    }
    xml.close();
    xml.close();
}

// `number` is the line's position counted from 1 by write(). Quantity and unit price use
// AmountText::plain, while the line total goes through amount().
void writeLine(Xml& xml, std::size_t number, const ElectronicInvoice::Line& line,
               const std::string& currency) {
    xml.open("cac:InvoiceLine");
    xml.text("cbc:ID", std::to_string(number));
    xml.measure("cbc:InvoicedQuantity", "unitCode", line.unitCode,
                AmountText::plain(line.quantity));
    xml.amount("cbc:LineExtensionAmount", line.net, currency);
    xml.open("cac:Item");
    xml.textIfAny("cbc:Description", line.description);
    xml.text("cbc:Name", line.name);
    writeVat(xml, "cac:ClassifiedTaxCategory", line.vat, false);
    xml.close();
    xml.open("cac:Price");
    xml.measure("cbc:PriceAmount", "currencyID", currency, AmountText::plain(line.price));
    xml.close();
    xml.close();
}

}  // namespace

std::string UblWriter::write(const ElectronicInvoice& invoice) {
    const std::unique_ptr<xmlBuffer, BufferFree> buffer(xmlBufferCreate());
    if (!buffer) throw std::runtime_error("the XML writer could not start");
    {
        Xml xml(buffer.get());
        const std::string& currency = invoice.currency;
        xml.open("Invoice");
        // The default namespace is set as a plain attribute and not through libxml2's namespace
        // calls.
        xml.attribute("xmlns", kInvoiceNamespace);
        xml.attribute("xmlns:cac", kAggregateNamespace);
        xml.attribute("xmlns:cbc", kBasicNamespace);
        xml.text("cbc:UBLVersionID", "2.1");
        xml.text("cbc:CustomizationID", kCustomizationId);
        xml.text("cbc:ID", invoice.id);
        xml.text("cbc:IssueDate", invoice.issueDate);
        xml.textIfAny("cbc:DueDate", invoice.dueDate);
        xml.text("cbc:InvoiceTypeCode", invoice.typeCode);
        // Each note becomes its own cbc:Note, in the stored order.
        for (const std::string& note : invoice.notes) xml.text("cbc:Note", note);
        xml.text("cbc:DocumentCurrencyCode", currency);
        // Set together with the second TaxTotal below, which carries the VAT amount in lei.
        if (invoice.taxInLei) xml.text("cbc:TaxCurrencyCode", "RON");
        if (invoice.vatOnCollection) {
            // 432: the VAT falls due on the day the payment is collected.
            xml.open("cac:InvoicePeriod");
            xml.text("cbc:DescriptionCode", "432");
            xml.close();
        }
        // The BillingReference is written only for an invoice that reverses another. The reversed
        // invoice's issue date is written only when known.
        if (invoice.invoiceReversed) {
            xml.open("cac:BillingReference");
            xml.open("cac:InvoiceDocumentReference");
            xml.text("cbc:ID", invoice.invoiceReversed->id);
            xml.textIfAny("cbc:IssueDate", invoice.invoiceReversed->issueDate);
            xml.close();
            xml.close();
        }
        writeParty(xml, "cac:AccountingSupplierParty", invoice.seller);
        writeParty(xml, "cac:AccountingCustomerParty", invoice.buyer);
        // Delivery is written only with a date or an address. Unlike a party's address, the
        // delivery address always writes the county.
        if (!invoice.deliveryDate.empty() || invoice.deliveryAddress) {
            xml.open("cac:Delivery");
            xml.textIfAny("cbc:ActualDeliveryDate", invoice.deliveryDate);
            if (invoice.deliveryAddress) {
                xml.open("cac:DeliveryLocation");
                xml.open("cac:Address");
                xml.text("cbc:StreetName", invoice.deliveryAddress->street);
                xml.text("cbc:CityName", invoice.deliveryAddress->city);
                xml.text("cbc:CountrySubentity", invoice.deliveryAddress->county);
                xml.open("cac:Country");
                xml.text("cbc:IdentificationCode", invoice.deliveryCountry);
                xml.close();
                xml.close();
                xml.close();
            }
            xml.close();
        }
        // Payment means are written only when an IBAN is known. The payment ID repeats the
        // invoice's number.
        if (!invoice.iban.empty()) {
            xml.open("cac:PaymentMeans");
            // 30: credit transfer.
            xml.text("cbc:PaymentMeansCode", "30");
            xml.text("cbc:PaymentID", invoice.id);
            xml.open("cac:PayeeFinancialAccount");
            xml.text("cbc:ID", invoice.iban);
            xml.close();
            xml.close();
        }
        // The first TaxTotal, in the document currency, holds one subtotal per breakdown group.
        xml.open("cac:TaxTotal");
        xml.amount("cbc:TaxAmount", invoice.taxTotal, currency);
        for (const ElectronicInvoice::VatBreakdown& group : invoice.breakdown) {
            xml.open("cac:TaxSubtotal");
            xml.amount("cbc:TaxableAmount", group.taxable, currency);
            xml.amount("cbc:TaxAmount", group.tax, currency);
            writeVat(xml, "cac:TaxCategory", group.vat, true);
            xml.close();
        }
        xml.close();
        // The second TaxTotal holds only the VAT total in RON, with no subtotals.
        if (invoice.taxInLei) {
            xml.open("cac:TaxTotal");
            xml.amount("cbc:TaxAmount", *invoice.taxInLei, "RON");
            xml.close();
        }
        xml.open("cac:LegalMonetaryTotal");
        // Both the line total and the total without VAT are lineTotal. The total with VAT adds
        // taxTotal, for example 1000.00 + 190.00 = 1190.00. PayableAmount is taken as stored, not
        // computed here.
        xml.amount("cbc:LineExtensionAmount", invoice.lineTotal, currency);
        xml.amount("cbc:TaxExclusiveAmount", invoice.lineTotal, currency);
        xml.amount("cbc:TaxInclusiveAmount", invoice.lineTotal + invoice.taxTotal, currency);
        xml.amount("cbc:PayableAmount", invoice.payable, currency);
        xml.close();
        // The counter is incremented before use, so lines are numbered 1, 2, 3 and so on.
        std::size_t number = 0;
        for (const ElectronicInvoice::Line& line : invoice.lines) {
            writeLine(xml, ++number, line, currency);
        }
        // Closes Invoice, the last open element. finish() then ends the document.
        xml.close();
        xml.finish();
    }
    // Copies exactly xmlBufferLength bytes. The buffer itself is freed by its unique_ptr when
    // write() returns.
    return std::string(reinterpret_cast<const char*>(xmlBufferContent(buffer.get())),
                       static_cast<std::size_t>(xmlBufferLength(buffer.get())));
}

}  // namespace quorint
